// The recycling lists and the map scroll view in stored templates, and their copies.
#include <memory>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/engine/Instantiate.h"
#include "platform/engine/TypeRegistry.h"
#include "platform/engine/assets/AssetReference.h"
#include "platform/engine/assets/TemplateCodec.h"
#include "tests/ui/UiComponentsFixture.h"
#include "ui/lists/UIWarpContent.h"
#include "ui/lists/UIWarpLoopContent.h"
#include "ui/lists/UIWarpMultiContent.h"
#include "ui/lists/WorldmapsScroll.h"

namespace {

using engine::GameObject;
using nlohmann::json;

using ui_components_test::NoAssets;

// Checks that scroll components survive the way from stored JSON to a live copy. One template
// holding several of them is decoded into a tree, the tree is instantiated, and only the copy is
// examined. Field values must arrive under their stored names, and references must lead to objects
// inside the copy instead of the decoded source. The type names have to be registered first,
// because the decoder finds components by them.
class ScrollListFieldsTest : public ui_components_test::UiComponentsTest {};

TEST_F(ScrollListFieldsTest, FieldsAreReadUnderTheirNamesAndCopiesPointIntoTheirOwnTree) {
  const engine::TypeRegistry& types = engine::TypeRegistry::Instance();
  for (const char* name : {"UIWarpContent", "UIWarpContentItem", "UIWarpLoopContent", "UIWarpLoopContentItem",
                           "UIWarpMultiContent", "UIWarpMultiContentItem", "OrvaneScrollViewHasJunpScript",
                           "OrvaneUIDragerScript", "WorldmapsScroll", "EntityHeadPosProvider"}) {
    EXPECT_NE(types.FindByFullName(name), nullptr) << name;
  }
  // A reference names an object by its path from the root and a component on it. An empty path, as
  // used for the scroll view below, means the root itself.
  const json content = {{"object", "Content"}, {"component", "engine.RectTransform"}};
  const json item = {{"object", "Content/Item"}, {"component", "engine.RectTransform"}};
  const json big = {{"object", "Content/Big"}, {"component", "engine.RectTransform"}};
  const json rect = {{"type", "engine.RectTransform"}, {"fields", json::object()}};
  // All components sit on the root object. Some fields are left out on purpose, such as the grid's
  // cell height, to see the default survive. The map's "content" and "Content" differ only in case
  // and must reach two different fields.
  const json components = {
      rect,
      {{"type", "engine.UI.ScrollRect"}, {"fields", {{"content", content}}}},
      {{"type", "UIWarpContent"},
       {"fields",
        {{"arrangement", 1},
         {"maxPerLine", 4},
         {"cellWidth", 150},
         {"cellHeightSpace", 6},
         {"viewCount", 7},
         {"scrollRect", {{"object", ""}, {"component", "engine.UI.ScrollRect"}}},
         {"content", content},
         {"goItemPrefab", {{"object", "Content/Item"}}}}}},
      {{"type", "UIWarpLoopContent"},
       {"fields", {{"isEndless", true}, {"defaultCellSpace", 12}, {"moveDuration", 0.25}, {"content", content},
                   {"itemTemplate", item}}}},
      {{"type", "UIWarpMultiContent"},
       {"fields", {{"cellSpace", 10}, {"HideScrollBarStatic", true}, {"content", content},
                   {"itemTemplates", {item, nullptr, big}}}}},
      {{"type", "WorldmapsScroll"},
       {"fields", {{"movementType", 2}, {"content", content}, {"Content", content}, {"InnerContent", big}}}}};
  // A braced list becomes a JSON object when every element is a pair that starts with a string,
  // and an array otherwise. Here that gives an array of two objects.
  const json leaves = {{{"name", "Item"}, {"components", {rect}}}, {{"name", "Big"}, {"components", {rect}}}};
  const json children = {{{"name", "Content"}, {"components", {rect}}, {"children", leaves}}};
  const json stored = {{"kind", "template"},
                       {"root", {{"name", "List"}, {"components", components}, {"children", children}}}};
  // The references in this template all point into its own tree, so decoding needs no outside
  // asset.
  NoAssets assets;
  std::string error;
  // A failed decode gives null and puts the reason into the error text, which the assertion then
  // prints.
  std::shared_ptr<GameObject> tree = engine::TemplateCodec::Decode(stored, assets, &error);
  ASSERT_NE(tree, nullptr) << error;
  // The source tree stays alive beside the copy, so a reference that was not redirected would
  // still be valid and only the comparisons below would notice it.
  GameObject* copy = engine::Instantiate(tree.get());
  engine::Transform* copiedContent = copy->GetTransform()->Find("Content");
  ASSERT_NE(copiedContent, nullptr);

  auto* grid = copy->GetComponent<club::UIWarpContent>();
  // The assertions on pointers stop the test here, since the lines after them would follow a null.
  ASSERT_NE(grid, nullptr);
  // Stored as the number 1.
  EXPECT_EQ(grid->arrangement, club::UIWarpContent::Arrangement::Vertical);
  EXPECT_EQ(grid->maxPerLine, 4);
  EXPECT_FLOAT_EQ(grid->cellWidth, 150);
  EXPECT_FLOAT_EQ(grid->cellHeight, 200) << "left alone: the default";
  EXPECT_FLOAT_EQ(grid->cellHeightSpace, 6);
  EXPECT_EQ(grid->viewCount, 7);
  EXPECT_EQ(grid->content.Get(), copiedContent);
  // The empty path leads to the scroll view on the copy's root, not to the one on the source.
  EXPECT_EQ(grid->scrollRect.Get(), copy->GetComponent<engine::UI::ScrollRect>());
  ASSERT_NE(grid->goItemPrefab.Get(), nullptr);
  // This reference was stored without a component, so it holds the object itself and its parent is
  // read through the transform.
  EXPECT_EQ(grid->goItemPrefab->GetTransform()->GetParent(), copiedContent);
  EXPECT_FALSE(grid->goItemPrefab->ActiveSelf()) << "the template is hidden when the list is made";

  auto* loop = copy->GetComponent<club::UIWarpLoopContent>();
  ASSERT_NE(loop, nullptr);
  EXPECT_TRUE(loop->isEndless);
  EXPECT_FLOAT_EQ(loop->defaultCellSpace, 12);
  EXPECT_FLOAT_EQ(loop->moveDuration, 0.25f);
  // Found by name inside the copy, so a pointer to the source's item of the same name would not
  // match.
  EXPECT_EQ(loop->itemTemplate.Get(), copiedContent->Find("Item"));

  auto* multi = copy->GetComponent<club::UIWarpMultiContent>();
  ASSERT_NE(multi, nullptr);
  EXPECT_TRUE(multi->HideScrollBarStatic);
  // The null in the middle keeps its slot. Were it dropped, the big template would move from index
  // 2 to 1 and items picked by index would get the wrong one.
  ASSERT_EQ(multi->itemTemplates.size(), 3u);
  EXPECT_EQ(multi->itemTemplates[0].Get(), copiedContent->Find("Item"));
  EXPECT_EQ(multi->itemTemplates[1].Get(), nullptr);
  EXPECT_EQ(multi->itemTemplates[2].Get(), copiedContent->Find("Big"));

  auto* map = copy->GetComponent<club::WorldmapsScroll>();
  ASSERT_NE(map, nullptr);
  // The movement type belongs to the base scroll view and was stored as 2, so inherited fields are
  // read along with the component's own.
  EXPECT_EQ(map->GetMovementType(), engine::UI::ScrollRect::MovementType::Clamped) << "the scroll view's own field";
  EXPECT_EQ(map->GetContent(), copiedContent);
  EXPECT_EQ(map->Content.Get(), copiedContent);
  // The inner content is the "Big" child here, which tells it apart from the two content fields
  // above.
  EXPECT_EQ(map->InnerContent.Get(), copiedContent->Find("Big"));
}

}  // namespace
