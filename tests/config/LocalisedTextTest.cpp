// The localised text component over the configuration manager and the language switch.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <stdexcept>

#include "config/GameConfigManager.h"
#include "config/LanguageManager.h"
#include "config/LocalisedComponentTypes.h"
#include "config/OrvaneLocalLangText.h"
#include "config/records/RecordCodec.h"
#include "config/records/Records.pb.h"
#include "core/events/ClientEventManager.h"
#include "core/app/PlatformTypes.h"
#include "platform/engine/Instantiate.h"
#include "platform/engine/assets/AssetReference.h"
#include "platform/engine/assets/TemplateCodec.h"
#include "platform/engine/ui/text/Text.h"
#include "tests/config/GroupFileWriter.h"
#include "tests/core/FreshSingleton.h"
#include "tests/support/ConsoleCapture.h"
#include "tests/support/TempDir.h"

namespace club::test {
namespace {

using TessorEngine::ClientEvents::ClientEventManager;

// The doubled backslashes are C++ spelling, so the first input holds a backslash followed by n.
// Octal 101 is 65, which gives A, and octal 60 is 48, which gives 0; the x after it is plain text.
// The escape u00e9 comes out as the two UTF-8 bytes C3 A9. Control letters work in either case: cA
// gives 1 and cz gives 26.
TEST(UnescapeTest, RegularExpressionEscapes) {
  const std::pair<std::string, std::string> cases[] = {
      {"Line\\nTwo", "Line\nTwo"},   {"a\\tb\\r\\f\\v\\a\\b\\e", "a\tb\r\f\v\a\b\x1B"},
      {"\\101\\60x", "A0x"},         {"\\x41\\u00e9", "A\xC3\xA9"},
      {"\\cA\\cz", "\x01\x1A"},      {"\\.\\\\\\[\\ \\%", ".\\[ %"},
      {"no escapes", "no escapes"},  {"", ""},
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(OrvaneLocalLangText::Unescape(in), out) << in;
  // Each input breaks one rule: a letter, underscore or digit that forms no known escape, a
  // backslash at the very end, too few hex digits after x, a non-hex digit after u, and a control
  // escape followed by a non-letter. All must throw rather than pass the text through.
  for (const char* bad : {"\\q", "\\_", "\\8", "end\\", "\\x4", "\\u12g4", "\\c1"}) {
    EXPECT_THROW(OrvaneLocalLangText::Unescape(bad), std::invalid_argument) << bad;
  }
}

// The text goes into the record as given, with its escapes still in it, so unescaping is left to
// the component that shows it.
std::string Lang(const std::string& id, const std::string& text) {
  ConfLang record;
  record.set_id(id);
  record.set_text(text);
  return RecordCodec::Encode(record);
}

class LocalisedTextTest : public ::testing::Test {
 protected:
  LocalisedTextTest() {
    // Both languages use the same three keys, so a switch changes texts and nothing else. "lines"
    // carries a valid escape and "bad" one that Unescape rejects.
    WriteSheet("English", {{"hello", "Hello"}, {"lines", "Line\\nTwo"}, {"bad", "Bad \\q text"}});
    WriteSheet("French", {{"hello", "Bonjour"}, {"lines", "Ligne\\nDeux"}, {"bad", "Mauvais \\q"}});
    config = FreshSingleton<GameConfigManager>();
    config->SetLocation({GameConfigManager::LoaderMode::AssetBundle, dir.Path().string() + "/", ""});
    events = FreshSingleton<ClientEventManager>();
    // This event id is static state of LanguageManager and outlives the fixture, which is why the
    // destructor resets it.
    LanguageManager::SetLanguageChangedEvent(OrvaneLocalLangText::LanguageChangedEvent);
    language = FreshSingleton<LanguageManager>();
    LanguageManager::Services services;
    // The stored value reads English for whatever key is asked, and the setter below keeps
    // nothing, so a switch made in one test cannot reach the next through these services.
    services.getStringDatabase = [](std::string_view) { return std::string("English"); };
    services.setStringDatabase = [](std::string_view, std::string_view) {};
    // Listeners run inside SetCurrentLanguage: the tests read the new texts right after the call,
    // without a tick in between.
    services.pushImmediateEvent = [](std::optional<int> id) {
      ClientEventManager::Instance()->PushImmediateEvent(id, std::nullopt);
    };
    services.deviceLanguage = [] { return std::string("en-US"); };
    services.loadLanguageSheet = [](std::string_view name) { GameConfigManager::Instance()->LoadLanguageSheet(name); };
    language->SetServices(services);
  }
  ~LocalisedTextTest() override { LanguageManager::SetLanguageChangedEvent(std::nullopt); }

  // For "English" this writes conf/xmlsheet_English.dat with one sheet. Entry i and record i are
  // appended in the same pass, so the index stored with a key is the position of its record.
  void WriteSheet(const std::string& name, const std::vector<std::pair<std::string, std::string>>& texts) {
    SheetGroupLayout layout{"xmlsheet_" + name + ".dat", {{"sheet_name_" + name + "_key_string", true, {}}},
                            {"ConfLang"}, {}};
    for (std::size_t i = 0; i < texts.size(); ++i) {
      layout.sheets[0].entries.push_back(Text(texts[i].first, static_cast<int>(i)));
      layout.records.push_back({0, Lang(texts[i].first, texts[i].second)});
    }
    // The stream does not create directories, so this must come first; on the second call the
    // directory exists already, which is no error. Binary mode keeps the bytes unchanged, and the
    // temporary stream closes at the end of its statement.
    std::filesystem::create_directories(dir.Path() / "conf");
    std::ofstream(dir.Path() / "conf" / layout.groupKey, std::ios::binary) << WriteSheetGroup(layout).bytes;
  }
  // Returns the Text because that is what the tests read; the object itself is reached through
  // GetGameObject.
  engine::UI::Text* Label(const std::string& key) {
    engine::GameObject* object = engine::GameObject::Create("label_" + key);
    auto* text = object->AddComponent<engine::UI::Text>();
    auto* local = object->AddComponent<OrvaneLocalLangText>();
    local->SetKey(key);
    return text;
  }

  // Declared first, so it is ready before the constructor writes sheets into it and is destroyed
  // after the player and the console.
  test_support::TempDir dir;
  engine::Player player;
  test_support::ConsoleCapture console{false};
  GameConfigManager* config = nullptr;
  ClientEventManager* events = nullptr;
  LanguageManager* language = nullptr;
};

TEST_F(LocalisedTextTest, TextsFollowTheLanguageAndABadEscapeStaysLocal) {
  engine::UI::Text* hello = Label("hello");
  // Created between "hello" and "lines", so an exception escaping from its refresh would show up
  // as a stale text in "lines".
  engine::UI::Text* bad = Label("bad");
  engine::UI::Text* lines = Label("lines");
  engine::UI::Text* missing = Label("nothere");
  player.Tick(1, 0.1);  // Start: the components listen from now on
  EXPECT_EQ(hello->GetText(), "Hello");
  EXPECT_EQ(lines->GetText(), "Line\nTwo");
  EXPECT_EQ(bad->GetText(), "Bad \\q text");  // shown as written, logged
  EXPECT_EQ(missing->GetText(), "");
  EXPECT_GE(console.CountContaining(engine::LogType::Error, "bad escape in text of bad"), 1u);
  // All four count, including the label whose key has no text and the one whose escape is bad.
  EXPECT_EQ(events->ListenerCount(OrvaneLocalLangText::LanguageChangedEvent), 4);

  // The switch reaches every component, also those after the bad one.
  ASSERT_TRUE(language->SetCurrentLanguage("French"));
  EXPECT_EQ(hello->GetText(), "Bonjour");
  EXPECT_EQ(bad->GetText(), "Mauvais \\q");
  EXPECT_EQ(lines->GetText(), "Ligne\nDeux");

  // Hidden and shown again: refreshed on enable, listening once; destroyed: no longer listening.
  hello->GetGameObject()->SetActive(false);
  hello->GetGameObject()->SetActive(true);
  // Still four: a component that kept its old registration while hidden would make it five.
  EXPECT_EQ(events->ListenerCount(OrvaneLocalLangText::LanguageChangedEvent), 4);
  // Takes effect at once, without a tick. The hello pointer must not be used after this, so the
  // last check reads "lines".
  engine::DestroyImmediate(hello->GetGameObject());
  EXPECT_EQ(events->ListenerCount(OrvaneLocalLangText::LanguageChangedEvent), 3);
  ASSERT_TRUE(language->SetCurrentLanguage("English"));
  EXPECT_EQ(lines->GetText(), "Line\nTwo");
}

// Resolves every reference to null, which is enough here because the template names no assets.
struct NoAssets : engine::AssetResolver {
  std::shared_ptr<engine::Object> Resolve(const nlohmann::json&, const engine::TypeInfo*) override { return nullptr; }
};

TEST_F(LocalisedTextTest, PanelTemplatesCarryTheKey) {
  // Both registrations come before Decode, since the stored template names its components by
  // string.
  RegisterPlatformTypes();
  RegisterLocalisedComponentTypes();
  const nlohmann::json stored = nlohmann::json::parse(R"({"kind": "template", "root": {
      "name": "p_helloPanel",
      "components": [{"type": "engine.UI.Text", "fields": {}},
                     {"type": "OrvaneLocalLangText", "fields": {"Key": "lines", "sysLanguage": "French"}}]}})");
  NoAssets resolver;
  std::string error;
  std::shared_ptr<engine::GameObject> original = engine::TemplateCodec::Decode(stored, resolver, &error);
  ASSERT_TRUE(original) << error;
  std::string storedKey;
  const nlohmann::json encoded = engine::TemplateCodec::Encode(*original);
  for (const auto& component : encoded["root"]["components"]) {
    // A missing Key yields an empty string, so the comparison below fails instead of throwing.
    if (component["type"] == "OrvaneLocalLangText") storedKey = component["fields"].value("Key", "");
  }
  EXPECT_EQ(storedKey, "lines");
  engine::GameObject* panel = engine::Instantiate(original.get());
  ASSERT_NE(panel, nullptr);
  auto* text = panel->GetComponent<engine::UI::Text>();
  ASSERT_NE(text, nullptr);
  // The copy has its text before any tick, and in English although the template stores French as
  // sysLanguage.
  EXPECT_EQ(text->GetText(), "Line\nTwo");
  player.Tick(1, 0.1);
  ASSERT_TRUE(language->SetCurrentLanguage("French"));
  EXPECT_EQ(text->GetText(), "Ligne\nDeux");
  // A copy of a live copy listens for itself.
  engine::GameObject* second = engine::Instantiate(panel);
  player.Tick(1, 0.1);
  // One for the panel and one for its copy; the decoded template is still alive but does not
  // listen.
  EXPECT_EQ(events->ListenerCount(OrvaneLocalLangText::LanguageChangedEvent), 2);
  engine::DestroyImmediate(second);
  EXPECT_EQ(events->ListenerCount(OrvaneLocalLangText::LanguageChangedEvent), 1);
}

}  // namespace
}  // namespace club::test
