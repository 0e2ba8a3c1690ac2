#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/skeleton/SkeletonData.h"

namespace skeleton {

struct AtlasPage {
  std::string name;  // the page's texture file name
  int width = 0, height = 0;
};

// A picture packed into a page. Width and height are the picture's own pixel size; a region turned
// by 90 or 270 degrees occupies height x width pixels on the page. The texture rectangle runs from
// (u, v) to (u2, v2) as fractions of the page, v counted from the page's top: (u, v) is the
// packed rectangle's top-left corner, (u2, v2) its bottom-right one.
struct AtlasRegion {
  std::string name;
  int page = 0;
  int x = 0, y = 0;  // top-left pixel of the packed rectangle on the page
  int width = 0, height = 0;
  int rotation = 0;  // 0, 90, 180 or 270 degrees
  float u = 0, v = 0, u2 = 0, v2 = 0;
};

// Pages and regions of a texture atlas, read from our JSON form (README.md). A region that does not
// fit its page, a rotation other than 0/90/180/270 or a duplicate name is refused.
class Atlas {
 public:
  // Throws SkeletonDataError.
  static std::shared_ptr<Atlas> Parse(std::string_view json);
  static std::shared_ptr<Atlas> TryParse(std::string_view json, std::string* error = nullptr);

  const std::vector<AtlasPage>& GetPages() const noexcept { return pages_; }
  const std::vector<AtlasRegion>& GetRegions() const noexcept { return regions_; }
  // By exact name; null when absent.
  const AtlasRegion* FindRegion(std::string_view name) const noexcept;

 private:
  std::vector<AtlasPage> pages_;
  std::vector<AtlasRegion> regions_;
};

}  // namespace skeleton
