/*
 * Checks that an atlas described in JSON is parsed into pages and named regions, with pixel
 * rectangles turned into fractions of the page size, and that malformed descriptions are refused.
 * One test parses a valid two-page atlas and looks regions up by name. The other feeds broken ones
 * to TryParse, which answers with null and an error text.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/skeleton/Atlas.h"

namespace {

using skeleton::Atlas;

constexpr const char* kAtlas = R"({"pages": [
  {"name": "digits.png", "width": 100, "height": 50, "regions": [
    {"name": "1", "x": 0, "y": 0, "width": 20, "height": 25},
    {"name": "2", "x": 20, "y": 10, "width": 30, "height": 10, "rotation": 90}]},
  {"name": "more.png", "width": 64, "height": 64, "regions": [
    {"name": "star", "x": 32, "y": 32, "width": 32, "height": 32, "rotation": 180}]}
]})";

TEST(AtlasTest, ReadsPagesAndRegions) {
  auto atlas = Atlas::Parse(kAtlas);
  ASSERT_EQ(atlas->GetPages().size(), 2u);
  EXPECT_EQ(atlas->GetPages()[1].name, "more.png");
  const skeleton::AtlasRegion* one = atlas->FindRegion("1");
  ASSERT_NE(one, nullptr);
  EXPECT_EQ(one->width, 20);
  EXPECT_EQ(one->height, 25);
  EXPECT_FLOAT_EQ(one->u, 0.0f);
  EXPECT_FLOAT_EQ(one->v, 0.0f);
  // Pixels divided by the page size: 20 / 100 gives 0.2 and 25 / 50 gives 0.5.
  EXPECT_FLOAT_EQ(one->u2, 0.2f);
  EXPECT_FLOAT_EQ(one->v2, 0.5f);

  // Turned by 90 degrees: 30 x 10 pixels packed as 10 x 30.
  const skeleton::AtlasRegion* two = atlas->FindRegion("2");
  ASSERT_NE(two, nullptr);
  EXPECT_EQ(two->rotation, 90);
  EXPECT_EQ(two->width, 30);
  EXPECT_FLOAT_EQ(two->u, 0.2f);
  // width keeps the unturned 30, but the packed area is 10 wide and 30 high from (20, 10): u2 =
  // (20 + 10) / 100 = 0.3 and v2 = (10 + 30) / 50 = 0.8.
  EXPECT_FLOAT_EQ(two->u2, 0.3f);
  EXPECT_FLOAT_EQ(two->v, 0.2f);
  EXPECT_FLOAT_EQ(two->v2, 0.8f);

  EXPECT_EQ(atlas->FindRegion("star")->page, 1);
  EXPECT_EQ(atlas->FindRegion("3"), nullptr);
}

TEST(AtlasTest, RefusesBrokenAtlases) {
  // fragment is a piece of the expected message, so the wording around it can change. The 6 x 2
  // region would fit its 8 x 4 page unturned; at 90 degrees it is 2 x 6 and too high.
  const struct {
    const char* json;
    const char* fragment;
  } cases[] = {
      {"not json", "not valid JSON"},
      {R"({})", "\"pages\""},
      {R"({"pages": [{"name": "p", "width": 0, "height": 4}]})", "out of range"},
      {R"({"pages": [{"width": 4, "height": 4}]})", "\"name\""},
      {R"({"pages": [{"name": "p", "width": 4, "height": 4, "regions": [{"name": "a", "width": 5, "height": 1}]}]})",
       "does not fit"},
      {R"({"pages": [{"name": "p", "width": 8, "height": 4, "regions": [{"name": "a", "width": 6, "height": 2,
          "rotation": 90}]}]})",
       "does not fit"},
      {R"({"pages": [{"name": "p", "width": 4, "height": 4, "regions": [{"name": "a", "rotation": 45}]}]})",
       "rotation"},
      {R"({"pages": [{"name": "p", "width": 4, "height": 4, "regions": [{"name": "a"}, {"name": "a"}]}]})",
       "listed twice"},
      {R"({"pages": [{"name": "p", "width": 4, "height": 4, "regions": [{"name": "a", "x": -1}]}]})",
       "out of range"},
  };
  for (const auto& c : cases) {
    std::string error;
    EXPECT_EQ(Atlas::TryParse(c.json, &error), nullptr) << c.json;
    EXPECT_NE(error.find(c.fragment), std::string::npos) << c.json << " -> " << error;
  }
}

}  // namespace
