/*
 * Turns atlas JSON into pages and regions. Parse walks the pages and then each page's regions, and
 * the first failed check throws, which drops the half-built atlas, so a finished one holds only
 * regions that lie inside their page. Pages and regions sit in two flat lists, joined by the
 * region's page index. FindRegion scans the region list by name.
 */
#include "platform/skeleton/Atlas.h"

#include <set>

#include <nlohmann/json.hpp>

namespace skeleton {
namespace {

using Json = nlohmann::json;

[[noreturn]] void Fail(const std::string& where, const std::string& what) {
  throw SkeletonDataError(where + " " + what);
}

// A missing or null value gives the fallback without the range check, so a fallback outside
// low..high can mark an absent key. A number written as 2.0 is refused, because the JSON library
// stores it as a float. The range is checked in long long, before the narrowing cast.
int WholeNumber(const Json& object, const char* key, const std::string& where, int fallback, int low,
                int high) {
  auto it = object.find(key);
  if (it == object.end() || it->is_null()) return fallback;
  if (!it->is_number_integer()) Fail(where, std::string("\"") + key + "\" is not a whole number");
  const auto value = it->get<long long>();
  if (value < low || value > high) Fail(where, std::string("\"") + key + "\" is out of range");
  return static_cast<int>(value);
}

std::string Text(const Json& object, const char* key, const std::string& where) {
  auto it = object.find(key);
  if (it == object.end() || !it->is_string() || it->get_ref<const std::string&>().empty()) {
    Fail(where, std::string("needs the text \"") + key + "\"");
  }
  return it->get<std::string>();
}

// Also bounds the sums in the fit check: at most 65536 + 65536, far inside int.
constexpr int kMaxPageSize = 1 << 16;

}  // namespace

std::shared_ptr<Atlas> Atlas::Parse(std::string_view json) {
  Json root = Json::parse(json.begin(), json.end(), nullptr, /*allow_exceptions=*/false);
  if (root.is_discarded()) throw SkeletonDataError("atlas is not valid JSON");
  if (!root.is_object()) Fail("the atlas", "is not an object");
  auto pages = root.find("pages");
  if (pages == root.end() || !pages->is_array()) Fail("the atlas", "needs the list \"pages\"");
  auto atlas = std::make_shared<Atlas>();
  std::set<std::string> names;
  for (const Json& pageJson : *pages) {
    if (!pageJson.is_object()) Fail("page", "is not an object");
    AtlasPage page;
    page.name = Text(pageJson, "name", "page");
    const std::string where = "page \"" + page.name + "\"";
    // The range starts at 1, so 0 can only mean that the key is absent. Refusing it below also
    // keeps the texture fractions from dividing by zero.
    page.width = WholeNumber(pageJson, "width", where, 0, 1, kMaxPageSize);
    page.height = WholeNumber(pageJson, "height", where, 0, 1, kMaxPageSize);
    if (page.width == 0 || page.height == 0) Fail(where, "needs its width and height");
    const int pageIndex = static_cast<int>(atlas->pages_.size());
    auto regions = pageJson.find("regions");
    if (regions != pageJson.end() && !regions->is_null()) {
      if (!regions->is_array()) Fail(where, "\"regions\" is not a list");
      for (const Json& regionJson : *regions) {
        if (!regionJson.is_object()) Fail(where, "has a region that is not an object");
        AtlasRegion region;
        region.name = Text(regionJson, "name", where + " region");
        const std::string at = "region \"" + region.name + "\"";
        // The set spans all pages, because FindRegion looks a name up without a page.
        if (!names.insert(region.name).second) Fail(at, "is listed twice");
        region.page = pageIndex;
        region.x = WholeNumber(regionJson, "x", at, 0, 0, kMaxPageSize);
        region.y = WholeNumber(regionJson, "y", at, 0, 0, kMaxPageSize);
        region.width = WholeNumber(regionJson, "width", at, 0, 0, kMaxPageSize);
        region.height = WholeNumber(regionJson, "height", at, 0, 0, kMaxPageSize);
        region.rotation = WholeNumber(regionJson, "rotation", at, 0, 0, 270);
        if (region.rotation % 90 != 0) Fail(at, "has a rotation other than 0, 90, 180 or 270");
        const bool turned = region.rotation == 90 || region.rotation == 270;
        // A quarter turn swaps the sides: a 100x40 picture at rotation 90 takes 40x100 pixels on
        // the page.
        const int packedWidth = turned ? region.height : region.width;
        const int packedHeight = turned ? region.width : region.height;
        if (region.x + packedWidth > page.width || region.y + packedHeight > page.height) {
          Fail(at, "does not fit its page");
        }
        // For example, x 64 and a packed width of 40 on a page 256 wide give u 0.25 and u2 104/256
        // = 0.40625.
        region.u = static_cast<float>(region.x) / static_cast<float>(page.width);
        region.v = static_cast<float>(region.y) / static_cast<float>(page.height);
        region.u2 = static_cast<float>(region.x + packedWidth) / static_cast<float>(page.width);
        region.v2 = static_cast<float>(region.y + packedHeight) / static_cast<float>(page.height);
        atlas->regions_.push_back(std::move(region));
      }
    }
    atlas->pages_.push_back(std::move(page));
  }
  return atlas;
}

// Any std::exception ends as null here; on success the error text is left untouched.
std::shared_ptr<Atlas> Atlas::TryParse(std::string_view json, std::string* error) {
  try {
    return Parse(json);
  } catch (const std::exception& failure) {
    if (error != nullptr) *error = failure.what();
    return nullptr;
  }
}

const AtlasRegion* Atlas::FindRegion(std::string_view name) const noexcept {
  for (const AtlasRegion& region : regions_) {
    if (region.name == name) return &region;
  }
  return nullptr;
}

}  // namespace skeleton
