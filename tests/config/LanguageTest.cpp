// The language manager and the built-in texts.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string_view>
#include <utility>
#include <vector>

#include "config/ConfigTableError.h"
#include "config/LanguageManager.h"
#include "config/SystemLanguage.h"
#include "tests/core/FreshSingleton.h"
#include "tests/core/LogCapture.h"
#include "tests/support/ConsoleCapture.h"
#include "update/UpdateCtrlState.h"

namespace club::test {
namespace {

// The neighbours of the language manager, recorded.
struct FakeNeighbours {
  // The transparent comparison lets a `string_view` key be looked up without building a string.
  std::map<std::string, std::string, std::less<>> store;
  // Counts calls, not changes: writing the same value again still adds one.
  int storeWrites = 0;
  std::vector<std::optional<int>> events;
  std::vector<std::string> sheetLoads;
  std::set<std::string> missingSheets;
  std::string device = "en-US";

  // The functions hold `this`, so the object has to stay in place and outlive the last call a
  // manager makes through them.
  LanguageManager::Services Services() {
    LanguageManager::Services services;
    services.getStringDatabase = [this](std::string_view key) {
      auto it = store.find(key);
      // An empty string stands for a key that was never stored, which the manager takes as a first
      // start.
      return it == store.end() ? std::string() : it->second;
    };
    services.setStringDatabase = [this](std::string_view key, std::string_view value) {
      store[std::string(key)] = value;
      ++storeWrites;
    };
    services.pushImmediateEvent = [this](std::optional<int> id) { events.push_back(id); };
    services.deviceLanguage = [this] { return device; };
    services.loadLanguageSheet = [this](std::string_view language) {
      // Noted before the throw, so a load that fails is listed as well.
      sheetLoads.emplace_back(language);
      if (missingSheets.count(std::string(language)) != 0) {
        // The message carries the file name because InitLogsASheetThatFailsToLoad looks for it in
        // the log.
        throw ConfigTableError("cannot open the configuration file 'xmlsheet_" + std::string(language) +
                               ".dat'");
      }
    };
    return services;
  }
};

// A new instance on the given neighbours, as on the next start of the app.
LanguageManager* NextRun(FakeNeighbours& neighbours) {
  LanguageManager* manager = FreshSingleton<LanguageManager>();
  manager->SetServices(neighbours.Services());
  return manager;
}

class LanguageManagerTest : public ::testing::Test {
 protected:
  LanguageManagerTest() { LanguageManager::SetLanguageChangedEvent(5001); }
  // The id is static and outlives the manager, so it is put back to none after each test.
  ~LanguageManagerTest() override { LanguageManager::SetLanguageChangedEvent(std::nullopt); }
  engine::Player player;
  FakeNeighbours neighbours;
  // Has to stay below `neighbours`: members are built in the order declared, and this one uses it.
  // The constructor body, which sets the event id, runs after all of them.
  LanguageManager* manager = NextRun(neighbours);
  LogCapture log;
};

TEST_F(LanguageManagerTest, FirstStartMapsTheDeviceLanguageAndStoresIt) {
  // Region and encoding do not matter for most codes: "fr_CA.UTF-8" gives French. Chinese needs a
  // script or region to tell its two forms apart, so a bare "zh" falls back to English, as do an
  // unsupported "ru-RU" and an empty string. A full language name such as "Thai" is accepted too.
  const std::pair<const char*, const char*> cases[] = {{"pt-BR", "Portuguese"},
                                                       {"ru-RU", "English"},
                                                       {"fr_CA.UTF-8", "French"},
                                                       {"zh-Hans-CN", "ChineseSimplified"},
                                                       {"zh-TW", "ChineseTraditional"},
                                                       {"zh", "English"},
                                                       {"tr", "Turkish"},
                                                       {"Thai", "Thai"},
                                                       {"", "English"}};
  for (const auto& [device, expected] : cases) {
    SCOPED_TRACE(device);
    // Each case needs an empty store: the name saved by the case before would win over the device.
    FakeNeighbours fresh;
    fresh.device = device;
    LanguageManager* first = NextRun(fresh);
    first->Init();
    EXPECT_EQ(first->CurrentLanguage(), expected);
    EXPECT_EQ(fresh.store["UserLangSave"], expected);
    // Exactly one sheet is loaded per start, and under the mapped name rather than the device's
    // code.
    EXPECT_EQ(fresh.sheetLoads, std::vector<std::string>{expected});
  }
}

TEST_F(LanguageManagerTest, StoredLanguageWinsUnlessItIsNotOneOfTheTwelve) {
  neighbours.store["UserLangSave"] = "Thai";
  neighbours.device = "de-DE";
  manager->Init();
  EXPECT_EQ(manager->CurrentLanguage(), "Thai");
  // A valid stored name is used as it is and not written back.
  EXPECT_EQ(neighbours.storeWrites, 0);

  // A name that an earlier version let through falls back to the device and is repaired.
  neighbours.store["UserLangSave"] = "../../Klingon";
  // Starts again on the same store and device, so the bad stored name is the only thing that
  // differs from the first run.
  LanguageManager* later = NextRun(neighbours);
  later->Init();
  EXPECT_EQ(later->CurrentLanguage(), "German");
  EXPECT_EQ(neighbours.store["UserLangSave"], "German");
  // Only the last load is compared, because Thai from the first start is still in the list.
  EXPECT_EQ(neighbours.sheetLoads.back(), "German");
}

TEST_F(LanguageManagerTest, CurrentLanguageIsTakenOnFirstRead) {
  neighbours.device = "ko-KR";
  // The first read settles the language without Init. It loads no sheet, which is why the list
  // stays empty.
  EXPECT_EQ(manager->CurrentLanguage(), "Korean");
  EXPECT_TRUE(neighbours.sheetLoads.empty());
}

TEST_F(LanguageManagerTest, InitLogsASheetThatFailsToLoad) {
  neighbours.store["UserLangSave"] = "Italian";
  neighbours.missingSheets.insert("Italian");
  // Init catches the loader's error, logs it and keeps Italian as the current language.
  // SetCurrentLanguage lets the same error through to its caller.
  EXPECT_NO_THROW(manager->Init());
  EXPECT_EQ(manager->CurrentLanguage(), "Italian");
  EXPECT_TRUE(log.AnyContains("xmlsheet_Italian.dat"));
}

TEST_F(LanguageManagerTest, SwitchStoresLoadsAndRaisesTheEventOnce) {
  manager->Init();
  ASSERT_EQ(manager->CurrentLanguage(), "English");
  // Init has already stored English on this first start, so later writes are counted from this
  // number.
  const int writes = neighbours.storeWrites;

  EXPECT_TRUE(manager->SetCurrentLanguage("French"));
  EXPECT_EQ(manager->CurrentLanguage(), "French");
  EXPECT_EQ(neighbours.store["UserLangSave"], "French");
  EXPECT_EQ(neighbours.sheetLoads, (std::vector<std::string>{"English", "French"}));
  // A single event although two languages were loaded: Init raises none.
  EXPECT_EQ(neighbours.events, std::vector<std::optional<int>>{5001});

  // The same language again: nothing at all.
  EXPECT_TRUE(manager->SetCurrentLanguage("French"));
  EXPECT_EQ(neighbours.storeWrites, writes + 1);
  EXPECT_EQ(neighbours.sheetLoads.size(), 2u);
  EXPECT_EQ(neighbours.events.size(), 1u);

  // Names outside the twelve are refused and logged.
  for (std::string_view bad : {"Klingon", "", "../conf/xml_group", "french"}) {
    EXPECT_FALSE(manager->SetCurrentLanguage(bad)) << bad;
  }
  EXPECT_EQ(manager->CurrentLanguage(), "French");
  EXPECT_EQ(neighbours.store["UserLangSave"], "French");
  EXPECT_EQ(neighbours.events.size(), 1u);
  // One line for each of the four refused names. The successful calls before them logged nothing,
  // or the count would be higher.
  EXPECT_EQ(log.Lines().size(), 4u);

  // A sheet that fails: the error reaches the caller and no event is raised.
  neighbours.missingSheets.insert("Spanish");
  // The event comes only after the sheet has loaded, so a throw here leaves the count at one.
  EXPECT_THROW(manager->SetCurrentLanguage("Spanish"), ConfigTableError);
  EXPECT_EQ(neighbours.events.size(), 1u);

  // Without an event id the hub is asked with none (it logs its warning).
  LanguageManager::SetLanguageChangedEvent(std::nullopt);
  EXPECT_TRUE(manager->SetCurrentLanguage("German"));
  // The push is still made, with an empty id, so the list grows by one `nullopt` instead of
  // staying as it was.
  EXPECT_EQ(neighbours.events.back(), std::nullopt);
}

// The built-in texts as the update screen shows them: every English entry, and the titles and the
// connection and button texts in the eleven other languages.
TEST(SystemLanguageTest, TheFixedTextsOfEveryLanguage) {
  // Compared byte for byte, spelling, dots and full-width exclamation marks included, so a change
  // to a text has to be made here as well.
  const std::vector<std::pair<int, std::string_view>> english = {
      {0, "Error"},
      {1, "Update"},
      {2, "Warning"},
      {3, "NOTICE"},
      {4, "DISCONNECTED"},
      {5, "MAINTENANCED"},
      {6, "Failed to load local configuration！"},
      {7, "Failed to load services, updating profiles, please check the network！"},
      {8, "Failed to get updated configuration resource, please check the network！"},
      {9, "A new version is available! Select 'Update' to open the store!"},
      {10, "New version available, please update before playing！"},
      {11, "The game server cannot be reached.Please check your internet connection."},
      {12, "Check resource version....."},
      {13, "file error,please download again！"},
      {14, "Not connected to Wifi. Do you want to continue to download?"},
      {15, "Unable to download.Please check your internet connection and try again!"},
      {16, "No enouph Space,please clear up!"},
      {17, "Start copying all files."},
      {18, "Loading configuration..."},
      {19, "Loading configuration completed"},
      {20, "Checking resource...."},
      {21, "Downloading zip file"},
      {22, "Resource allocated, it will not affect your network...."},
      {23, "Updating reource...."},
      {24, "Checking the software version...."},
      {25, "Checking the resource version...."},
      {26, "Resource update completed."},
      {27, "Unziping file, please wait for a second"},
      {28, "Connect failed!"},
      {29, "Reconnect failed!"},
      {30, "Reconnect"},
      {31, "OK"},
  };
  // GetEntry returns an optional, and an empty one never equals a text, so a missing entry fails
  // here too.
  for (const auto& [entry, text] : english) EXPECT_EQ(SystemLanguage::GetEntry(entry, "English"), text) << entry;

  // A text's place in the row is its number: the index itself in `titles`, the distance from code
  // 10011 in `connection`.
  struct Row {
    std::string_view language;
    std::vector<std::string_view> texts;
  };
  // Entries 0 to 5, by box kind.
  const std::vector<Row> titles = {
      {"ChineseSimplified", {"错误", "更新", "警告", "通知", "断开连接", "维护中"}},
      {"ChineseTraditional", {"錯誤", "更新", "警告", "通知", "斷開連接", "維護中"}},
      {"Japanese", {"エラー", "アップデート", "警告", "知らせ", "切断", "メンテナンス済み"}},
      {"Korean", {"오류", "업데이트", "경고", "알아채다", "연결 끊김", "유지 관리됨"}},
      {"German", {"Fehler", "Aktualisieren", "Warnung", "BEACHTEN", "GETRENNT", "GEWARTET"}},
      {"French", {"Erreur", "Mise à jour", "Avertissement", "AVIS", "DÉCONNECTÉ", "ENTRETENU"}},
      {"Italian", {"Errore", "Aggiornamento", "Avvertimento", "AVVISO", "DISCONNESSO", "MANTENUTO"}},
      {"Portuguese", {"Erro", "Atualizar", "Aviso", "PERCEBER", "DESCONECTADO", "MANUTENÇÃO"}},
      {"Turkish", {"Hata", "Güncelleme", "Uyarı", "FARK ETME", "BAĞLANTI KESİLDİ", "BAKIMLI"}},
      {"Spanish", {"Error", "Actualizar", "Advertencia", "AVISO", "DESCONECTADO", "MANTENIDO"}},
      {"Thai", {"ข้อผิดพลาด", "อัปเดต", "คำเตือน", "สังเกต", "ถูกตัดการเชื่อมต่อ", "บำรุงรักษา"}},
  };
  for (const Row& row : titles) {
    for (int index = 0; index < 6; ++index) {
      // The row is named in the failure message because the same check runs 66 times, for eleven
      // languages with six titles each.
      EXPECT_EQ(SystemLanguage::GetTextByIndex(index, row.language), row.texts[static_cast<std::size_t>(index)])
          << row.language << " " << index;
    }
  }
  // Entries 28 to 31: message codes 10011 to 10014.
  const std::vector<Row> connection = {
      {"ChineseSimplified", {"连接失败！", "重新连接失败！", "重新连接", "好的"}},
      {"ChineseTraditional", {"連線失敗！", "重新連線失敗！", "重新連線", "好的"}},
      {"Japanese", {"接続に失敗しました!", "再接続に失敗しました!", "再接続", "わかりました"}},
      {"Korean", {"연결에 실패했습니다!", "다시 연결하지 못했습니다.", "다시 연결", "좋아요"}},
      {"German", {"Verbindung fehlgeschlagen!", "Die erneute Verbindung ist fehlgeschlagen!", "Wieder verbinden", "OK"}},
      {"French", {"Échec de la connexion\u00A0!", "Échec de la reconnexion\u00A0!", "Reconnecter", "D'ACCORD"}},
      {"Italian", {"Connessione fallita!", "Riconnessione fallita!", "Riconnettiti", "OK"}},
      {"Portuguese", {"Falha na conexão!", "Falha na reconexão!", "Reconectar", "OK"}},
      {"Turkish", {"Bağlantı başarısız oldu!", "Yeniden bağlanılamadı!", "Yeniden bağlan", "TAMAM"}},
      {"Spanish", {"¡Error de conexión!", "¡Error al volver a conectar!", "Reconectar", "DE ACUERDO"}},
      {"Thai", {"การเชื่อมต่อล้มเหลว!", "เชื่อมต่อใหม่ล้มเหลว!", "เชื่อมต่อใหม่", "ตกลง"}},
  };
  for (const Row& row : connection) {
    for (int i = 0; i < 4; ++i) {
      // For i = 2 the code is 10013, whose text is the third in the row, "Wieder verbinden" in
      // German.
      EXPECT_EQ(SystemLanguage::GetTextByMessageCode(10011 + i, row.language), row.texts[static_cast<std::size_t>(i)])
          << row.language << " " << 10011 + i;
    }
  }
  // The one added is English, which the list at the top covers. A language added to the manager's
  // set without a row in both tables fails here.
  EXPECT_EQ(titles.size() + 1, SystemLanguage::kLanguageCount);
  EXPECT_EQ(connection.size() + 1, SystemLanguage::kLanguageCount);
}

TEST(SystemLanguageTest, TextsByIndexUpdateCodeAndMessageCodeInEveryLanguage) {
  ASSERT_EQ(SystemLanguage::Languages().size(), 12u);
  for (std::string_view language : SystemLanguage::Languages()) {
    SCOPED_TRACE(language);
    std::set<std::string_view> distinct;
    for (int entry = 0; entry < 32; ++entry) {
      // Kept as an optional and asserted first, because reading through an empty one below would
      // be undefined.
      const auto text = SystemLanguage::GetEntry(entry, language);
      ASSERT_TRUE(text);
      EXPECT_FALSE(text->empty()) << entry;
      distinct.insert(*text);
    }
    // Only entries 12 and 25 may share a text (the same sentence twice in the English original).
    EXPECT_GE(distinct.size(), 30u);
    // The index reaches only the six titles: 6 gives no text although entry 6 exists.
    EXPECT_FALSE(SystemLanguage::GetTextByIndex(6, language));
    EXPECT_FALSE(SystemLanguage::GetTextByIndex(-1, language));
    EXPECT_EQ(SystemLanguage::GetTextByIndex(5, language), SystemLanguage::GetEntry(5, language));
    // Codes without a text of their own do not come back empty: an unknown update code gives entry
    // 0, the error title, and an unknown message code entry 3, the notice title. 10015 lies just
    // past the last known message code, and 9999 just below the first.
    EXPECT_EQ(SystemLanguage::GetTextByUpdateCode(-22509, language), SystemLanguage::GetEntry(0, language));
    EXPECT_EQ(SystemLanguage::GetTextByMessageCode(10015, language), SystemLanguage::GetEntry(3, language));
    EXPECT_EQ(SystemLanguage::GetTextByMessageCode(9999, language), SystemLanguage::GetEntry(3, language));
  }
  // Entries run from 0 to 31, and a number past them gives no text rather than a fallback.
  EXPECT_FALSE(SystemLanguage::GetEntry(32, "English"));

  // Written as pairs because the codes have gaps and share entries: -22507 and -22506 both lead to
  // 7, and -22505 to -22503 all lead to 6. The gap at -22509 is the one used above for the
  // fallback.
  const std::pair<int, int> updateCodes[] = {
      {-22530, 11}, {-22526, 9}, {-22525, 10}, {-22523, 12}, {-22517, 16}, {-22516, 14}, {-22515, 13},
      {-22512, 15}, {-22508, 8}, {-22507, 7},  {-22506, 7},  {-22505, 6},  {-22504, 6},  {-22503, 6}};
  for (const auto& [code, entry] : updateCodes) {
    EXPECT_EQ(SystemLanguage::GetTextByUpdateCode(code, "Korean"), SystemLanguage::GetEntry(entry, "Korean"))
        << code;
  }
  // Message codes have no gaps, so the position in the array is the code less 10000. The entries
  // do not simply rise with the code: 10007 gives 23 and 10009 gives 21. The array needs one
  // element for each of the fifteen codes.
  for (int code = 10000; code <= 10014; ++code) {
    static constexpr int kEntries[] = {17, 18, 19, 20, 22, 24, 25, 23, 26, 21, 27, 28, 29, 30, 31};
    EXPECT_EQ(SystemLanguage::GetTextByMessageCode(code, "Thai"),
              SystemLanguage::GetEntry(kEntries[code - 10000], "Thai"));
  }

  // The loops above compare one lookup with another and would still agree if both read a wrong
  // text. These lines pin the codes to literal texts.
  EXPECT_EQ(SystemLanguage::GetTextByUpdateCode(-22509, "English"), "Error");
  // The three escaped bytes are the UTF-8 form of the full-width exclamation mark that ends entry
  // 8 in the English list.
  EXPECT_EQ(SystemLanguage::GetTextByUpdateCode(-22508, "English"),
            "Failed to get updated configuration resource, please check the network\xEF\xBC\x81");
  EXPECT_EQ(SystemLanguage::GetTextByMessageCode(10014, "English"), "OK");
  // Ties the named constants to the table: they have to keep the values that lead to entries 28
  // and 29.
  EXPECT_EQ(SystemLanguage::GetTextByMessageCode(UpdateTextCodes::ConnectFailed, "English"), "Connect failed!");
  EXPECT_EQ(SystemLanguage::GetTextByMessageCode(UpdateTextCodes::ReconnectFailed, "English"), "Reconnect failed!");
  EXPECT_EQ(SystemLanguage::GetTextByMessageCode(10015, "English"), "NOTICE");
  EXPECT_EQ(SystemLanguage::GetTextByIndex(4, "ChineseTraditional"), "斷開連接");
  EXPECT_EQ(SystemLanguage::GetTextByIndex(1, "French"), "Mise à jour");
  // A no-break space stands before the exclamation mark; an ordinary space would not match.
  EXPECT_EQ(SystemLanguage::GetTextByMessageCode(10011, "French"), "Échec de la connexion\u00A0!");
  EXPECT_EQ(SystemLanguage::GetTextByMessageCode(10013, "Turkish"), "Yeniden bağlan");
  EXPECT_EQ(SystemLanguage::GetTextByMessageCode(10012, "Korean"), "다시 연결하지 못했습니다.");
  EXPECT_EQ(SystemLanguage::GetTextByMessageCode(10014, "Spanish"), "DE ACUERDO");
  EXPECT_EQ(SystemLanguage::GetTextByIndex(3, "Japanese"), "知らせ");

  // A language outside the twelve reads as English rather than giving no text.
  EXPECT_EQ(SystemLanguage::GetTextByIndex(0, "Klingon"), "Error");
  // An empty language name is treated like an unknown one.
  EXPECT_EQ(SystemLanguage::GetTextByMessageCode(10014, ""), "OK");
}

TEST(SystemLanguageTest, CurrentLanguageOfTheLanguageManager) {
  engine::Player player;
  FakeNeighbours neighbours;
  neighbours.store["UserLangSave"] = "German";
  // Init takes German from the store. The lookups below pass no language and so follow the
  // manager's current one.
  NextRun(neighbours)->Init();
  EXPECT_EQ(SystemLanguage::GetTextByIndex(2), "Warnung");
  // Code -22530 leads to entry 11, here in German.
  EXPECT_EQ(SystemLanguage::GetTextByUpdateCode(-22530),
            "Der Spielserver ist nicht erreichbar. Bitte überprüfe deine Internetverbindung.");
  EXPECT_EQ(SystemLanguage::GetTextByMessageCode(10013), "Wieder verbinden");

  // Once the manager is released (at quit) the texts are English.
  test_support::ConsoleCapture console(false);
  // The capture has to exist before this call and the lookup after it, or the error they cause
  // would not be counted.
  LanguageManager::ReleaseSingle();
  EXPECT_EQ(SystemLanguage::GetTextByMessageCode(10013), "Reconnect");
  // The lookup without a manager still returns a text, and the error about the released singleton
  // is logged exactly once.
  EXPECT_EQ(
      console.CountContaining(engine::LogType::Error, "SingletonMonoBehaviour<LanguageManager> is Released."),
      1u);
}

}  // namespace
}  // namespace club::test
