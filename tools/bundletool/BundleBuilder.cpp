/*
 * Turns a JSON build description and a folder of source assets into bundle files, a manifest
 * bundle and an optional asset map. Build runs a Builder, which works in three passes over shared
 * plans. Collecting loads the assets of a bundle, adds generated sprites and atlas pages, and
 * records which bundle owns which path. Resolving then uses that ownership table to fill in
 * cross-bundle references and dependencies, so it has to wait until the last bundle is collected.
 * Writing serializes the plans in memory first and touches the output folder at the end. Problems
 * the builder detects are raised as BuildError and stop the build.
 */
#include "tools/bundletool/BundleBuilder.h"

#include <openssl/evp.h>

#include <algorithm>
#include <fstream>
#include <iterator>
#include <map>
#include <set>

#include "platform/engine/AtomicFileWriter.h"
#include "platform/engine/assets/AssetBundleManifest.h"
#include "platform/engine/assets/AssetImport.h"
#include "platform/engine/assets/BundleFormat.h"
#include "platform/engine/assets/PngCodec.h"

namespace bundletool {
namespace fs = std::filesystem;
using engine::AssetKind;
using nlohmann::json;

namespace {
std::vector<std::uint8_t> ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw BuildError("cannot read " + path.string());
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<std::uint8_t> Bytes(const std::string& text) {
  return {text.begin(), text.end()};
}

// Hashes the finished bundle for the manifest. The size check guards the fixed 16-byte Hash128
// against a digest of another length.
engine::Hash128 Md5(const std::vector<std::uint8_t>& bytes) {
  std::array<std::uint8_t, 16> digest{};
  unsigned int size = 0;
  if (EVP_Digest(bytes.data(), bytes.size(), digest.data(), &size, EVP_md5(), nullptr) != 1 || size != 16) {
    throw BuildError("MD5 failed");
  }
  return engine::Hash128(digest);
}

// Recursive match of the whole text, not a part of it. A star first tries the empty run, then
// grows one character at a time and stops at a slash: "*.png" matches "a.png", but for "a/b.png"
// the star may cover "a" and no more, so the match fails.
bool Glob(std::string_view pattern, std::string_view text) {
  // '*' matches any run of characters except '/'.
  if (pattern.empty()) return text.empty();
  if (pattern.front() == '*') {
    for (std::size_t i = 0; i <= text.size(); ++i) {
      if (Glob(pattern.substr(1), text.substr(i))) return true;
      if (i < text.size() && text[i] == '/') break;
    }
    return false;
  }
  return !text.empty() && pattern.front() == text.front() && Glob(pattern.substr(1), text.substr(1));
}

// One entry to be stored in a bundle. The path alone does not identify it: a texture and the
// sprite made from it share a path and differ in kind.
struct SourceAsset {
  std::string path;  // relative to the source folder, '/' separated
  AssetKind kind;
  std::vector<std::uint8_t> bytes;
  json settings = json::object();
  // Taken from the "type" string of a data asset; empty for other kinds.
  std::string dataType;
};

// The set drops duplicate dependencies, while the vector keeps the order in which they were first
// seen, which is the order the manifest gets. Add to them through AddDependency so they stay in
// step.
struct BundlePlan {
  std::string name;
  std::vector<SourceAsset> assets;
  std::set<std::string> dependencies;
  std::vector<std::string> dependencyOrder;
};

// Meant for a single Run: plans_ and owner_ are not cleared, so a second call would reject the
// first bundle as described twice.
class Builder {
 public:
  explicit Builder(const BuildOptions& options) : options_(options) {}

  BuildResult Run() {
    const json& description = options_.description;
    if (!description.is_object() || !description.contains("bundles") || !description["bundles"].is_array()) {
      throw BuildError("the build description needs a \"bundles\" list");
    }
    // Must be settled before Collect, which refuses a bundle of the same name. An output folder
    // "out/game" gives "game"; "out/game/" has an empty filename and falls through to
    // "AssetBundle".
    result_.manifestName = description.value("manifest", options_.outDir.filename().string());
    if (result_.manifestName.empty()) result_.manifestName = "AssetBundle";
    for (const auto& bundle : description["bundles"]) Collect(bundle);
    // A reference may point to a bundle described later, so ownership has to be complete before
    // the first plan is resolved.
    for (auto& plan : plans_) ResolveReferences(plan);
    Write();
    return result_;
  }

 private:
  std::string Relative(const fs::path& file) const {
    return file.lexically_relative(options_.sourceDir).generic_string();
  }

  // A bundle never depends on itself, so its own name is dropped here and callers need not check.
  void AddDependency(BundlePlan& plan, const std::string& bundle) {
    if (bundle == plan.name) return;
    if (plan.dependencies.insert(bundle).second) plan.dependencyOrder.push_back(bundle);
  }

  // Lists the files a pattern names, relative to the source folder. Without a star, a folder is
  // taken recursively and a missing path is an error. With a star, one folder is scanned without
  // descending, the star counts in the last path component alone, and finding nothing gives an
  // empty list.
  std::vector<fs::path> Expand(const std::string& pattern) const {
    std::vector<fs::path> files;
    const fs::path whole = options_.sourceDir / pattern;
    std::error_code ec;
    if (pattern.find('*') == std::string::npos) {
      if (fs::is_directory(whole, ec)) {
        for (fs::recursive_directory_iterator it(whole, ec), end; !ec && it != end; it.increment(ec)) {
          if (it->is_regular_file(ec)) files.push_back(it->path());
        }
      } else if (fs::is_regular_file(whole, ec)) {
        files.push_back(whole);
      } else {
        throw BuildError("no source file or folder " + pattern);
      }
    } else {
      const fs::path dir = whole.parent_path();
      const std::string leaf = whole.filename().string();
      for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
        if (it->is_regular_file(ec) && Glob(leaf, it->path().filename().string()))
          files.push_back(it->path());
      }
    }
    // Directory iteration has no defined order; sorting keeps the entry order of a bundle the same
    // from one machine to the next.
    std::sort(files.begin(), files.end());
    // Sidecars hold settings for the asset beside them and are read in Load, so they must not
    // become assets themselves.
    std::erase_if(files,
                  [](const fs::path& f) { return engine::AssetImport::IsSidecar(f.filename().string()); });
    return files;
  }

  SourceAsset Load(const fs::path& file, const json& overrides) {
    SourceAsset asset;
    asset.path = Relative(file);
    asset.bytes = ReadFile(file);
    auto kind = engine::AssetImport::KindOf(file.filename().string(), asset.bytes);
    if (!kind) throw BuildError(asset.path + " is not an asset file (unknown extension or no \"kind\")");
    asset.kind = *kind;
    std::string error;
    asset.settings = engine::AssetImport::ReadSidecar(file, &error);
    if (!error.empty()) throw BuildError(error);
    if (overrides.is_object()) {
      // Overrides are keyed by source-relative path and win over the sidecar. As a merge patch, a
      // null value removes a setting: a sidecar {"filter":"point"} patched with {"filter":null}
      // ends up empty.
      if (auto it = overrides.find(asset.path); it != overrides.end()) asset.settings.merge_patch(*it);
    }
    if (asset.kind == AssetKind::DataAsset) {
      // Parsing without exceptions leaves dataType empty for broken JSON; ResolveReferences
      // reports that error later.
      auto parsed = json::parse(asset.bytes, nullptr, false);
      if (parsed.is_object() && parsed.contains("type") && parsed["type"].is_string()) {
        asset.dataType = parsed["type"].get<std::string>();
      }
    }
    // The decoded image is thrown away. This makes an unreadable PNG fail the build here, and the
    // original file bytes are what gets stored.
    if (asset.kind == AssetKind::Texture2D && !engine::PngCodec::Decode(asset.bytes, &error)) {
      throw BuildError(asset.path + ": " + error);
    }
    return asset;
  }

  void Collect(const json& bundle) {
    if (!bundle.is_object() || !bundle.contains("name") || !bundle["name"].is_string()) {
      throw BuildError("every bundle needs a \"name\"");
    }
    BundlePlan plan;
    plan.name = bundle["name"].get<std::string>();
    // The name is later joined to the output folder, so a leading slash, which would replace that
    // folder, and ".." anywhere, even in "a..b", are refused. The manifest's name would collide
    // with its file.
    if (plan.name.empty() || plan.name.find("..") != std::string::npos || plan.name.front() == '/' ||
        plan.name == result_.manifestName) {
      throw BuildError("bad bundle name \"" + plan.name + "\"");
    }
    for (const auto& other : plans_) {
      if (other.name == plan.name) throw BuildError("bundle " + plan.name + " is described twice");
    }
    const json overrides = bundle.value("settings", json::object());
    std::vector<std::string> patterns;
    for (const char* key : {"assets", "scenes"}) {
      if (!bundle.contains(key)) continue;
      if (!bundle[key].is_array()) throw BuildError(std::string(key) + " of " + plan.name + " is not a list");
      for (const auto& p : bundle[key]) patterns.push_back(p.get<std::string>());
    }
    for (const auto& pattern : patterns) {
      for (const auto& file : Expand(pattern)) {
        SourceAsset asset = Load(file, overrides);
        // Ownership must be unique because references are resolved by path. The same file matched
        // twice within one bundle is fine and is kept once, just below.
        if (owner_.count(asset.path) && owner_[asset.path] != plan.name) {
          throw BuildError(asset.path + " is in two bundles: " + owner_[asset.path] + " and " + plan.name);
        }
        if (std::any_of(plan.assets.begin(), plan.assets.end(),
                        [&](const auto& a) { return a.path == asset.path; })) {
          continue;
        }
        owner_[asset.path] = plan.name;
        plan.assets.push_back(std::move(asset));
      }
    }
    // Listed dependencies go in before those found from references, so they come first in the
    // manifest order.
    if (auto deps = bundle.find("dependencies"); deps != bundle.end()) {
      for (const auto& d : *deps) AddDependency(plan, d.get<std::string>());
    }
    // Has to run before the plan is stored, so that generated sprites and pages have an owner when
    // references are resolved.
    Expand(plan);
    plans_.push_back(std::move(plan));
  }

  // Sprites of textures ("sprite" setting) and packed atlases become entries of their own.
  void Expand(BundlePlan& plan) {
    // New entries are gathered aside because appending to plan.assets inside the loop could
    // reallocate it and invalidate the asset reference.
    std::vector<SourceAsset> extra;
    for (auto& asset : plan.assets) {
      if (asset.kind == AssetKind::Texture2D && asset.settings.contains("sprite")) {
        // A non-object value such as true just asks for a sprite with no further settings. The
        // sprite entry keeps the texture's path and points back to it, and the setting is removed
        // from the texture.
        json sprite = asset.settings["sprite"].is_object() ? asset.settings["sprite"] : json::object();
        sprite["texture"] = {{"asset", asset.path}};
        asset.settings.erase("sprite");
        extra.push_back({asset.path, AssetKind::Sprite, Bytes(sprite.dump()), json::object(), {}});
      }
      if (asset.kind == AssetKind::SpriteAtlas) {
        auto atlas = json::parse(asset.bytes, nullptr, false);
        if (atlas.is_object() && atlas.contains("pack")) Pack(asset, atlas, extra);
      }
    }
    for (auto& e : extra) {
      owner_[e.path] = plan.name;
      plan.assets.push_back(std::move(e));
    }
  }

  // Shelf packing of the listed PNG files into page textures named
  // "atlaspage-<index>-<width>x<height>-RGBA32-<tag>" (the tag is the fifth field).
  void Pack(SourceAsset& atlasAsset, json& atlas, std::vector<SourceAsset>& extra) {
    const std::string tag = atlas.value("tag", engine::AssetImport::ObjectName(atlasAsset.path));
    const int maxSide = atlas.value("maxSize", 2048);
    const int padding = atlas.value("padding", 2);
    struct Item {
      std::string path;
      engine::PngImage image;
    };
    std::vector<Item> items;
    for (const auto& pattern : atlas["pack"]) {
      for (const auto& file : Expand(pattern.get<std::string>())) {
        if (file.extension() != ".png") continue;
        std::string error;
        auto image = engine::PngCodec::Decode(ReadFile(file), &error);
        if (!image) throw BuildError(Relative(file) + ": " + error);
        // Padding is counted on both sides here, though placement adds it once per item. With the
        // defaults of 2048 and 2, the largest side accepted is 2044.
        if (image->width + 2 * padding > maxSide || image->height + 2 * padding > maxSide) {
          throw BuildError(Relative(file) + " does not fit an atlas page of " + std::to_string(maxSide));
        }
        items.push_back({Relative(file), std::move(*image)});
      }
    }
    // Tallest first means the first item of a shelf sets its height and later ones fit under it.
    // The stable sort keeps equal heights in pattern and path order, so layouts repeat.
    std::stable_sort(items.begin(), items.end(),
                     [](const Item& a, const Item& b) { return a.image.height > b.image.height; });
    struct Page {
      // Points into items, which must not grow or be reordered from here on.
      std::vector<std::pair<const Item*, std::pair<int, int>>> placed;  // item, top-down x/y
      int cursorX = 0, cursorY = 0, shelf = 0, usedW = 0, usedH = 0;
    };
    std::vector<Page> pages(1);
    for (const Item& item : items) {
      const int w = item.image.width + padding, h = item.image.height + padding;
      Page* page = &pages.back();
      // With a limit of 128, padding 2 and three 60x60 images, each takes 62: the first two go to
      // x 0 and 62, the third would reach 186, so it starts a new shelf at (0, 62).
      if (page->cursorX + w > maxSide) {
        page->cursorX = 0;
        page->cursorY += page->shelf;
        page->shelf = 0;
      }
      if (page->cursorY + h > maxSide) {
        pages.emplace_back();
        // emplace_back may move the pages, so the pointer is fetched again. The fresh page starts
        // with its cursor at 0, 0.
        page = &pages.back();
      }
      page->placed.push_back({&item, {page->cursorX, page->cursorY}});
      page->cursorX += w;
      page->shelf = std::max(page->shelf, h);
      page->usedW = std::max(page->usedW, page->cursorX);
      page->usedH = std::max(page->usedH, page->cursorY + page->shelf);
    }
    json sprites = json::array();
    const std::string base = atlasAsset.path.substr(0, atlasAsset.path.find_last_of('.'));
    for (std::size_t p = 0; p < pages.size(); ++p) {
      Page& page = pages[p];
      // Happens when the patterns gave no PNG; the atlas then gets no page and an empty sprite
      // list.
      if (page.placed.empty()) continue;
      // Sides are rounded up to powers of two from the area used: 124 by 124 becomes 128 by 128.
      int width = 1, height = 1;
      while (width < page.usedW) width *= 2;
      while (height < page.usedH) height *= 2;
      std::vector<engine::Color32> pixels(static_cast<std::size_t>(width) * height);
      for (const auto& [item, pos] : page.placed) {
        // Top-down placement; texture rows count from the bottom.
        const int x0 = pos.first, yTop = pos.second;
        // On a 128-high page, a 60-high image placed at top-down 62 gets y0 = 128 - 62 - 60 = 6.
        // The rect stored in the sprite uses this bottom-up value too.
        const int y0 = height - yTop - item->image.height;
        for (int y = 0; y < item->image.height; ++y) {
          for (int x = 0; x < item->image.width; ++x) {
            pixels[static_cast<std::size_t>(y0 + y) * width + x0 + x] =
                item->image.pixels[static_cast<std::size_t>(y) * item->image.width + x];
          }
        }
        // For "ui/icons.atlas" the first page is "ui/icons/page0.png", a path that exists in the
        // bundle and not in the source folder. It must match the path of the page entry below.
        json sprite = {{"texture", {{"asset", base + "/page" + std::to_string(p) + ".png"}}},
                       {"rect", {x0, y0, item->image.width, item->image.height}},
                       {"atlasTag", tag}};
        extra.push_back({item->path, AssetKind::Sprite, Bytes(sprite.dump()), json::object(), {}});
        sprites.push_back({{"asset", item->path}, {"type", "engine.Sprite"}});
      }
      std::string error;
      auto png = engine::PngCodec::Encode(width, height, pixels, true, &error);
      if (png.empty()) throw BuildError(error);
      SourceAsset page0{base + "/page" + std::to_string(p) + ".png",
                        AssetKind::Texture2D,
                        std::move(png),
                        json::object({{"filter", atlas.value("filter", "bilinear")}}),
                        {}};
      // Write takes this as the entry name in place of one derived from the path.
      page0.settings["name"] = "atlaspage-" + std::to_string(p) + "-" + std::to_string(width) + "x" +
                               std::to_string(height) + "-RGBA32-" + tag;
      extra.push_back(std::move(page0));
    }
    atlas.erase("pack");
    atlas["tag"] = tag;
    atlas["sprites"] = std::move(sprites);
    atlasAsset.bytes = Bytes(atlas.dump());
  }

  // References without a bundle that name an asset of another bundle get that bundle, and the
  // bundle becomes a dependency.
  void Rewrite(BundlePlan& plan, json& value, const std::string& where) {
    if (value.is_object()) {
      auto asset = value.find("asset");
      if (asset != value.end() && asset->is_string() && !value.contains("builtin")) {
        std::string target = asset->get<std::string>();
        std::string bundle;
        if (auto it = value.find("bundle"); it != value.end() && it->is_string()) {
          // A bundle given explicitly is used without looking the asset up, but still becomes a
          // dependency, which Write checks against the bundles being built.
          bundle = it->get<std::string>();
        } else {
          auto owner = owner_.find(target);
          if (owner == owner_.end()) {
            // Shortened references: the path without extension.
            for (const auto& [path, b] : owner_) {
              if (path.substr(0, path.find_last_of('.')) == target) {
                owner = owner_.find(path);
                break;
              }
            }
          }
          if (owner == owner_.end())
            throw BuildError(where + " refers to " + target + ", which no bundle holds");
          bundle = owner->second;
          if (bundle != plan.name) value["bundle"] = bundle;
        }
        AddDependency(plan, bundle);
      }
      for (auto& [key, child] : value.items()) Rewrite(plan, child, where);
    } else if (value.is_array()) {
      for (auto& child : value) Rewrite(plan, child, where);
    }
  }

  // The skipped kinds hold raw content, not JSON with references. The others, including generated
  // sprites and atlases, are parsed, rewritten and serialized again.
  void ResolveReferences(BundlePlan& plan) {
    for (auto& asset : plan.assets) {
      switch (asset.kind) {
        case AssetKind::Texture2D:
        case AssetKind::TextAsset:
        case AssetKind::AudioClip:
        case AssetKind::VideoClip:
        case AssetKind::Font:
          continue;
        default:
          break;
      }
      auto parsed = json::parse(asset.bytes, nullptr, false);
      if (parsed.is_discarded()) throw BuildError(asset.path + " is not valid JSON");
      Rewrite(plan, parsed, asset.path);
      asset.bytes = Bytes(parsed.dump());
    }
  }

  void Write() {
    std::map<std::string, engine::AssetBundleManifest::BundleInfo, std::less<>> manifest;
    // Output is held here until the bundles and manifest are built, so an unknown dependency or a
    // failed hash is reported before anything is written.
    std::vector<std::pair<fs::path, std::vector<std::uint8_t>>> files;
    std::string assetMap;
    for (const auto& plan : plans_) {
      for (const auto& dep : plan.dependencyOrder) {
        if (std::none_of(plans_.begin(), plans_.end(), [&](const BundlePlan& p) { return p.name == dep; })) {
          throw BuildError(plan.name + " depends on " + dep + ", which the build does not make");
        }
      }
      engine::BundleWriter writer(plan.name);
      for (const auto& asset : plan.assets) {
        // One line per entry, such as "ui/a.png:menu"; a texture with a sprite appears twice.
        assetMap += asset.path + ":" + plan.name + "\n";
        if (asset.kind == AssetKind::Scene) {
          writer.AddScene(asset.path, asset.bytes);
          continue;
        }
        engine::BundleEntryInfo entry;
        entry.path = asset.path;
        entry.name = asset.settings.value("name", engine::AssetImport::ObjectName(asset.path));
        entry.kind = asset.kind;
        entry.dataType = asset.dataType;
        entry.settings = asset.settings;
        // The name has its own field in the entry, so it is not repeated in the settings.
        entry.settings.erase("name");
        writer.Add(std::move(entry), asset.bytes);
      }
      std::vector<std::uint8_t> bytes = writer.Finish();
      // Lists direct dependencies, not those of the dependencies. The hash is taken before the key
      // is applied, so it describes the plain bundle bytes, not the file on disk when a key is
      // set.
      manifest[plan.name] = {Md5(bytes), plan.dependencyOrder};
      // Only the first byte changes, and applying the same key again restores it. The manifest
      // bundle is written without it.
      if (options_.xorKey && !bytes.empty()) bytes[0] ^= *options_.xorKey;
      files.emplace_back(options_.outDir / plan.name, std::move(bytes));
      result_.bundles.push_back(plan.name);
    }
    engine::AssetBundleManifest made(engine::AssetBundleManifest::kAssetName, manifest);
    engine::BundleWriter manifestWriter(result_.manifestName);
    engine::BundleEntryInfo entry;
    entry.path = engine::AssetBundleManifest::kAssetName;
    entry.name = engine::AssetBundleManifest::kAssetName;
    entry.kind = AssetKind::Manifest;
    manifestWriter.Add(entry, Bytes(made.ToJson().dump(1)));
    files.emplace_back(options_.outDir / result_.manifestName, manifestWriter.Finish());
    for (const auto& [path, bytes] : files) {
      std::error_code ec;
      // A bundle name may contain slashes, as in "ui/menu", so the parent folder can differ from
      // file to file.
      fs::create_directories(path.parent_path(), ec);
      engine::AtomicFileWriter::Write(path, bytes);
    }
    if (!options_.assetMap.empty()) engine::AtomicFileWriter::Write(options_.assetMap, assetMap);
  }

  // Held by reference, so the options must outlive the builder.
  const BuildOptions& options_;
  BuildResult result_;
  std::vector<BundlePlan> plans_;
  // Also covers generated pages and packed sprites, which Expand adds.
  std::map<std::string, std::string> owner_;  // asset path -> bundle
};
}  // namespace

// Callers have one exception type to handle: a BuildError passes through unchanged, and other
// standard exceptions, such as a JSON type error from a pattern that is not a string, are
// converted with their message kept.
BuildResult Build(const BuildOptions& options) {
  try {
    return Builder(options).Run();
  } catch (const BuildError&) {
    throw;
  } catch (const std::exception& e) {
    throw BuildError(e.what());
  }
}

}  // namespace bundletool
