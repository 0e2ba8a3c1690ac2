/*
 * Provides the sample content that the bundle tests load, and the two test classes' links to the
 * engine. SampleBundles drives it: on its first call it registers the types, has
 * WriteSampleSources write a source tree, and hands the returned description to the bundle tool.
 * Later calls return the same paths without building again. The sources form three bundles, where
 * assets of the panel bundle refer into the texture bundle, so the two must be open together for
 * those references to resolve. The sizes, names and lengths written here are repeated as expected
 * values in the round-trip tests, so both sides have to change together.
 */
#include "tests/platform/engine_assets/BundleFixture.h"

#include "platform/engine/assets/AssetReference.h"
#include "platform/engine/assets/AssetTypes.h"
#include "platform/engine/assets/ComponentFields.h"
#include "tests/platform/engine_assets/AssetSources.h"
#include "tools/bundletool/BundleBuilder.h"

namespace assets_test {
using nlohmann::json;

// A missing "items" replaces the list with an empty one, while a missing "icon" leaves the member
// as it was.
void ItemTable::ReadFields(const json& fields, engine::AssetResolver& resolver) {
  items = fields.value("items", std::vector<std::string>{});
  if (fields.contains("icon")) icon = resolver.Resolve(fields["icon"], nullptr);
}

void ItemTable::WriteFields(json& fields) const {
  fields["items"] = items;
  fields["icon"] = engine::MakeAssetReference(icon.get());
}

void RegisterTestTypes() {
  engine::RegisterAssetTypes();
  engine::DataAssetTypes::Register<ItemTable>("test.ItemTable");
  engine::TypeRegistry::Instance().Register<Marker, engine::MonoBehaviour>("test.Marker");
  // Ties the type name to a reader and a writer. The field names in both functions have to agree,
  // or a stored template loses the value when it is read back.
  engine::ComponentFields::Register<Marker>(
      "test.Marker",
      [](Marker& m, const json& fields, engine::TemplateReader& reader) {
        m.value = fields.value("value", 0);
        if (fields.contains("icon")) m.icon = reader.Asset<engine::Object>(fields["icon"]);
        if (fields.contains("target")) {
          // The reader delivers the object through a callback, so the marker is captured as a Ref
          // and tested before use. A plain pointer could outlive the marker.
          engine::Ref<Marker> self(&m);
          reader.Object(fields["target"], [self](engine::Object* o) {
            // The cast yields null for an object that is not a GameObject, which leaves the target
            // empty.
            if (self) self->target = engine::Ref<engine::GameObject>(dynamic_cast<engine::GameObject*>(o));
          });
        }
      },
      [](const Marker& m, json& fields, engine::TemplateWriter& writer) {
        fields["value"] = m.value;
        fields["icon"] = writer.Asset(m.icon.get());
        fields["target"] = writer.Object(m.target.Get());
      });
}

json WriteSampleSources(const std::filesystem::path& folder) {
  AssetSources src(folder);
  // Textures and a sprite of one of them.
  src.WritePng("Assets/Arts/ui/icon/gold.png", 8, 4);
  // The "sprite" settings give this path a second asset beside the texture. In the json library's
  // braces, a list becomes an object only if each element is a pair that starts with a string, so
  // {0.5, 0} stays an array.
  src.WriteJson(
      "Assets/Arts/ui/icon/gold.png.import.json",
      {{"readable", true}, {"filter", "point"}, {"sprite", {{"pivot", {0.5, 0}}, {"border", {1, 1, 1, 1}}}}});
  src.WritePng("Assets/Arts/ui/texture/bg.png", 16, 16);
  src.WriteJson("Assets/Shaders/Gray.shader", {{"name", "Custom/grayShader"},
                                               {"properties",
                                                {{{"name", "_Lerp"}, {"type", "float"}, {"default", 1}},
                                                 {{"name", "_MainTex"}, {"type", "texture"}}}}});
  src.Write("Assets/Data/notes.txt", "hello bundle");
  src.Write("Assets/Arts/spine/hero.skel.bytes", "{\"skeleton\":{}}");
  src.Write("Assets/Arts/spine/hero.atlas.txt", "hero.png\nsize: 16,16\n");
  // The panel bundle: everything else, referring into the texture bundle.
  src.WriteJson("Assets/Arts/ui/mat/gray.mat",
                {{"shader", {{"asset", "Assets/Shaders/Gray.shader"}}},
                 {"floats", {{"_Lerp", 0.25}}},
                 {"colors", {{"_Color", {1, 0, 0, 1}}}},
                 {"textures", {{"_MainTex", {{"asset", "Assets/Arts/ui/texture/bg.png"}}}}}});
  src.WritePng("Assets/Arts/ui/atlas/common/btn_ok.png", 10, 6);
  src.WritePng("Assets/Arts/ui/atlas/common/btn_no.png", 6, 10);
  // The pattern picks up the two button images written just above, which is why the atlas test
  // counts two sprites.
  src.WriteJson("Assets/Arts/ui/atlas/common.spriteatlas",
                {{"tag", "common"}, {"pack", {"Assets/Arts/ui/atlas/common/*.png"}}});
  src.WriteJson("Assets/Arts/rt/icons.json",
                {{"kind", "renderTexture"}, {"width", 64}, {"height", 32}, {"depth", 16}});
  src.WriteJson("Assets/Arts/mesh/quad.json", {{"kind", "mesh"},
                                               {"vertices", {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}},
                                               {"uv", {{0, 0}, {1, 0}, {1, 1}, {0, 1}}},
                                               {"triangles", {0, 1, 2, 0, 2, 3}}});
  src.WriteJson("Assets/Arts/anim/walk.anim",
                {{"length", 1.5}, {"frameRate", 30}, {"wrapMode", "loop"}, {"curves", json::array()}});
  src.WriteJson("Assets/Arts/anim/jump.anim", {{"length", 0.5}, {"wrapMode", "once"}});
  // The number of braces carries meaning: {{"asset", path}} is one reference object, and one more
  // pair around it makes an array holding that reference.
  src.WriteJson("Assets/Arts/anim/hero.controller",
                {{"clips", {{{"asset", "Assets/Arts/anim/walk.anim"}}}}, {"states", {{{"name", "Walk"}}}}});
  src.WriteJson("Assets/Arts/anim/hero_jump.overrideController",
                {{"controller", {{"asset", "Assets/Arts/anim/hero.controller"}}},
                 {"overrides", {{"walk", {{"asset", "Assets/Arts/anim/jump.anim"}}}}}});
  // The text starts with a zero byte, so its length is given by hand: 4 bytes, 9 characters and
  // the literal's closing zero make 14, the size expected of the loaded font.
  src.Write("Assets/Fonts/Main.ttf", std::string("\0\1\0\0fake font", 14));
  src.WriteJson("Assets/Fonts/Main.ttf.import.json", {{"familyNames", {"Main Sans"}}});
  src.WriteWav("Assets/Audio/click.wav", 8000, 4000);
  src.Write("Assets/Audio/theme.ogg", "OggS....");
  // The file's content is only a stub, so length and frequency come from these settings.
  src.WriteJson("Assets/Audio/theme.ogg.import.json", {{"length", 12.5}, {"frequency", 44100}});
  src.Write("Assets/Arts/vedio/intro.mp4", "....ftypisom");
  src.WriteJson("Assets/Arts/vedio/intro.mp4.import.json",
                {{"length", 3.0}, {"width", 640}, {"height", 360}, {"frameRate", 25}});
  // The icon reference names a type because gold.png holds both a texture and a sprite; without it
  // the choice would not be clear.
  src.WriteJson("Assets/Data/items.asset",
                {{"type", "test.ItemTable"},
                 {"fields",
                  {{"items", {"sword", "shield"}},
                   {"icon", {{"asset", "Assets/Arts/ui/icon/gold.png"}, {"type", "engine.Sprite"}}}}}});
  src.WriteJson("Assets/Arts/spine/hero.asset",
                {{"kind", "skeletonData"},
                 {"skeleton", {{"asset", "Assets/Arts/spine/hero.skel.bytes"}}},
                 {"atlas", {{"asset", "Assets/Arts/spine/hero.atlas.txt"}}},
                 {"textures", {{{"asset", "Assets/Arts/ui/texture/bg.png"}}}},
                 {"scale", 0.5}});
  // The marker sits on the root but points at "Body/Label", a child described further down, so the
  // reference cannot be filled from what has been read so far. The "test.Unknown" component is
  // there to be skipped with a warning.
  const json panelRoot = {
      {"name", "p_testPanel"},
      {"layer", 5},
      {"components",
       {{{"type", "engine.RectTransform"}, {"fields", {{"sizeDelta", {200, 100}}, {"pivot", {0, 1}}}}},
        {{"type", "test.Marker"},
         {"fields",
          {{"value", 7},
           {"icon", {{"asset", "Assets/Arts/ui/icon/gold.png"}}},
           {"target", {{"object", "Body/Label"}}}}}},
        {{"type", "test.Unknown"}, {"fields", json::object()}}}},
      {"children",
       {{{"name", "Body"},
         {"children",
          {{{"name", "Label"},
            {"active", false},
            {"components", {{{"type", "test.Marker"}, {"fields", {{"value", 1}}}}}}}}}}}}};
  src.WriteJson("Assets/Arts/ui/panel/p_testPanel.prefab", {{"kind", "template"}, {"root", panelRoot}});
  src.WriteJson(
      "Assets/Scenes/City.scene",
      {{"kind", "scene"},
       {"roots", {{{"name", "Canvas"}, {"children", {{{"name", "Title"}}}}}, {{"name", "Ground"}}}}});
  // Assets are listed singly or by folder. The two button images are not listed; they reach the
  // panel bundle through the atlas that packs them.
  return {
      {"manifest", "AssetBundle"},
      {"bundles",
       {{{"name", "common/textures.bundle"},
         {"assets",
          {"Assets/Arts/ui/icon/", "Assets/Arts/ui/texture/bg.png", "Assets/Shaders/Gray.shader",
           "Assets/Data/notes.txt", "Assets/Arts/spine/hero.skel.bytes",
           "Assets/Arts/spine/hero.atlas.txt"}}},
        {{"name", "ui/panel.bundle"},
         {"assets",
          {"Assets/Arts/ui/panel", "Assets/Arts/ui/mat/gray.mat", "Assets/Arts/ui/atlas/common.spriteatlas",
           "Assets/Arts/rt", "Assets/Arts/mesh", "Assets/Arts/anim", "Assets/Fonts", "Assets/Audio",
           "Assets/Arts/vedio", "Assets/Data/items.asset", "Assets/Arts/spine/hero.asset"}}},
        {{"name", "scene/city.bundle"}, {"scenes", {"Assets/Scenes/City.scene"}}}}}};
}

const BuiltBundles& SampleBundles() {
  // Declared before the build result because statics are destroyed in reverse order, and because
  // the lambda below needs the folder to exist.
  static test_support::TempDir dir;
  static const BuiltBundles built = [] {
    // Filled by position, in the order source, out, assetMap.
    BuiltBundles b{dir.Path() / "src", dir.Path() / "out" / "AssetBundle", dir.Path() / "assetmap.txt"};
    RegisterTestTypes();
    bundletool::BuildOptions options;
    options.sourceDir = b.source;
    // Writes the files as well as returning the description, so it has to run before the build.
    options.description = WriteSampleSources(b.source);
    options.outDir = b.out;
    options.assetMap = b.assetMap;
    bundletool::Build(options);
    return b;
  }();
  return built;
}

}  // namespace assets_test
