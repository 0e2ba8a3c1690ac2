// The deep-link receiver on the first scene's object: the links it takes, the ones it leaves, the
// launch link, a second copy, and the scripts' read of the kept value.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/Application.h"
#include "platform/engine/Instantiate.h"
#include "tests/services/PlatformServicesFixture.h"

namespace club::test {
namespace {

class DeepLinkTest : public PlatformServicesFixture {
 protected:
  void SetUp() override {
    PlatformServicesFixture::SetUp();
    AppConfig::AppLinkHost = "links.example.test";
  }
  OrvaneAppLinkObject* AddReceiver() {
    return engine::GameObject::Create("OrvaneAppLinkObject")->AddComponent<OrvaneAppLinkObject>();
  }
  // Raises the link as the engine's notice and lets it be delivered.
  void Open(const std::string& url) {
    ASSERT_TRUE(engine::Application::ActivateDeepLink(url));
    player.Tick(1);
  }
};

TEST_F(DeepLinkTest, WhichLinksSetTheKeptValue) {
  AddReceiver();
  struct Case {
    std::string url;
    std::string kept;  // after the link; "=" stands for "unchanged"
  };
  const std::vector<Case> cases = {
      {"https://links.example.test/a?_p=first", "first"},
      // On the host without the parameter: empty text replaces the earlier value.
      {"https://links.example.test/a?x=1", ""},
      {"https://links.example.test/a?_p=again", "again"},
      // Another host: unchanged.
      {"https://other.example.com/a?_p=other", "="},
      // The parameter named exactly "_p", not one whose name ends so.
      {"https://links.example.test/?a_p=1&_p=2", "2"},
      {"https://links.example.test/?_p=a%20b", "a b"},
      {"https://links.example.test/?_p=%E4%BD%A0%E5%A5%BD", "\xE4\xBD\xA0\xE5\xA5\xBD"},
      // A malformed escape stays as written; bytes that are no UTF-8 become U+FFFD.
      {"https://links.example.test/?_p=50%25%2G%", "50%%2G%"},
      {"https://links.example.test/?_p=%FFx", "\xEF\xBF\xBDx"},
      {"https://links.example.test/?_p=", ""},
      {"https://links.example.test/?_p=v#_p=fragment", "v"},
      // Links that only mention the host in their path, query, user part or a longer name: unchanged.
      {"https://evil.example.com/links.example.test?_p=path", "="},
      {"https://evil.example.com/?next=links.example.test&_p=query", "="},
      {"https://links.example.test@evil.example.com/?_p=user", "="},
      {"https://links.example.test.evil.example.com/?_p=suffix", "="},
      {"https://notlinks.example.test/?_p=glued", "="},
      // A subdomain of the host, another letter case and a port are the host.
      {"https://eu.links.example.test/?_p=sub", "sub"},
      {"HTTPS://LINKS.Example.Test:8443/x?_p=case", "case"},
      {"club://links.example.test?_p=scheme", "scheme"},
      // Malformed links change nothing.
      {"links.example.test?_p=bare", "="},
      {"https:///?_p=nohost", "="},
      {"", "="},
  };
  std::string kept = OrvaneAppLinkObject::CachedSingularDDLMessage;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.url);
    console.Clear();
    Open(c.url);
    if (c.kept != "=") kept = c.kept;
    EXPECT_EQ(OrvaneAppLinkObject::CachedSingularDDLMessage, kept);
    EXPECT_EQ(console.CountContaining(engine::LogType::Warning, "onDeepLinkActivated:" + c.url), 1u);
    // A link that is not taken is only logged.
    EXPECT_EQ(console.CountContaining("CachedSingularDDLMessage : "), c.kept == "=" ? 0u : 1u);
    EXPECT_EQ(console.CountContaining("_p: "), c.kept == "=" ? 0u : 1u);
    const bool malformed = c.url.find("://") == std::string::npos || c.url.starts_with("https:///");
    EXPECT_EQ(console.CountContaining(engine::LogType::Warning, "deep link ignored"), malformed ? 1u : 0u);
  }
}

TEST_F(DeepLinkTest, DeliveredInALaterFrame) {
  AddReceiver();
  ASSERT_TRUE(engine::Application::ActivateDeepLink("https://links.example.test/?_p=later"));
  EXPECT_EQ(OrvaneAppLinkObject::CachedSingularDDLMessage, "");
  player.Tick(1);
  EXPECT_EQ(OrvaneAppLinkObject::CachedSingularDDLMessage, "later");
}

TEST_F(DeepLinkTest, LaunchLinkAndSecondCopy) {
  Settings({{"LaunchURL", "https://links.example.test/start?_p=launch"}});
  OrvaneAppLinkObject* first = AddReceiver();
  EXPECT_EQ(OrvaneAppLinkObject::CachedSingularDDLMessage, "launch");  // at creation
  EXPECT_EQ(OrvaneAppLinkObject::Instance(), first);
  engine::Ref<engine::GameObject> copy(engine::GameObject::Create("OrvaneAppLinkObject"));
  copy->AddComponent<OrvaneAppLinkObject>();
  player.Tick(1);
  EXPECT_FALSE(copy);
  EXPECT_EQ(OrvaneAppLinkObject::Instance(), first);
  // A copy of the object itself goes the same way, and leaves the first one subscribed.
  engine::Ref<engine::GameObject> clone(engine::Instantiate(first->GetGameObject()));
  player.Tick(1);
  EXPECT_FALSE(clone);
  // The copy did not take the launch link again, and only the first one hears later links.
  EXPECT_EQ(console.CountContaining("onDeepLinkActivated:https://links.example.test/start"), 1u);
  Open("https://links.example.test/?_p=next");
  EXPECT_EQ(console.CountContaining("onDeepLinkActivated:https://links.example.test/?_p=next"), 1u);
  // Gone, it hears nothing.
  engine::DestroyImmediate(first->GetGameObject());
  Open("https://links.example.test/?_p=after");
  EXPECT_EQ(OrvaneAppLinkObject::CachedSingularDDLMessage, "next");
}

TEST_F(DeepLinkTest, SurvivesSceneChanges) {
  OrvaneAppLinkObject* receiver = AddReceiver();
  engine::SceneManager* scenes = engine::SceneManager::Current();
  scenes->RegisterSceneBuilder("Other", [](engine::Scene&) {});
  ASSERT_NE(scenes->LoadScene("Other", engine::LoadSceneMode::Single), nullptr);
  player.Tick(1);
  EXPECT_EQ(OrvaneAppLinkObject::Instance(), receiver);
  Open("https://links.example.test/?_p=kept");
  EXPECT_EQ(OrvaneAppLinkObject::CachedSingularDDLMessage, "kept");
}

TEST_F(DeepLinkTest, ScriptsReadTheKeptValue) {
  AddReceiver();
  Run("got = 'none' Lua2CsBridge.AddDeepLinkHandler(function(m) got = m end)");
  EXPECT_EQ(Result("got"), "none");  // nothing kept: not called
  Open("https://links.example.test/?_p=club%3A%2F%2Fjoin%2F7");
  Run("Lua2CsBridge.AddDeepLinkHandler(function(m) got = m end)");
  EXPECT_EQ(Result("got"), "club://join/7");  // at once
}

}  // namespace
}  // namespace club::test
