// Icons, web pictures, raw images, camera render textures, follow markers and the bubble text of a
// panel, driven from Lua through the real bindings; web pictures come from a loopback server.
#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "assets/web/LoadWebImageMgr.h"
#include "panels/PanelManager.h"
#include "platform/engine/Application.h"
#include "platform/engine/RectTransform.h"
#include "platform/engine/assets/Material.h"
#include "platform/engine/assets/PngCodec.h"
#include "platform/engine/assets/Texture2D.h"
#include "platform/engine/media/Camera.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/RawImage.h"
#include "platform/engine/ui/text/Text.h"
#include "tests/panels/KitPanelFixture.h"
#include "tests/support/LoopbackHttpServer.h"
#include "ui/widgets/AvatarRtManager.h"
#include "ui/text/TextBubbleAutoSize.h"
#include "ui/UIComponentTypes.h"
#include "ui/motion/UIFollowTarget.h"
#include "ui/widgets/UIIcon.h"
#include "ui/widgets/UIRawImage.h"

namespace club::test {
namespace {

using ClubFramework::LuaBehaviour;
using ClubFramework::PanelManager;

// Each picture is a single colour, so its side length alone tells the tests which address is on
// show. The folders are created first because an output stream does not create them.
void WritePng(const std::filesystem::path& path, int side) {
  std::filesystem::create_directories(path.parent_path());
  // Both factors are widened before the product, so it is computed in size_t: side 4 gives 16
  // pixels.
  const std::vector<engine::Color32> pixels(static_cast<std::size_t>(side) * static_cast<std::size_t>(side),
                                            engine::Color32{10, 200, 10, 255});
  const std::vector<std::uint8_t> png = engine::PngCodec::Encode(side, side, pixels, true);
  // The stream is a temporary: it is flushed and closed at the end of this statement, so the file
  // is complete before the server starts. Binary mode keeps the PNG bytes from newline
  // translation.
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
}

// The kit panel (panel id 0) whose behaviour lists: 0 a web icon, 1 a raw image, 2 a follow
// marker, 3 a bubble's text, 4 a plain image entry (no icon, no raw image). The server has
// "/a.png" (4 px), "/b.png" (8 px) and "/c.png" (6 px).
class WidgetPicturesLuaTest : public KitPanelFixture {
 protected:
  void SetUp() override {
    RegisterUIComponentTypes();
    KitPanelFixture::SetUp();
    engine::Application::SetPersistentDataPath(dataDir.Path() / "persistent");
    // The picture manager is one shared instance, so it is reset before the test as well as after
    // it; pictures asked for by an earlier test would spoil the request counts.
    LoadWebImageMgr::ResetForTests();
    WritePng(dataDir.Path() / "site/a.png", 4);
    WritePng(dataDir.Path() / "site/b.png", 8);
    WritePng(dataDir.Path() / "site/c.png", 6);
    // The folder "site" is the server's root, so the file site/a.png answers to the path "/a.png".
    server = std::make_unique<test_support::LoopbackHttpServer>(dataDir.Path() / "site");
    engine::GameObject::Create("Canvas")->AddComponent<engine::UI::Canvas>();
    kit = engine::GameObject::CreateTemplate("p_kitPanel");
    kit->AddComponent<engine::RectTransform>();
    OpenKit();
    LuaBehaviour* panel = PanelManager::GetLuaBehaviourByID(0);
    // A fatal failure here makes the test framework skip the test body, but TearDown still runs,
    // so what it touches has to be set up before this line.
    ASSERT_NE(panel, nullptr);
    engine::GameObject* root = panel->GetGameObject();

    engine::GameObject* iconObject = engine::GameObject::Create("icon", root);
    // The object stays off until the group and the url flag are set, so that activation finds the
    // icon fully configured.
    iconObject->SetActive(false);
    iconObject->AddComponent<engine::RectTransform>();
    iconRaw = iconObject->AddComponent<engine::UI::RawImage>();
    icon = iconObject->AddComponent<UIIcon>();
    icon->mGroup = UIIcon::WebTextureGroup;
    icon->m_isurl = true;
    iconObject->SetActive(true);
    engine::GameObject* rawObject = engine::GameObject::Create("raw", root);
    rawObject->AddComponent<engine::RectTransform>();
    rawImage = rawObject->AddComponent<engine::UI::RawImage>();
    raw = rawObject->AddComponent<UIRawImage>();
    engine::GameObject* markerObject = engine::GameObject::Create("marker", root);
    markerObject->AddComponent<engine::RectTransform>();
    marker = markerObject->AddComponent<UIFollowTarget>();
    engine::GameObject* bubbleObject = engine::GameObject::Create("bubble", root);
    bubble = bubbleObject->AddComponent<engine::RectTransform>();
    // Far smaller than the text needs, so that a later height above 160 can only come from the
    // automatic sizing.
    bubble->SetSizeDelta({10, 10});
    engine::GameObject* textObject = engine::GameObject::Create("Text", bubbleObject);
    textObject->AddComponent<engine::RectTransform>()->SetSizeDelta({400, 50});
    label = textObject->AddComponent<engine::UI::Text>();
    textObject->AddComponent<TextBubbleAutoSize>();
    // The order of this list is the entry number in the Lua calls: PM.SetGray(0, 1, true) means
    // panel 0, entry 1, the raw image. Inserting an entry in the middle shifts the numbers used by
    // the tests below.
    for (engine::Component* entry : std::initializer_list<engine::Component*>{
             icon, raw, marker, label, bubble}) {
      panel->AddBehaviour(entry);
    }
    Run("PM = ClubFramework.PanelManager");
  }
  // The picture manager goes first and the server last, since downloads run on worker threads and
  // may still be talking to the server when a test ends.
  void TearDown() override {
    LoadWebImageMgr::ReleaseSingle();
    LoadWebImageMgr::ResetForTests();
    KitPanelFixture::TearDown();
    server.reset();
  }

  // Frames until nothing is loading any more (the downloads run on worker threads).
  void Settle() {
    // One deadline covers all three addresses. Running out of time raises no failure here; the
    // loop just stops and the caller's expectations report the missing picture.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    LoadWebImageMgr* pictures = LoadWebImageMgr::Instance();
    for (const std::string path : {"/a.png", "/b.png", "/c.png"}) {
      while (pictures->IsLoading(server->Url(path)) && std::chrono::steady_clock::now() < deadline) {
        // The tick moves the engine on by 1/64 s of game time, while the sleep gives the worker
        // threads real time to finish.
        player.Tick(1, 1.0 / 64);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
      }
    }
    player.Tick(2, 1.0 / 64);
  }
  // The address is pasted between single quotes in Lua source, so a path must hold no quote or
  // backslash.
  void SetWeb(const std::string& path) { Run("PM.SetWebTexture(0, 0, '" + server->Url(path) + "')"); }
  // Zero stands for no texture and cannot be mistaken for a picture, whose sides are 4, 8 or 6.
  int ShownSide() const {
    const engine::Texture* texture = iconRaw->GetTexture();
    return texture != nullptr ? texture->GetWidth() : 0;
  }

  // The fixture owns only the server; the pointers below belong to engine objects and are filled
  // by SetUp.
  std::unique_ptr<test_support::LoopbackHttpServer> server;
  engine::UI::RawImage* iconRaw = nullptr;
  UIIcon* icon = nullptr;
  engine::UI::RawImage* rawImage = nullptr;
  UIRawImage* raw = nullptr;
  UIFollowTarget* marker = nullptr;
  engine::RectTransform* bubble = nullptr;
  engine::UI::Text* label = nullptr;
};

TEST_F(WidgetPicturesLuaTest, WebPicturesAreAskedForOnceAndOnlyTheLastAddressShows) {
  SetWeb("/a.png");
  SetWeb("/a.png");  // while its picture is on its way
  Settle();
  SetWeb("/a.png");  // while it shows
  Settle();
  // Three calls, one request: the second call found the load under way and the third found the
  // picture already on show.
  EXPECT_EQ(server->Requests("/a.png"), 1);
  EXPECT_EQ(ShownSide(), 4);
  EXPECT_EQ(iconRaw->GetColor().a, 255.0f);

  // A, then B before A's picture is there: B shows.
  SetWeb("/c.png");
  // There is no Settle between the two calls, so "/c.png" is still wanted when "/b.png" replaces
  // it. Side 8, not 6, proves that the dropped address does not show.
  SetWeb("/b.png");
  Settle();
  EXPECT_EQ(ShownSide(), 8);
  EXPECT_EQ(icon->GetWebUrl(), server->Url("/b.png"));

  // Cleared, the same address shows its picture again; another address loads.
  Run("PM.ClearWebTexture(0, 0)");
  // Checked without a tick: clearing takes the texture off at once.
  EXPECT_EQ(iconRaw->GetTexture(), nullptr);
  // The icon may not treat this as the address it already shows, although it is the last one it
  // was given.
  SetWeb("/b.png");
  Settle();
  EXPECT_EQ(ShownSide(), 8) << "a cleared picture comes back";
  SetWeb("/a.png");
  Settle();
  EXPECT_EQ(ShownSide(), 4);
  // Empty addresses and entries without an icon do nothing.
  EXPECT_EQ(ErrorOf("PM.SetWebTexture(0, 0, '') PM.SetWebTexture(0, 4, 'http://x/') PM.SetWebTexture(7, 0, 'x')"),
            "");
  // Entry 4 is the bubble's rectangle and the fixture opens no panel 7; the 4 px picture is still
  // the one from before.
  EXPECT_EQ(ShownSide(), 4);
}

TEST_F(WidgetPicturesLuaTest, RawImagesGreyOnFreshCopiesAndShowCameraTextures) {
  Run("PM.SetGray(0, 1, true)");
  engine::Material* grey = raw->GetOwnMaterial();
  ASSERT_NE(grey, nullptr);
  // The scale runs from grey to colour: 0 is fully grey and 1, checked after SetGray false, is the
  // plain picture.
  EXPECT_FLOAT_EQ(grey->GetFloat("_Lerp"), 0);
  // This reference turns false once its material is destroyed, which a plain pointer could not
  // tell.
  engine::Ref<engine::Material> first(grey);
  Run("PM.SetGray(0, 1, false)");
  ASSERT_NE(raw->GetOwnMaterial(), nullptr);
  EXPECT_NE(raw->GetOwnMaterial(), grey);
  EXPECT_FALSE(first) << "the earlier copy is gone";
  EXPECT_FLOAT_EQ(raw->GetOwnMaterial()->GetFloat("_Lerp"), 1);
  Run("PM.SetGrayValu(0, 1, 0.25) PM.SetGrayColor(0, 1, 1, 0, 0, 1)");
  // SetGrayColor ran after SetGrayValu and left the amount at 0.25.
  EXPECT_FLOAT_EQ(raw->GetOwnMaterial()->GetFloat("_Lerp"), 0.25f);

  // A camera object without its render target changes nothing; with one its texture shows.
  engine::GameObject* plain = engine::GameObject::Create("plainCam");
  plain->AddComponent<engine::Camera>();
  // Three ways to find nothing: a camera without an AvatarRtManager, a name no object has, and
  // entry 0, which is an icon and not a UIRawImage.
  EXPECT_EQ(ErrorOf("PM.SetRT(0, 1, 'plainCam') PM.SetMatRT(0, 1, 'nobody') PM.SetRT(0, 0, 'plainCam')"), "");
  EXPECT_EQ(rawImage->GetTexture(), nullptr);
  engine::GameObject* avatar = engine::GameObject::Create("avatarCam");
  avatar->AddComponent<engine::Camera>();
  auto* target = avatar->AddComponent<AvatarRtManager>();
  Run("PM.SetMatRT(0, 1, 'avatarCam')");
  // Asserted first, because two null pointers would also compare equal on the next line.
  ASSERT_NE(target->m_rendertexture.Get(), nullptr);
  EXPECT_EQ(rawImage->GetTexture(), target->m_rendertexture.Get());
  Run("PM.ClearTexrueRef(0, 1)");
  EXPECT_EQ(rawImage->GetTexture(), nullptr);
  Run("PM.SetRT(0, 1, 'avatarCam')");
  EXPECT_EQ(rawImage->GetTexture(), target->m_rendertexture.Get());
  // No texture name, no raw image: nothing, and the callback never runs.
  Run("PM.SetTexture(0, 1, '', function() shown = true end) PM.SetTexture(0, 0, 'hall', function() shown = true end)");
  // The Lua global was never assigned, so it reads as nil: neither the empty name nor the icon
  // entry got as far as the callback.
  EXPECT_EQ(Result("shown"), "nil");
  struct Case {
    const char* call;
    const char* error;
  };
  // The expected text is searched for inside the error, so a position that Lua puts in front does
  // not matter. SetGrayColor fails here with three channels where the call further up passes four.
  for (const Case& c : {
           Case{"PM.SetTextureMaterial(0, 0, 0, 1, 'm')",
                "invalid arguments to method: ClubFramework.PanelManager.SetTextureMaterial"},
           Case{"PM.SetGray(0, 1, nil)", "boolean expected, got nil"},
           Case{"PM.SetGrayColor(0, 1, 1, 0, 0)", "invalid arguments to method: ClubFramework.PanelManager.SetGrayColor"},
           Case{"PM.SetRT(0, 1)", "invalid arguments to method: ClubFramework.PanelManager.SetRT"},
       }) {
    EXPECT_NE(ErrorOf(c.call).find(c.error), std::string::npos) << c.call << ": " << ErrorOf(c.call);
  }
}

TEST_F(WidgetPicturesLuaTest, BubbleTextsFollowMarkersAndIconsByName) {
  // Two layers of escaping: C++ turns four backslashes into two and Lua turns two into one, so the
  // method receives a backslash followed by n, not a line break. It makes the break itself and
  // leaves backslash q as it is.
  Run("PM.SetTextValueAutoSize(0, 3, 'one\\\\ntwo \\\\q')");
  EXPECT_EQ(label->GetText(), "one\ntwo \\q") << "only the line breaks are read";
  EXPECT_GT(bubble->GetSizeDelta().y, 160.0f) << "the bubble fits the text";
  EXPECT_EQ(ErrorOf("PM.SetTextValueAutoSize(0, 3, nil)"),
            "PanelManager.SetTextValueAutoSize: the text is null");
  // Entry 4 is a rectangle without a text entry of its own, and the four-argument form addresses a
  // child behaviour; both end quietly, unlike the null text above.
  EXPECT_EQ(ErrorOf("PM.SetTextValueAutoSize(0, 4, 'x') PM.SetTextValueAutoSize(0, 0, 1, 'x')"), "");

  engine::GameObject* hero = engine::GameObject::Create("hero");
  // The target is set directly in C++, so that the Lua call below has something it could wrongly
  // change.
  marker->SetTarget(hero->GetTransform(), {0, 2, 0}, bubble, nullptr, nullptr);
  Run("PM.SetHpBarFollowItem(0, 2, 5)");
  nlohmann::json fields;
  marker->DumpFields(fields);
  EXPECT_EQ(fields["target"], "hero") << "the item number changes nothing";
  Run("PM.ClearFollowItem(0, 2)");
  // Emptied so that the value read below comes from the second dump and not from the first.
  fields = nlohmann::json::object();
  marker->DumpFields(fields);
  EXPECT_TRUE(fields["target"].is_null());
  // Each call meets an entry it has no use for: a raw image, a number past the list, an empty icon
  // name, and a raw image again.
  EXPECT_EQ(ErrorOf("PM.ClearFollowItem(0, 1) PM.SetHpBarFollowItem(0, 9, 1) PM.SetIcon(0, 0, '') PM.SetGrey(0, 1, true)"),
            "");
  Run("PM.SetGrey(0, 0, true)");
  // SetGrey is the call for icons, while SetGray in the test above works on raw images; the two
  // are not interchangeable.
  EXPECT_NE(iconRaw->GetMaterial(), nullptr);
}

}  // namespace
}  // namespace club::test
