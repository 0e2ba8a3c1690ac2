/*
 * Turns the stored bytes of one bundle entry into an engine object. Decode picks a function by the
 * entry's kind; binary kinds take the bytes and the entry's settings, while the others first go
 * through ParseJson. Small readers at the top check type and range of single values and throw
 * DecodeError, so the decoders need no error returns. Decode catches at the end and reports the
 * text, which means an object is either returned complete or not at all. References to other
 * assets go through the resolver, which may load further entries before the current one is
 * finished.
 */
#include "platform/engine/assets/AssetDecoder.h"

#include <cmath>

#include "platform/engine/Console.h"
#include "platform/engine/assets/AnimationClip.h"
#include "platform/engine/assets/AnimatorController.h"
#include "platform/engine/assets/AssetBundleManifest.h"
#include "platform/engine/assets/AssetReference.h"
#include "platform/engine/assets/AudioClip.h"
#include "platform/engine/assets/DataAsset.h"
#include "platform/engine/assets/Font.h"
#include "platform/engine/assets/Material.h"
#include "platform/engine/assets/Mesh.h"
#include "platform/engine/assets/PngCodec.h"
#include "platform/engine/assets/RenderTexture.h"
#include "platform/engine/assets/Shader.h"
#include "platform/engine/assets/SkeletonDataAsset.h"
#include "platform/engine/assets/Sprite.h"
#include "platform/engine/assets/SpriteAtlas.h"
#include "platform/engine/assets/TemplateCodec.h"
#include "platform/engine/assets/TextAsset.h"
#include "platform/engine/assets/Texture2D.h"
#include "platform/engine/assets/VideoClip.h"

namespace engine {
namespace {
using nlohmann::json;

// Malformed stored data: caught at the top and turned into the entry's error text.
struct DecodeError : std::runtime_error {
  using std::runtime_error::runtime_error;
};

// The limit of 1e30 lies well below the largest float, about 3.4e38, so the narrowing cannot
// overflow to infinity. The parameter what names the value in the error text.
float Finite(const json& value, const char* what) {
  if (!value.is_number()) throw DecodeError(std::string(what) + " is not a number");
  const double d = value.get<double>();
  if (!std::isfinite(d) || std::fabs(d) > 1e30) throw DecodeError(std::string(what) + " is out of range");
  return static_cast<float>(d);
}

// The fallback applies to an absent key only. A key that is present but null is an error, not an
// absence; the readers below work the same way.
float FloatOr(const json& object, const char* key, float fallback) {
  auto it = object.find(key);
  return it == object.end() ? fallback : Finite(*it, key);
}

// Both bounds are inclusive. The comparison is made in 64 bits before narrowing, so 4294967296 is
// refused rather than wrapping to 0. A value written as 5.0 is a floating-point number in the
// parser and is refused too.
int IntOr(const json& object, const char* key, int fallback, int low, int high) {
  auto it = object.find(key);
  if (it == object.end()) return fallback;
  if (!it->is_number_integer()) throw DecodeError(std::string(key) + " is not a whole number");
  const auto v = it->get<std::int64_t>();
  if (v < low || v > high) throw DecodeError(std::string(key) + " is out of range");
  return static_cast<int>(v);
}

bool BoolOr(const json& object, const char* key, bool fallback) {
  auto it = object.find(key);
  if (it == object.end()) return fallback;
  if (!it->is_boolean()) throw DecodeError(std::string(key) + " is not true or false");
  return it->get<bool>();
}

std::string StringOr(const json& object, const char* key, std::string fallback) {
  auto it = object.find(key);
  if (it == object.end()) return fallback;
  if (!it->is_string()) throw DecodeError(std::string(key) + " is not text");
  return it->get<std::string>();
}

// Demands exactly count numbers; neither a shorter nor a longer list passes, so callers can index
// the result without checking.
std::vector<float> Floats(const json& value, std::size_t count, const char* what) {
  if (!value.is_array() || value.size() != count) {
    throw DecodeError(std::string(what) + " needs " + std::to_string(count) + " numbers");
  }
  std::vector<float> out;
  for (const auto& v : value) out.push_back(Finite(v, what));
  return out;
}

// The four numbers are taken in stored order and not limited to 0..1.
Color ColorOf(const json& value, const char* what) {
  auto f = Floats(value, 4, what);
  return {f[0], f[1], f[2], f[3]};
}

Vector4 Vector4Of(const json& value, const char* what) {
  auto f = Floats(value, 4, what);
  return {f[0], f[1], f[2], f[3]};
}

// Parses without exceptions and accepts nothing but an object at the top level, so the decoders
// can look up keys straight away.
json ParseJson(const std::vector<std::uint8_t>& bytes) {
  auto parsed = json::parse(bytes.begin(), bytes.end(), nullptr, false);
  if (parsed.is_discarded() || !parsed.is_object()) throw DecodeError("not a JSON object");
  return parsed;
}

template <class T>
std::shared_ptr<T> Reference(AssetResolver& resolver, const json& object, const char* key, bool required) {
  // A missing key and an explicit null count as the same. For an optional reference, one that
  // cannot be resolved also gives null, so callers cannot tell it from an absent one.
  auto it = object.find(key);
  if (it == object.end() || it->is_null()) {
    if (required) throw DecodeError(std::string("missing reference ") + key);
    return nullptr;
  }
  auto resolved = resolver.ResolveAs<T>(*it);
  if (!resolved && required)
    throw DecodeError(std::string("reference ") + key + " names nothing loadable: " + it->dump());
  return resolved;
}

// Names are matched with case, so "Point" is an error; an unknown name fails the entry instead of
// falling back to a default.
FilterMode FilterOf(const std::string& text) {
  if (text == "point") return FilterMode::Point;
  if (text == "trilinear") return FilterMode::Trilinear;
  if (text == "bilinear") return FilterMode::Bilinear;
  throw DecodeError("unknown filter mode " + text);
}

TextureWrapMode WrapOf(const std::string& text) {
  if (text == "clamp") return TextureWrapMode::Clamp;
  if (text == "mirror") return TextureWrapMode::Mirror;
  if (text == "repeat") return TextureWrapMode::Repeat;
  throw DecodeError("unknown wrap mode " + text);
}

// Filter, wrap and the flags come from the entry's settings, since the image bytes carry none of
// them.
std::shared_ptr<Object> DecodeTexture(const BundleEntryInfo& entry, const std::vector<std::uint8_t>& bytes) {
  std::string error;
  // Decoded here just to test the bytes and to get an error text; the texture is given the
  // original bytes below and the decoded image is not used further.
  auto image = PngCodec::Decode(bytes, &error);
  if (!image) throw DecodeError(error);
  auto texture =
      std::make_shared<Texture2D>(1, 1, TextureFormat::RGBA32, BoolOr(entry.settings, "mipmaps", false));
  // The flag is the reverse of "readable": it is true unless the settings ask for a readable
  // texture.
  texture->LoadImage(bytes, !BoolOr(entry.settings, "readable", false));
  texture->SetName(entry.name);
  texture->SetFilterMode(FilterOf(StringOr(entry.settings, "filter", "bilinear")));
  texture->SetWrapMode(WrapOf(StringOr(entry.settings, "wrap", "repeat")));
  return texture;
}

// A sprite may come with a texture, with an atlas tag, or with both. The texture is optional at
// first, so one that cannot be resolved is tolerated as long as a tag is there.
std::shared_ptr<Object> DecodeSprite(const BundleEntryInfo& entry, const json& j, AssetResolver& resolver) {
  auto texture = Reference<Texture2D>(resolver, j, "texture", false);
  const std::string tag = StringOr(j, "atlasTag", "");
  if (!texture && tag.empty()) throw DecodeError("a sprite needs a texture or an atlas tag");
  Rect rect;
  // Without a stored rectangle the sprite covers the whole texture. With neither rectangle nor
  // texture, the default Rect stays.
  if (auto it = j.find("rect"); it != j.end()) {
    auto f = Floats(*it, 4, "rect");
    rect = {f[0], f[1], f[2], f[3]};
  } else if (texture) {
    rect = {0, 0, static_cast<float>(texture->GetWidth()), static_cast<float>(texture->GetHeight())};
  }
  // Edges may touch but not cross: on a texture 64 wide, x 32 with width 32 ends at 64 and passes,
  // while x 33 ends at 65 and fails. Without a texture there is no size to compare with, so the
  // rectangle is taken as stored.
  if (texture && (rect.x < 0 || rect.y < 0 || rect.width <= 0 || rect.height <= 0 ||
                  rect.x + rect.width > static_cast<float>(texture->GetWidth()) ||
                  rect.y + rect.height > static_cast<float>(texture->GetHeight()))) {
    throw DecodeError("sprite rectangle lies outside its texture");
  }
  // The pivot defaults to 0.5, 0.5 and is not limited to any range.
  Vector2 pivot{0.5f, 0.5f};
  if (auto it = j.find("pivot"); it != j.end()) {
    auto f = Floats(*it, 2, "pivot");
    pivot = {f[0], f[1]};
  }
  Vector4 border;
  if (auto it = j.find("border"); it != j.end()) border = Vector4Of(*it, "border");
  const float ppu = FloatOr(j, "pixelsPerUnit", 100);
  // Zero is refused along with negative values.
  if (!(ppu > 0)) throw DecodeError("pixelsPerUnit must be positive");
  auto sprite = std::make_shared<Sprite>(texture, rect, pivot, ppu, border);
  sprite->SetName(entry.name);
  sprite->SetAtlasTag(tag);
  return sprite;
}

std::shared_ptr<Object> DecodeAtlas(const BundleEntryInfo& entry, const json& j, AssetResolver& resolver) {
  std::vector<std::shared_ptr<Sprite>> sprites;
  if (auto it = j.find("sprites"); it != j.end()) {
    if (!it->is_array()) throw DecodeError("sprites is not a list");
    for (const auto& ref : *it) {
      // A sprite that cannot be resolved is left out and the atlas is still built, so it can hold
      // fewer sprites than were listed.
      if (auto sprite = resolver.ResolveAs<Sprite>(ref)) sprites.push_back(std::move(sprite));
    }
  }
  // The tag falls back to the entry's name.
  return std::make_shared<SpriteAtlas>(entry.name, StringOr(j, "tag", entry.name), std::move(sprites));
}

// Builds the property list in stored order. One bad property rejects the whole shader.
std::shared_ptr<Object> DecodeShader(const BundleEntryInfo& entry, const json& j) {
  std::vector<ShaderProperty> properties;
  if (auto it = j.find("properties"); it != j.end()) {
    if (!it->is_array()) throw DecodeError("properties is not a list");
    for (const auto& p : *it) {
      if (!p.is_object()) throw DecodeError("a shader property is not an object");
      ShaderProperty property;
      property.name = StringOr(p, "name", "");
      if (property.name.empty()) throw DecodeError("a shader property has no name");
      const std::string type = StringOr(p, "type", "float");
      auto def = p.find("default");
      // Three stored types share the one float type, so an int default of 3 is kept as 3.0.
      if (type == "float" || type == "range" || type == "int") {
        property.type = ShaderPropertyType::Float;
        if (def != p.end()) property.floatValue = Finite(*def, "default");
      } else if (type == "color") {
        property.type = ShaderPropertyType::Color;
        // A colour without a default becomes opaque white. The other types keep whatever
        // ShaderProperty starts with.
        property.colorValue = def != p.end() ? ColorOf(*def, "default") : Color{1, 1, 1, 1};
      } else if (type == "vector") {
        property.type = ShaderPropertyType::Vector;
        if (def != p.end()) property.vectorValue = Vector4Of(*def, "default");
      } else if (type == "texture") {
        // A "default" given for a texture is not read.
        property.type = ShaderPropertyType::Texture;
      } else {
        throw DecodeError("unknown shader property type " + type);
      }
      properties.push_back(std::move(property));
    }
  }
  return std::make_shared<Shader>(StringOr(j, "name", entry.name), std::move(properties),
                                  IntOr(j, "renderQueue", 2000, 0, 5000));
}

// The shader is either text, looked up by name among the known shaders, or a reference for the
// resolver. A shader that is not found does not fail the entry: the material is built with a null
// shader.
std::shared_ptr<Object> DecodeMaterial(const BundleEntryInfo& entry, const json& j, AssetResolver& resolver) {
  std::shared_ptr<Shader> shader;
  if (auto it = j.find("shader"); it != j.end()) {
    if (it->is_string()) {
      if (Shader* found = Shader::Find(it->get<std::string>())) {
        shader = std::static_pointer_cast<Shader>(found->shared_from_this());
      } else {
        Console::LogWarning("material " + entry.path + ": shader \"" + it->get<std::string>() +
                            "\" not found");
      }
    } else {
      shader = resolver.ResolveAs<Shader>(*it);
    }
  }
  auto material = std::make_shared<Material>(shader);
  material->SetName(entry.name);
  // Set only when stored, so a material without the key keeps the queue it was constructed with.
  // The range admits -1 as well as 0 to 5000.
  if (j.contains("renderQueue")) material->SetRenderQueue(IntOr(j, "renderQueue", -1, -1, 5000));
  // Walks one optional group of named values and passes each pair to the given function. An absent
  // group is fine, but a bad value inside one throws and drops the whole material.
  auto each = [&](const char* key, auto&& apply) {
    auto it = j.find(key);
    if (it == j.end()) return;
    if (!it->is_object()) throw DecodeError(std::string(key) + " is not an object");
    for (const auto& [name, value] : it->items()) apply(name, value);
  };
  each("floats",
       [&](const std::string& name, const json& v) { material->SetFloat(name, Finite(v, "float")); });
  each("colors",
       [&](const std::string& name, const json& v) { material->SetColor(name, ColorOf(v, "colour")); });
  each("vectors",
       [&](const std::string& name, const json& v) { material->SetVector(name, Vector4Of(v, "vector")); });
  each("textures", [&](const std::string& name, const json& v) {
    // A texture out of reach (its bundle not loaded) stays empty; the resolver logged it.
    auto texture = v.is_null() ? nullptr : resolver.ResolveAs<Texture>(v);
    material->SetTexture(name, texture.get());
  });
  return material;
}

RenderTextureFormat RenderFormatOf(const std::string& text) {
  if (text == "ARGB32") return RenderTextureFormat::ARGB32;
  if (text == "Depth") return RenderTextureFormat::Depth;
  if (text == "ARGBHalf") return RenderTextureFormat::ARGBHalf;
  if (text == "Default") return RenderTextureFormat::Default;
  if (text == "R8") return RenderTextureFormat::R8;
  throw DecodeError("unknown render texture format " + text);
}

// An empty object is enough here: it gives a 256 by 256 ARGB32 target without depth, filtered
// bilinearly. Wrapping defaults to clamp, whereas DecodeTexture defaults to repeat.
std::shared_ptr<Object> DecodeRenderTexture(const BundleEntryInfo& entry, const json& j) {
  auto rt = std::make_shared<RenderTexture>(
      IntOr(j, "width", 256, 1, Texture2D::kMaxSide), IntOr(j, "height", 256, 1, Texture2D::kMaxSide),
      IntOr(j, "depth", 0, 0, 32), RenderFormatOf(StringOr(j, "format", "ARGB32")));
  rt->SetName(entry.name);
  rt->SetUseMipMap(BoolOr(j, "mipmaps", false));
  rt->SetFilterMode(FilterOf(StringOr(j, "filter", "bilinear")));
  rt->SetWrapMode(WrapOf(StringOr(j, "wrap", "clamp")));
  return rt;
}

// The header is tried first, whatever the extension, because it is preferred over the settings.
// Only when there is no WAVE header do the settings describe the sound.
std::shared_ptr<Object> DecodeAudio(const BundleEntryInfo& entry, const std::vector<std::uint8_t>& bytes) {
  AudioClip::Format format;
  const auto dot = entry.path.find_last_of('.');
  std::string ext = dot == std::string::npos ? std::string() : entry.path.substr(dot);
  if (!AudioClip::ReadWavFormat(bytes, format)) {
    // The comparison is case-sensitive and the extension includes its dot. A file that claims to
    // be .wav but has no such header is an error rather than a case for the settings.
    if (ext == ".wav") throw DecodeError("not a WAVE file");
    format.frequency = IntOr(entry.settings, "frequency", 44100, 1, 1000000);
    format.channels = IntOr(entry.settings, "channels", 2, 1, 64);
    format.length = FloatOr(entry.settings, "length", 0);
    if (format.length < 0) throw DecodeError("length is negative");
    // A length of 2.5 seconds at 44100 gives 110250 samples. The product is capped before the
    // cast, because converting a floating value beyond the range of int is undefined.
    format.samples = static_cast<int>(std::min<double>(format.length * format.frequency, 2147483647.0));
  }
  return std::make_shared<AudioClip>(entry.name, format, bytes, ext);
}

// The bytes are stored without being inspected. Length, size and frame rate come from the settings
// and are 0 when not given there.
std::shared_ptr<Object> DecodeVideo(const BundleEntryInfo& entry, const std::vector<std::uint8_t>& bytes) {
  VideoClip::Info info;
  info.length = FloatOr(entry.settings, "length", 0);
  info.width = IntOr(entry.settings, "width", 0, 0, 16384);
  info.height = IntOr(entry.settings, "height", 0, 0, 16384);
  info.frameRate = FloatOr(entry.settings, "frameRate", 0);
  return std::make_shared<VideoClip>(entry.name, entry.path, info, bytes);
}

WrapMode WrapModeOf(const std::string& text) {
  if (text == "default") return WrapMode::Default;
  if (text == "once") return WrapMode::Once;
  if (text == "loop") return WrapMode::Loop;
  if (text == "pingPong") return WrapMode::PingPong;
  if (text == "clampForever") return WrapMode::ClampForever;
  throw DecodeError("unknown wrap mode " + text);
}

// A length of 0 is accepted, but a frame rate of 0 is not.
std::shared_ptr<Object> DecodeAnimationClip(const BundleEntryInfo& entry, const json& j) {
  const float length = FloatOr(j, "length", 0);
  const float rate = FloatOr(j, "frameRate", 60);
  if (length < 0 || rate <= 0) throw DecodeError("length or frame rate out of range");
  json data = json::object();
  // Copies just these two lists; other keys of the stored object are not carried into the clip's
  // data.
  for (const char* key : {"curves", "events"}) {
    if (auto it = j.find(key); it != j.end()) {
      if (!it->is_array()) throw DecodeError(std::string(key) + " is not a list");
      data[key] = *it;
    }
  }
  return std::make_shared<AnimationClip>(entry.name, length, rate,
                                         WrapModeOf(StringOr(j, "wrapMode", "default")),
                                         BoolOr(j, "legacy", false), std::move(data));
}

std::shared_ptr<Object> DecodeController(const BundleEntryInfo& entry, const json& j,
                                         AssetResolver& resolver) {
  std::vector<std::shared_ptr<AnimationClip>> clips;
  if (auto it = j.find("clips"); it != j.end()) {
    if (!it->is_array()) throw DecodeError("clips is not a list");
    for (const auto& ref : *it) {
      // A clip that cannot be resolved is dropped, so the controller can end up with fewer clips
      // than listed.
      if (auto clip = resolver.ResolveAs<AnimationClip>(ref)) clips.push_back(std::move(clip));
    }
  }
  // The controller keeps the rest of the stored object as it is, unknown keys included. The clips
  // are removed because they are now held as resolved objects.
  json data = j;
  data.erase("kind");
  data.erase("clips");
  return std::make_shared<AnimatorController>(entry.name, std::move(clips), std::move(data));
}

std::shared_ptr<Object> DecodeOverride(const BundleEntryInfo& entry, const json& j, AssetResolver& resolver) {
  // The base is required, because the overrides are addressed by the names of its clips.
  auto base = Reference<RuntimeAnimatorController>(resolver, j, "controller", true);
  auto controller = std::make_shared<AnimatorOverrideController>(entry.name, base);
  if (auto it = j.find("overrides"); it != j.end()) {
    if (!it->is_object()) throw DecodeError("overrides is not an object");
    for (const auto& [original, ref] : it->items()) {
      // An override that cannot be resolved is skipped, so the original clip stays in use. A
      // resolved clip for a name the base does not have fails the entry.
      auto clip = resolver.ResolveAs<AnimationClip>(ref);
      if (clip && !controller->Set(original, clip))
        throw DecodeError("the controller has no clip named " + original);
    }
  }
  return controller;
}

std::shared_ptr<Object> DecodeMesh(const BundleEntryInfo& entry, const json& j) {
  auto mesh = std::make_shared<Mesh>(entry.name);
  // Returns null for an absent list, so each attribute is optional, and throws for a value of
  // another type. The pointer refers into j.
  auto list = [&](const char* key) -> const json* {
    auto it = j.find(key);
    if (it == j.end()) return nullptr;
    if (!it->is_array()) throw DecodeError(std::string(key) + " is not a list");
    return &*it;
  };
  if (const json* v = list("vertices")) {
    for (const auto& p : *v) {
      auto f = Floats(p, 3, "vertex");
      mesh->vertices.push_back({f[0], f[1], f[2]});
    }
  }
  if (const json* v = list("uv")) {
    for (const auto& p : *v) {
      auto f = Floats(p, 2, "uv");
      mesh->uv.push_back({f[0], f[1]});
    }
  }
  if (const json* v = list("colors")) {
    for (const auto& p : *v) mesh->colors.push_back(ToColor32(ColorOf(p, "colour")));
  }
  if (const json* v = list("triangles")) {
    for (const auto& index : *v) {
      if (!index.is_number_integer()) throw DecodeError("a triangle index is not a whole number");
      // Clamped before narrowing so that a bad index stays bad: a plain cast would turn 4294967296
      // into 0, a plausible index, while the clamp gives 2147483647. Negative values all become
      // -1.
      mesh->triangles.push_back(
          static_cast<int>(std::clamp<std::int64_t>(index.get<std::int64_t>(), -1, 0x7fffffff)));
    }
  }
  // Checked last, since it compares the lists with one another and needs them all filled.
  if (!mesh->IsValid()) throw DecodeError("mesh indices or attribute counts do not match its vertices");
  return mesh;
}

std::shared_ptr<Object> DecodeFont(const BundleEntryInfo& entry, const std::vector<std::uint8_t>& bytes) {
  std::vector<std::string> names;
  if (auto it = entry.settings.find("familyNames"); it != entry.settings.end()) {
    if (!it->is_array()) throw DecodeError("familyNames is not a list");
    for (const auto& n : *it) {
      if (!n.is_string()) throw DecodeError("a family name is not text");
      names.push_back(n.get<std::string>());
    }
  }
  // Placed after the loop so that it covers both a missing list and an empty one; a font has at
  // least one family name.
  if (names.empty()) names.push_back(entry.name);
  return std::make_shared<Font>(entry.name, std::move(names), bytes,
                                IntOr(entry.settings, "fontSize", 0, 0, 4096));
}

// Only the skeleton is required. Its bytes and the atlas text are passed on by value, so the two
// text assets serve just as sources.
std::shared_ptr<Object> DecodeSkeleton(const BundleEntryInfo& entry, const json& j, AssetResolver& resolver) {
  auto skeleton = Reference<TextAsset>(resolver, j, "skeleton", true);
  auto atlas = Reference<TextAsset>(resolver, j, "atlas", false);
  std::vector<std::shared_ptr<Texture2D>> textures;
  if (auto it = j.find("textures"); it != j.end()) {
    if (!it->is_array()) throw DecodeError("textures is not a list");
    for (const auto& ref : *it) {
      // Dropping a texture that cannot be resolved moves the later ones up by one position.
      if (auto texture = resolver.ResolveAs<Texture2D>(ref)) textures.push_back(std::move(texture));
    }
  }
  return std::make_shared<SkeletonDataAsset>(
      entry.name, skeleton->GetBytes(), atlas ? std::string(atlas->GetText()) : std::string(),
      std::move(textures), FloatOr(j, "scale", 0.01f), FloatOr(j, "defaultMix", 0.2f));
}

std::shared_ptr<Object> DecodeDataAsset(const BundleEntryInfo& entry, const json& j,
                                        AssetResolver& resolver) {
  // A type written in the data takes precedence over the one in the bundle's table.
  std::string type = StringOr(j, "type", entry.dataType);
  auto asset = DataAssetTypes::Create(type);
  if (!asset) throw DecodeError("no data asset class is registered as \"" + type + "\"");
  asset->SetName(entry.name);
  // ReadFields also runs when no fields are stored, and then gets this empty object, so a class
  // needs no separate path for that case.
  static const json kNoFields = json::object();
  auto fields = j.find("fields");
  if (fields != j.end() && !fields->is_object()) throw DecodeError("fields is not an object");
  asset->ReadFields(fields != j.end() ? *fields : kNoFields, resolver);
  // Called last, after the name and the fields are set, so the class can work from loaded values.
  asset->OnAfterLoad();
  return asset;
}
}  // namespace

// Returns null and fills error, if given, on failure. Catching std::exception covers DecodeError
// as well as errors thrown by the JSON library or by allocation, so these do not reach the caller.
std::shared_ptr<Object> AssetDecoder::Decode(const BundleEntryInfo& entry,
                                             const std::vector<std::uint8_t>& bytes, AssetResolver& resolver,
                                             std::string* error) {
  try {
    switch (entry.kind) {
      case AssetKind::Texture2D:
        return DecodeTexture(entry, bytes);
      case AssetKind::TextAsset:
        return std::make_shared<TextAsset>(entry.name, bytes);
      case AssetKind::AudioClip:
        return DecodeAudio(entry, bytes);
      case AssetKind::VideoClip:
        return DecodeVideo(entry, bytes);
      case AssetKind::Font:
        return DecodeFont(entry, bytes);
      case AssetKind::Sprite:
        return DecodeSprite(entry, ParseJson(bytes), resolver);
      case AssetKind::SpriteAtlas:
        return DecodeAtlas(entry, ParseJson(bytes), resolver);
      case AssetKind::Material:
        return DecodeMaterial(entry, ParseJson(bytes), resolver);
      case AssetKind::Shader:
        return DecodeShader(entry, ParseJson(bytes));
      case AssetKind::RenderTexture:
        return DecodeRenderTexture(entry, ParseJson(bytes));
      case AssetKind::AnimationClip:
        return DecodeAnimationClip(entry, ParseJson(bytes));
      case AssetKind::AnimatorController:
        return DecodeController(entry, ParseJson(bytes), resolver);
      case AssetKind::AnimatorOverrideController:
        return DecodeOverride(entry, ParseJson(bytes), resolver);
      case AssetKind::Mesh:
        return DecodeMesh(entry, ParseJson(bytes));
      case AssetKind::SkeletonData:
        return DecodeSkeleton(entry, ParseJson(bytes), resolver);
      case AssetKind::DataAsset:
        return DecodeDataAsset(entry, ParseJson(bytes), resolver);
      case AssetKind::Manifest: {
        std::string text;
        auto manifest = AssetBundleManifest::FromJson(ParseJson(bytes), &text);
        if (!manifest) throw DecodeError(text);
        // FromJson gives the object a fixed name; the entry's own name replaces it here.
        manifest->SetName(entry.name);
        return manifest;
      }
      case AssetKind::Template: {
        std::string text;
        auto root = TemplateCodec::Decode(ParseJson(bytes), resolver, &text);
        // The codec reports failure through its text rather than by throwing, so it is converted
        // to take the common path below.
        if (!root) throw DecodeError(text);
        root->SetName(entry.name);
        return root;
      }
      case AssetKind::Scene:
        throw DecodeError("a scene is loaded with the scene manager, not as an asset");
    }
    // Reached when the kind holds a value outside the cases above; those all return or throw.
    throw DecodeError("unknown kind");
  } catch (const std::exception& e) {
    if (error != nullptr) *error = e.what();
    return nullptr;
  }
}

}  // namespace engine
