// Text label and image operations of the panel manager on widget addresses.
#include <any>
#include <cmath>
#include <functional>

#include "assets/loaders/AssetLoader.h"
#include "assets/loaders/UIResourceManager.h"
#include "panels/ControlLuaBehaviour.h"
#include "platform/engine/assets/AssetStore.h"
#include "platform/engine/assets/Material.h"
#include "platform/engine/assets/Shader.h"
#include "platform/engine/assets/Sprite.h"
#include "platform/engine/assets/Texture2D.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/Shadow.h"
#include "tests/panels/PanelFixture.h"

namespace club::test {
namespace {

using ClubFramework::LuaBehaviour;
using ClubFramework::PanelManager;
using ClubFramework::WidgetAddress;
using TessorEngine::ClientEvents::ClientEventManager;

// A sprite on a texture of the given name (atlas pages are named "...-<atlas>" by their fifth field).
engine::Sprite* MakeSprite(const std::string& spriteName, const std::string& textureName, float side = 8) {
  // The sprite covers its whole texture, so its native size equals the side given: 8 by default,
  // 32 for the "big" sprite used in the resize test.
  engine::Texture2D* texture = engine::Texture2D::New(static_cast<int>(side), static_cast<int>(side));
  texture->SetName(textureName);
  engine::Sprite* sprite = engine::Sprite::New(texture, {0, 0, side, side});
  sprite->SetName(spriteName);
  return sprite;
}

// One captured request. Holding on to the callback lets a test decide when a load ends, in which
// order, and with which result.
struct SpriteLoad {
  std::string texture;
  std::string sprite;
  std::function<void(engine::Sprite*)> done;
};

// The shop panel with a label "label" (an outline and two shadows on it) and an image "icon"
// showing the sprite "star" of the atlas page "atlaspage-0-8x8-RGBA32-common".
class WidgetTextImageTest : public PanelFixture {
 protected:
  void SetUp() override {
    PanelFixture::SetUp();
    AddPanel(PanelRecord("p_shopPanel", 1, 1));
    // The children are built on the template before Open, so the pointers in this method belong to
    // the template. Tests must reach the opened panel's own widgets through Label() and Icon().
    engine::GameObject* root = templates["p_shopPanel"].get();
    engine::GameObject* label = engine::GameObject::Create("label", root);
    label->AddComponent<engine::RectTransform>();
    label->AddComponent<engine::UI::Text>()->SetText("Gold");
    // Outline derives from Shadow, so a search for shadows on this label also finds the outline.
    label->AddComponent<engine::UI::Outline>();
    label->AddComponent<engine::UI::Shadow>();
    label->AddComponent<engine::UI::Shadow>();
    engine::GameObject* icon = engine::GameObject::Create("icon", root);
    icon->AddComponent<engine::RectTransform>()->SetSizeDelta({50, 50});
    icon->AddComponent<engine::UI::Image>()->SetSprite(MakeSprite("star", kPage));
    panel = Open("p_shop");
    // The numbers returned here are the widget part of the addresses that the tests pass to the
    // panel manager.
    text = PanelManager::GetPanelComponent(panel, "Text", "label");
    image = PanelManager::GetPanelComponent(panel, "Image", "icon");
    // Requests are only recorded, so no sprite arrives until a test calls done. The loader is
    // static and captures this fixture, and SetUp installs it anew for every test.
    PanelManager::spriteLoader = [this](const std::string& texture, const std::string& sprite,
                                        std::function<void(engine::Sprite*)> done, engine::UI::Image*) {
      loads.push_back({texture, sprite, std::move(done)});
    };
  }
  // Looked up on each call and not kept, so a test sees what the panel holds at that moment.
  engine::UI::Text* Label() const { return PanelManager::GetBehaviour<engine::UI::Text>(panel, text); }
  engine::UI::Image* Icon() const { return PanelManager::GetBehaviour<engine::UI::Image>(panel, image); }
  // The word "none" cannot be confused with a sprite name used in these tests.
  std::string Shown() const { return Icon()->GetSprite() != nullptr ? Icon()->GetSprite()->GetName() : "none"; }

  static constexpr const char* kPage = "atlaspage-0-8x8-RGBA32-common";
  int panel = -1;
  int text = -1;
  int image = -1;
  std::vector<SpriteLoad> loads;
};

TEST_F(WidgetTextImageTest, LabelColoursLengthsAndWidths) {
  // Groups with a negative channel are left alone; shadows that are outlines keep their colour.
  const engine::Color before = Label()->GetColor();
  // The twelve numbers are three groups of four channels: text, outline, shadow. Here the text
  // group starts with -1 and is skipped, the outline turns green and the shadows blue.
  PanelManager::SetTextColor({panel, text}, -1, 0, 0, 1, 0, 1, 0, 1, 0, 0, 1, 1);
  engine::GameObject* label = Label()->GetGameObject();
  EXPECT_EQ(Label()->GetColor(), before);
  EXPECT_EQ(label->GetComponent<engine::UI::Outline>()->GetEffectColor(), (engine::Color{0, 1, 0, 1}));
  for (engine::UI::Shadow* shadow : label->GetComponents<engine::UI::Shadow>()) {
    // Without this filter the outline would be compared with blue, although its own group has just
    // made it green.
    if (dynamic_cast<engine::UI::Outline*>(shadow) == nullptr) {
      EXPECT_EQ(shadow->GetEffectColor(), (engine::Color{0, 0, 1, 1}));
    }
  }
  // Now the text group is valid and the outline group negative: the label turns red and the
  // outline keeps the green of the first call.
  PanelManager::SetTextColor({panel, text}, 1, 0, 0, 1, -1, -1, -1, -1, 0.5f, 0.5f, 0.5f, -1);
  EXPECT_EQ(Label()->GetColor(), (engine::Color{1, 0, 0, 1}));
  EXPECT_EQ(label->GetComponent<engine::UI::Outline>()->GetEffectColor(), (engine::Color{0, 1, 0, 1}));

  Label()->SetText("a\xF0\x9F\x98\x80");  // "a" and one character outside the basic plane
  // The length counts UTF-16 units: one for "a" and two for the surrogate pair make 3. Counting
  // characters would give 2 and counting UTF-8 bytes 5.
  EXPECT_EQ(PanelManager::GetTextLength({panel, text}), 3);
  EXPECT_GT(PanelManager::GetTextPreferredWidth({panel, text}), 0.0f);
  // Anchors are numbered row by row, three to a row, so 8 is row 2, column 2: lower right.
  PanelManager::SetTextAlignment({panel, text}, 8);
  EXPECT_EQ(Label()->GetAlignment(), engine::UI::TextAnchor::LowerRight);
  // An image is no label: defaults.
  EXPECT_EQ(PanelManager::GetTextLength({panel, image}), 0);
  EXPECT_EQ(PanelManager::GetTextPreferredWidth({panel, image}), 0.0f);
  // The three-part address puts a child behaviour, here number 0, between the panel and the
  // widget.
  EXPECT_EQ(PanelManager::GetTextValue({panel, 0, image}), "");
}

TEST_F(WidgetTextImageTest, TheNewestSpriteRequestWinsWhateverOrderTheLoadsEnd) {
  PanelManager::SetImageValue({panel, image}, "a");
  PanelManager::SetImageValue({panel, image}, "b");
  ASSERT_EQ(loads.size(), 2u);
  // The caller names only a sprite; the texture is taken from the sprite the image shows at the
  // time of the request.
  EXPECT_EQ(loads[0].texture, kPage);
  EXPECT_FALSE(Icon()->IsEnabled()) << "off while another sprite loads";
  // The newer request is answered first, so the older answer arrives when the image has already
  // settled on "b".
  loads[1].done(MakeSprite("b", kPage));
  EXPECT_EQ(Shown(), "b");
  EXPECT_TRUE(Icon()->IsEnabled());
  // This late result has to be dropped: applying each load as it ends would turn the image back to
  // "a".
  loads[0].done(MakeSprite("a", kPage));  // the older load ends last
  EXPECT_EQ(Shown(), "b");
}

TEST_F(WidgetTextImageTest, SpriteLoadVisibilityFailuresAndResizing) {
  // The sprite it already shows: visible all the while.
  PanelManager::SetImageValue({panel, image}, "star");
  EXPECT_TRUE(Icon()->IsEnabled());
  // A failed load switches the image on again and keeps the sprite.
  PanelManager::SetImageValue({panel, image}, "moon");
  EXPECT_FALSE(Icon()->IsEnabled());
  // A null sprite is how a loader reports failure. The image was switched off for the load, so it
  // would stay invisible if the callback did nothing in that case.
  loads.back().done(nullptr);
  EXPECT_TRUE(Icon()->IsEnabled());
  EXPECT_EQ(Shown(), "star");
  // A superseded resize still takes the native size of the sprite shown.
  PanelManager::SetImageValueAndResize({panel, image}, "big");
  PanelManager::SetImageValue({panel, image}, "other");
  // The last entry is "other", still under way, so the one before it is "big", the request that
  // was overtaken.
  loads[loads.size() - 2].done(MakeSprite("big", kPage, 32));
  EXPECT_EQ(Shown(), "star");
  auto* rect = dynamic_cast<engine::RectTransform*>(Icon()->GetTransform());
  // SetUp made the rectangle 50 by 50. It now has the 8 by 8 of "star", not the 32 by 32 of the
  // sprite that was dropped.
  EXPECT_EQ(rect->GetSizeDelta(), (engine::Vector2{8, 8}));
  // Nothing to load: an empty name, a label, an image without a sprite.
  const std::size_t before = loads.size();
  PanelManager::SetImageValue({panel, image}, "");
  PanelManager::SetImageValue({panel, text}, "x");
  // Done after the other two checks, because an image without a sprite has no texture from which a
  // request could take its atlas.
  Icon()->SetSprite(nullptr);
  PanelManager::SetImageValue({panel, image}, "x");
  // Compared with the earlier count, since the list still holds the requests made above.
  EXPECT_EQ(loads.size(), before);
}

TEST_F(WidgetTextImageTest, ALoadEndingAfterThePanelIsGoneChangesNothing) {
  PanelManager::SetImageValueAndResize({panel, image}, "moon");
  ASSERT_EQ(loads.size(), 1u);
  manager->DestroyPanel("p_shopPanel");
  // The frame lets the destruction finish before the callback runs.
  player.Tick();
  // The callback outlives the panel it was made for, so it must cope with an image that is gone;
  // the resize variant has a rectangle to reach as well.
  loads[0].done(MakeSprite("moon", kPage));
  EXPECT_EQ(console.Count(engine::LogType::Exception), 0u);
  EXPECT_EQ(PanelManager::GetLuaBehaviourByID(panel), nullptr);
}

TEST_F(WidgetTextImageTest, PackedColoursAtlasNamesAndImageSettings) {
  // The packed order is red, green, blue, alpha from the highest byte down: FF, 00, 00, 80 gives
  // 1, 0, 0 and 128/255.
  PanelManager::SetImageColor({panel, image}, std::uint64_t{0xFF000080});
  EXPECT_EQ(Icon()->GetColor(), (engine::Color{1, 0, 0, 128.0f / 255.0f}));
  // The low 32 bits are 00FF00FF, opaque green; the extra 1 above them must not leak into a
  // channel.
  PanelManager::SetImageColor({panel, image}, std::uint64_t{0x1'00FF00FF});  // bits above 32 ignored
  EXPECT_EQ(Icon()->GetColor(), (engine::Color{0, 1, 0, 1}));
  PanelManager::SetImageAlpha({panel, image}, 0.5f);
  EXPECT_EQ(Icon()->GetColor(), (engine::Color{255, 255, 255, 0.5f}));

  struct Case {
    const char* texture;
    const char* atlas;
  };
  // With three fields the middle one is the atlas, and a name without a dash is returned whole,
  // down to the empty name.
  for (const Case& c : {Case{"a-mid-c", "mid"}, Case{"plain", "plain"}, Case{"", ""}}) {
    Icon()->SetSprite(MakeSprite("s", c.texture));
    EXPECT_EQ(PanelManager::GetImageAtlas({panel, image}), c.atlas) << c.texture;
  }
  EXPECT_EQ(PanelManager::GetImageAtlas({panel, text}), "");

  PanelManager::SetImageFillAmount({panel, image}, 0.25f);
  PanelManager::SetImageRaycastTarget({panel, image}, false);
  PanelManager::SetImageAlphaHitTestMinimumThreshold({panel, image}, 0.3f);
  PanelManager::SetImageEnable({panel, image}, false);
  EXPECT_EQ(Icon()->GetFillAmount(), 0.25f);
  EXPECT_FALSE(Icon()->GetRaycastTarget());
  EXPECT_EQ(Icon()->GetAlphaHitTestMinimumThreshold(), 0.3f);
  EXPECT_FALSE(Icon()->IsEnabled());
  // SetImageEnable switches the image component only; the object itself stays active.
  EXPECT_TRUE(Icon()->GetGameObject()->ActiveSelf());
  // Without a sprite there is no reference to drop.
  Icon()->SetSprite(nullptr);
  PanelManager::ClearImageRef({panel, image});
  PanelManager::ClearImageRef(Panel("p_shopPanel"), image);
  // The overload that takes a behaviour accepts null, just as it accepts an image without a
  // sprite.
  PanelManager::ClearImageRef(nullptr, image);
  EXPECT_EQ(Icon()->GetSprite(), nullptr);
}

TEST_F(WidgetTextImageTest, GreyImagesTellTheGuideOnceAndOwnOneMaterial) {
  // No grey shader: nothing changes and the guide hears nothing.
  PanelManager::GameEventID_Task_GuideImageGrayChange = 9407;
  std::vector<std::pair<std::string, bool>> notices;
  ClientEventManager::Instance()->AddListener(
      9407, ClientEventManager::EventDelegate([&notices](TessorEngine::ClientEvents::ClientEvent& event) {
        // The event carries the widget path first and the grey flag second. The casts demand
        // exactly a std::string and a bool; another type would throw.
        notices.emplace_back(std::any_cast<std::string>((*event.GetParams())[0]),
                             std::any_cast<bool>((*event.GetParams())[1]));
      }));
  manager->RegisterImageGrayNotice("p_shopPanel/icon");
  // A bare widget name matches nothing: only the path that starts with the panel's name brings a
  // notice, as the single entry further down shows.
  manager->RegisterImageGrayNotice("icon");
  PanelManager::SetImageGray({panel, image}, true);
  EXPECT_EQ(Icon()->GetMaterialOverride(), nullptr);
  // A listener is told about a change that happened, so a request that finds no shader must stay
  // silent.
  EXPECT_TRUE(notices.empty());

  auto shader = std::make_shared<engine::Shader>(PanelManager::kGrayShaderName, std::vector<engine::ShaderProperty>{});
  // From here on the shader can be found by its name, and the same call as before now succeeds.
  engine::AssetStore::Instance().Adopt(shader);
  PanelManager::SetImageGray({panel, image}, true);
  // The reference becomes null when the material is destroyed, which is how the test sees that
  // replaced materials do not pile up.
  engine::Ref<engine::Material> first = Icon()->GetMaterialOverride();
  ASSERT_NE(first.Get(), nullptr);
  EXPECT_EQ(first->GetShader(), shader.get());
  EXPECT_EQ(notices, (std::vector<std::pair<std::string, bool>>{{"p_shopPanel/icon", true}}));

  // Each new private material replaces the last one, which goes.
  PanelManager::SetImageGray({panel, image}, true);
  // The name given plays no part: the new material is a copy of the one in use, hence the same
  // shader below.
  PanelManager::SetMaterial({panel, image}, "ignored");
  engine::Ref<engine::Material> copy = Icon()->GetMaterialOverride();
  // Destruction takes effect with the frame, so the old material is looked for only after a tick.
  player.Tick();
  EXPECT_EQ(first.Get(), nullptr);
  ASSERT_NE(copy.Get(), nullptr);
  EXPECT_EQ(copy->GetShader(), shader.get()) << "a copy of what it drew with";
  // Written to the image's private copy, so the value is read back from that very material.
  PanelManager::SetMaterialAttributeValueByName({panel, image}, "_Lerp", 0.5f);
  EXPECT_EQ(copy->GetFloat("_Lerp"), 0.5f);
  PanelManager::SetImageGray({panel, image}, false);
  player.Tick();
  // Going back to colour removes the override altogether and does not leave a neutral material
  // behind.
  EXPECT_EQ(Icon()->GetMaterialOverride(), nullptr);
  EXPECT_EQ(copy.Get(), nullptr);
  EXPECT_EQ(notices.back(), (std::pair<std::string, bool>{"p_shopPanel/icon", false}));
  // The asset store is shared between tests, and the first half of this one depends on finding no
  // grey shader.
  engine::Destroy(shader.get());
}

}  // namespace
}  // namespace club::test

namespace club::test {
namespace {

// Through the UI resource facade: a texture name with fewer than five "-" fields names no atlas.
TEST_F(WidgetTextImageTest, AnAtlasThatCannotLoadIsLoggedAndTheImageComesBack) {
  // An empty loader sends the request through the real resource manager in place of the recorder
  // from SetUp.
  PanelManager::spriteLoader = {};
  club::AssetLoader::ResetForTests();
  club::UIResourceManager::ResetForTests();
  // Three fields only, so there is no fifth one to name an atlas and the load is bound to fail.
  Icon()->SetSprite(MakeSprite("star", "page-0-8x8"));
  PanelManager::SetImageValue({panel, image}, "moon");
  EXPECT_FALSE(Icon()->IsEnabled());
  // The failure may take some frames to come back. The limit of twenty keeps a lost callback from
  // hanging the test; the next line then fails.
  for (int i = 0; i < 20 && !Icon()->IsEnabled(); ++i) player.Tick();
  EXPECT_TRUE(Icon()->IsEnabled());
  // The failed load leaves the earlier sprite in place, and the log names the sprite that was
  // asked for.
  EXPECT_EQ(Shown(), "star");
  EXPECT_TRUE(console.Contains("load sprite failed.,moon"));
}

}  // namespace
}  // namespace club::test
