/*
 * Picks built-in texts from a constant grid with a row per entry and a column per language.
 * Callers name a text by index, update code or message code; each route turns its number into a
 * row and ends in GetEntry, which turns the language name into a column. The overloads without a
 * language ask the language manager first, then take the same path. Rows 0 to 5 are reached by
 * index, 6 to 16 by update code and 17 to 31 by message code; rows 0 and 3 also answer for
 * unlisted codes.
 */
#include "config/SystemLanguage.h"

#include <algorithm>

#include "config/LanguageManager.h"

namespace club {
namespace {

// A name's position here is its column in every row of kTexts: "French" is at 6, so column 6 holds
// the French texts. Moving or inserting a name means doing the same in each row. "English" has to
// stay first, because LanguageColumn answers 0 for a name it doesn't know. The compiler accepts a
// row with too few texts and leaves its last columns empty, and a comma lost between two literals
// joins them and shifts the later languages by one column.
constexpr std::array<std::string_view, SystemLanguage::kLanguageCount> kLanguages = {
    "English", "ChineseSimplified", "ChineseTraditional", "Japanese", "Korean",  "German",
    "French",  "Italian",           "Portuguese",         "Turkish",  "Spanish", "Thai"};

using Entry = std::array<std::string_view, SystemLanguage::kLanguageCount>;

// One row per entry, one column per language in the order above. The French texts put a no-break
// space (U+00A0) before "!", "?" and inside guillemets.
constexpr std::array<Entry, SystemLanguage::kEntryCount> kTexts = {{
    // 0
    {"Error", "错误", "錯誤", "エラー", "오류", "Fehler", "Erreur", "Errore", "Erro", "Hata", "Error",
     "ข้อผิดพลาด"},
    // 1
    {"Update", "更新", "更新", "アップデート", "업데이트", "Aktualisieren", "Mise à jour", "Aggiornamento",
     "Atualizar", "Güncelleme", "Actualizar", "อัปเดต"},
    // 2
    {"Warning", "警告", "警告", "警告", "경고", "Warnung", "Avertissement", "Avvertimento", "Aviso", "Uyarı",
     "Advertencia", "คำเตือน"},
    // 3
    {"NOTICE", "通知", "通知", "知らせ", "알아채다", "BEACHTEN", "AVIS", "AVVISO", "PERCEBER", "FARK ETME",
     "AVISO", "สังเกต"},
    // 4
    {"DISCONNECTED", "断开连接", "斷開連接", "切断", "연결 끊김", "GETRENNT", "DÉCONNECTÉ", "DISCONNESSO",
     "DESCONECTADO", "BAĞLANTI KESİLDİ", "DESCONECTADO", "ถูกตัดการเชื่อมต่อ"},
    // 5
    {"MAINTENANCED", "维护中", "維護中", "メンテナンス済み", "유지 관리됨", "GEWARTET", "ENTRETENU",
     "MANTENUTO", "MANUTENÇÃO", "BAKIMLI", "MANTENIDO", "บำรุงรักษา"},
    // 6
    {"Failed to load local configuration！", "加载本地配置失败！", "載入本地配置失敗！",
     "ローカル設定の読み込みに失敗しました！", "로컬 구성을 불러오지 못했습니다!",
     "Die lokale Konfiguration konnte nicht geladen werden!",
     "Échec du chargement de la configuration locale\u00A0!",
     "Impossibile caricare la configurazione locale!", "Falha ao carregar a configuração local!",
     "Yerel yapılandırma yüklenemedi!", "¡No se pudo cargar la configuración local!",
     "โหลดการกำหนดค่าในเครื่องไม่สำเร็จ!"},
    // 7
    {"Failed to load services, updating profiles, please check the network！",
     "加载服务失败，正在更新配置，请检查网络！", "載入服務失敗，正在更新配置，請檢查網路！",
     "サービスの読み込みに失敗しました。プロファイルを更新しています。ネットワークを確認してください！",
     "서비스를 불러오지 못했습니다. 프로필을 업데이트하는 중입니다. 네트워크를 확인하세요!",
     "Dienste konnten nicht geladen werden, Profile werden aktualisiert, bitte überprüfe das Netzwerk!",
     "Échec du chargement des services, mise à jour des profils, veuillez vérifier le réseau\u00A0!",
     "Impossibile caricare i servizi, aggiornamento dei profili in corso, controlla la rete!",
     "Falha ao carregar os serviços, atualizando perfis, verifique a rede!",
     "Hizmetler yüklenemedi, profiller güncelleniyor, lütfen ağı kontrol edin!",
     "¡No se pudieron cargar los servicios, actualizando perfiles, comprueba la red!",
     "โหลดบริการไม่สำเร็จ กำลังอัปเดตโปรไฟล์ โปรดตรวจสอบเครือข่าย!"},
    // 8
    {"Failed to get updated configuration resource, please check the network！",
     "获取更新配置资源失败，请检查网络！", "取得更新配置資源失敗，請檢查網路！",
     "更新設定リソースの取得に失敗しました。ネットワークを確認してください！",
     "업데이트 구성 리소스를 가져오지 못했습니다. 네트워크를 확인하세요!",
     "Die aktualisierte Konfigurationsressource konnte nicht abgerufen werden, bitte überprüfe das Netzwerk!",
     "Échec de la récupération de la ressource de configuration mise à jour, veuillez vérifier le "
     "réseau\u00A0!",
     "Impossibile ottenere la risorsa di configurazione aggiornata, controlla la rete!",
     "Falha ao obter o recurso de configuração atualizado, verifique a rede!",
     "Güncel yapılandırma kaynağı alınamadı, lütfen ağı kontrol edin!",
     "¡No se pudo obtener el recurso de configuración actualizado, comprueba la red!",
     "รับทรัพยากรการกำหนดค่าที่อัปเดตไม่สำเร็จ โปรดตรวจสอบเครือข่าย!"},
    // 9
    {"A new version is available! Select 'Update' to open the store!", "有新版本可用！选择“更新”打开商店！",
     "有新版本可用！選擇「更新」開啟商店！",
     "新しいバージョンがあります！「アップデート」を選んでストアを開いてください！",
     "새 버전을 사용할 수 있습니다! '업데이트'를 선택하여 스토어를 여세요!",
     "Eine neue Version ist verfügbar! Wähle „Aktualisieren“, um den Store zu öffnen!",
     "Une nouvelle version est disponible\u00A0! Sélectionnez «\u00A0Mise à jour\u00A0» pour ouvrir la "
     "boutique\u00A0!",
     "È disponibile una nuova versione! Seleziona 'Aggiorna' per aprire lo store!",
     "Uma nova versão está disponível! Selecione 'Atualizar' para abrir a loja!",
     "Yeni bir sürüm mevcut! Mağazayı açmak için 'Güncelle'yi seçin!",
     "¡Hay una nueva versión disponible! ¡Selecciona 'Actualizar' para abrir la tienda!",
     "มีเวอร์ชันใหม่! เลือก 'อัปเดต' เพื่อเปิดร้านค้า!"},
    // 10
    {"New version available, please update before playing！", "有新版本可用，请更新后再开始游戏！",
     "有新版本可用，請更新後再開始遊戲！",
     "新しいバージョンがあります。プレイする前にアップデートしてください！",
     "새 버전을 사용할 수 있습니다. 플레이하기 전에 업데이트하세요!",
     "Neue Version verfügbar, bitte vor dem Spielen aktualisieren!",
     "Nouvelle version disponible, veuillez mettre à jour avant de jouer\u00A0!",
     "Nuova versione disponibile, aggiorna prima di giocare!",
     "Nova versão disponível, atualize antes de jogar!",
     "Yeni sürüm mevcut, lütfen oynamadan önce güncelleyin!",
     "¡Nueva versión disponible, actualiza antes de jugar!", "มีเวอร์ชันใหม่ โปรดอัปเดตก่อนเล่น!"},
    // 11
    {"The game server cannot be reached.Please check your internet connection.",
     "无法连接游戏服务器，请检查您的网络连接。", "無法連線遊戲伺服器，請檢查您的網路連線。",
     "ゲームサーバーに接続できません。インターネット接続を確認してください。",
     "게임 서버에 연결할 수 없습니다. 인터넷 연결을 확인하세요.",
     "Der Spielserver ist nicht erreichbar. Bitte überprüfe deine Internetverbindung.",
     "Le serveur de jeu est injoignable. Veuillez vérifier votre connexion Internet.",
     "Impossibile raggiungere il server di gioco. Controlla la connessione a Internet.",
     "Não foi possível acessar o servidor do jogo. Verifique sua conexão com a internet.",
     "Oyun sunucusuna ulaşılamıyor. Lütfen internet bağlantınızı kontrol edin.",
     "No se puede conectar con el servidor del juego. Comprueba tu conexión a internet.",
     "ไม่สามารถเชื่อมต่อเซิร์ฟเวอร์เกมได้ โปรดตรวจสอบการเชื่อมต่ออินเทอร์เน็ต"},
    // 12
    {"Check resource version.....", "正在检查资源版本.....", "正在檢查資源版本.....",
     "リソースのバージョンを確認しています.....", "리소스 버전 확인 중.....",
     "Ressourcenversion wird geprüft.....", "Vérification de la version des ressources.....",
     "Controllo della versione delle risorse.....", "Verificando a versão dos recursos.....",
     "Kaynak sürümü kontrol ediliyor.....", "Comprobando la versión de los recursos.....",
     "กำลังตรวจสอบเวอร์ชันทรัพยากร....."},
    // 13
    {"file error,please download again！", "文件错误，请重新下载！", "檔案錯誤，請重新下載！",
     "ファイルエラーです。もう一度ダウンロードしてください！", "파일 오류입니다. 다시 다운로드하세요!",
     "Dateifehler, bitte erneut herunterladen!",
     "Erreur de fichier, veuillez le télécharger à nouveau\u00A0!", "Errore del file, scaricalo di nuovo!",
     "Erro no arquivo, baixe novamente!", "Dosya hatası, lütfen yeniden indirin!",
     "¡Error de archivo, vuelve a descargarlo!", "ไฟล์ผิดพลาด โปรดดาวน์โหลดอีกครั้ง!"},
    // 14
    {"Not connected to Wifi. Do you want to continue to download?", "未连接Wifi，是否继续下载？",
     "未連接Wifi，是否繼續下載？", "Wi-Fiに接続されていません。ダウンロードを続けますか？",
     "Wi-Fi에 연결되어 있지 않습니다. 계속 다운로드하시겠습니까?",
     "Nicht mit WLAN verbunden. Möchtest du den Download fortsetzen?",
     "Non connecté au Wi-Fi. Voulez-vous continuer le téléchargement\u00A0?",
     "Non sei connesso al Wi-Fi. Vuoi continuare il download?",
     "Sem conexão Wi-Fi. Deseja continuar o download?",
     "Wi-Fi'ye bağlı değilsiniz. İndirmeye devam etmek istiyor musunuz?",
     "No estás conectado a una red Wi-Fi. ¿Quieres continuar con la descarga?",
     "ไม่ได้เชื่อมต่อ Wi-Fi ต้องการดาวน์โหลดต่อหรือไม่?"},
    // 15
    {"Unable to download.Please check your internet connection and try again!",
     "无法下载，请检查您的网络连接后重试！", "無法下載，請檢查您的網路連線後重試！",
     "ダウンロードできません。インターネット接続を確認して、もう一度お試しください！",
     "다운로드할 수 없습니다. 인터넷 연결을 확인하고 다시 시도하세요!",
     "Download nicht möglich. Bitte überprüfe deine Internetverbindung und versuche es erneut!",
     "Téléchargement impossible. Veuillez vérifier votre connexion Internet et réessayer\u00A0!",
     "Impossibile scaricare. Controlla la connessione a Internet e riprova!",
     "Não foi possível baixar. Verifique sua conexão com a internet e tente novamente!",
     "İndirilemiyor. Lütfen internet bağlantınızı kontrol edip tekrar deneyin!",
     "No se puede descargar. ¡Comprueba tu conexión a internet y vuelve a intentarlo!",
     "ไม่สามารถดาวน์โหลดได้ โปรดตรวจสอบการเชื่อมต่ออินเทอร์เน็ตแล้วลองอีกครั้ง!"},
    // 16
    {"No enouph Space,please clear up!", "空间不足，请清理！", "空間不足，請清理！",
     "空き容量が足りません。容量を空けてください！", "공간이 부족합니다. 공간을 확보하세요!",
     "Nicht genügend Speicherplatz, bitte Speicher freigeben!",
     "Espace insuffisant, veuillez libérer de l'espace\u00A0!", "Spazio insufficiente, libera dello spazio!",
     "Espaço insuficiente, libere espaço!", "Yeterli alan yok, lütfen yer açın!",
     "¡No hay espacio suficiente, libera espacio!", "พื้นที่ไม่เพียงพอ โปรดล้างพื้นที่!"},
    // 17
    {"Start copying all files.", "开始复制所有文件。", "開始複製所有檔案。",
     "すべてのファイルのコピーを開始します。", "모든 파일 복사를 시작합니다.",
     "Kopieren aller Dateien wird gestartet.", "Début de la copie de tous les fichiers.",
     "Avvio della copia di tutti i file.", "Iniciando a cópia de todos os arquivos.",
     "Tüm dosyaların kopyalanması başlatılıyor.", "Iniciando la copia de todos los archivos.",
     "เริ่มคัดลอกไฟล์ทั้งหมด"},
    // 18
    {"Loading configuration...", "正在加载配置...", "正在載入配置...", "設定を読み込んでいます...",
     "구성을 불러오는 중...", "Konfiguration wird geladen...", "Chargement de la configuration...",
     "Caricamento della configurazione...", "Carregando configuração...", "Yapılandırma yükleniyor...",
     "Cargando configuración...", "กำลังโหลดการกำหนดค่า..."},
    // 19
    {"Loading configuration completed", "配置加载完成", "配置載入完成", "設定の読み込みが完了しました",
     "구성 불러오기 완료", "Konfiguration vollständig geladen", "Chargement de la configuration terminé",
     "Caricamento della configurazione completato", "Carregamento da configuração concluído",
     "Yapılandırma yüklemesi tamamlandı", "Carga de la configuración completada", "โหลดการกำหนดค่าเสร็จสมบูรณ์"},
    // 20
    {"Checking resource....", "正在检查资源....", "正在檢查資源....", "リソースを確認しています....",
     "리소스 확인 중....", "Ressourcen werden geprüft....", "Vérification des ressources....",
     "Controllo delle risorse....", "Verificando recursos....", "Kaynaklar kontrol ediliyor....",
     "Comprobando recursos....", "กำลังตรวจสอบทรัพยากร...."},
    // 21
    {"Downloading zip file", "正在下载压缩包", "正在下載壓縮檔", "zipファイルをダウンロードしています",
     "zip 파일 다운로드 중", "ZIP-Datei wird heruntergeladen", "Téléchargement du fichier zip",
     "Download del file zip", "Baixando arquivo zip", "Zip dosyası indiriliyor", "Descargando archivo zip",
     "กำลังดาวน์โหลดไฟล์ zip"},
    // 22
    {"Resource allocated, it will not affect your network....", "资源分配中，不会影响您的网络....",
     "資源分配中，不會影響您的網路....", "リソースを割り当てています。ネットワークには影響しません....",
     "리소스를 할당하는 중입니다. 네트워크에는 영향을 주지 않습니다....",
     "Ressourcen werden zugewiesen, dein Netzwerk wird dadurch nicht beeinträchtigt....",
     "Ressources allouées, cela n'affectera pas votre réseau....",
     "Risorse allocate, la tua rete non ne risentirà....", "Recursos alocados, isso não afetará sua rede....",
     "Kaynaklar ayrıldı, ağınızı etkilemeyecek....", "Recursos asignados, no afectará a tu red....",
     "จัดสรรทรัพยากรแล้ว จะไม่กระทบต่อเครือข่ายของคุณ...."},
    // 23
    {"Updating reource....", "正在更新资源....", "正在更新資源....", "リソースを更新しています....",
     "리소스 업데이트 중....", "Ressourcen werden aktualisiert....", "Mise à jour des ressources....",
     "Aggiornamento delle risorse....", "Atualizando recursos....", "Kaynaklar güncelleniyor....",
     "Actualizando recursos....", "กำลังอัปเดตทรัพยากร...."},
    // 24
    {"Checking the software version....", "正在检查软件版本....", "正在檢查軟體版本....",
     "ソフトウェアのバージョンを確認しています....", "소프트웨어 버전 확인 중....",
     "Softwareversion wird geprüft....", "Vérification de la version du logiciel....",
     "Controllo della versione del software....", "Verificando a versão do software....",
     "Yazılım sürümü kontrol ediliyor....", "Comprobando la versión del software....",
     "กำลังตรวจสอบเวอร์ชันซอฟต์แวร์...."},
    // 25
    {"Checking the resource version....", "正在检查资源版本....", "正在檢查資源版本....",
     "リソースのバージョンを確認しています....", "리소스 버전 확인 중....",
     "Ressourcenversion wird geprüft....", "Vérification de la version des ressources....",
     "Controllo della versione delle risorse....", "Verificando a versão dos recursos....",
     "Kaynak sürümü kontrol ediliyor....", "Comprobando la versión de los recursos....",
     "กำลังตรวจสอบเวอร์ชันทรัพยากร...."},
    // 26
    {"Resource update completed.", "资源更新完成。", "資源更新完成。", "リソースの更新が完了しました。",
     "리소스 업데이트가 완료되었습니다.", "Ressourcenaktualisierung abgeschlossen.",
     "Mise à jour des ressources terminée.", "Aggiornamento delle risorse completato.",
     "Atualização dos recursos concluída.", "Kaynak güncellemesi tamamlandı.",
     "Actualización de recursos completada.", "อัปเดตทรัพยากรเสร็จสมบูรณ์"},
    // 27
    {"Unziping file, please wait for a second", "正在解压文件，请稍候", "正在解壓縮檔案，請稍候",
     "ファイルを解凍しています。しばらくお待ちください", "파일 압축을 푸는 중입니다. 잠시 기다려 주세요",
     "Datei wird entpackt, bitte einen Moment warten",
     "Décompression du fichier, veuillez patienter un instant", "Decompressione del file, attendi un momento",
     "Descompactando arquivo, aguarde um momento", "Dosya açılıyor, lütfen biraz bekleyin",
     "Descomprimiendo el archivo, espera un momento", "กำลังแตกไฟล์ โปรดรอสักครู่"},
    // 28
    {"Connect failed!", "连接失败！", "連線失敗！", "接続に失敗しました!", "연결에 실패했습니다!",
     "Verbindung fehlgeschlagen!", "Échec de la connexion\u00A0!", "Connessione fallita!",
     "Falha na conexão!", "Bağlantı başarısız oldu!", "¡Error de conexión!", "การเชื่อมต่อล้มเหลว!"},
    // 29
    {"Reconnect failed!", "重新连接失败！", "重新連線失敗！", "再接続に失敗しました!",
     "다시 연결하지 못했습니다.", "Die erneute Verbindung ist fehlgeschlagen!",
     "Échec de la reconnexion\u00A0!", "Riconnessione fallita!", "Falha na reconexão!",
     "Yeniden bağlanılamadı!", "¡Error al volver a conectar!", "เชื่อมต่อใหม่ล้มเหลว!"},
    // 30
    {"Reconnect", "重新连接", "重新連線", "再接続", "다시 연결", "Wieder verbinden", "Reconnecter",
     "Riconnettiti", "Reconectar", "Yeniden bağlan", "Reconectar", "เชื่อมต่อใหม่"},
    // 31
    {"OK", "好的", "好的", "わかりました", "좋아요", "OK", "D'ACCORD", "OK", "OK", "TAMAM", "DE ACUERDO",
     "ตกลง"},
}};

// The language manager's language; English (by the column fallback) once it is released, at quit.
std::string_view CurrentLanguage() {
  // Asked again for each text, so a change of language shows in the next text fetched. Texts
  // handed out earlier stay as they were, since they point into kTexts and not at anything of the
  // manager.
  LanguageManager* manager = LanguageManager::Instance();
  return manager != nullptr ? std::string_view(manager->CurrentLanguage()) : std::string_view();
}

// Turns a language name into a column of kTexts. The result is always 0 to 11, so callers can
// index a row with it unchecked.
std::size_t LanguageColumn(std::string_view language) {
  // The match is exact and heeds case: "German" gives 5, while "german" is not found and gives 0.
  // A plain search is enough for twelve names.
  const auto it = std::find(kLanguages.begin(), kLanguages.end(), language);
  // The distance from the start of the list is the column. An unknown name and "English" itself
  // both give 0, so this result can't tell whether a language is supported; IsSupportedLanguage
  // answers that.
  return it == kLanguages.end() ? 0 : static_cast<std::size_t>(it - kLanguages.begin());  // English otherwise
}

// Gives the row for an update code. Every path returns 0 or a row from 6 to 16, and
// GetTextByUpdateCode relies on that when it unwraps GetEntry's result without a check. A new case
// must return a row below kEntryCount.
int EntryOfUpdateCode(int code) {
  switch (code) {
    // The codes run upwards but their rows do not: -22530 gives 11, -22526 gives 9 and -22525
    // gives 10. The row can't be computed from the code, so each pair is spelled out.
    case -22530:
      return 11;
    case -22526:
      return 9;
    case -22525:
      return 10;
    // The rows aren't all failure messages. Row 12 is a progress line, and row 14, chosen for
    // -22516, is a question to the player.
    case -22523:
      return 12;
    case -22517:
      return 16;
    case -22516:
      return 14;
    case -22515:
      return 13;
    case -22512:
      return 15;
    case -22508:
      return 8;
    // Two codes share one text here, so the text alone doesn't tell which of them occurred.
    case -22507:
    case -22506:
      return 7;
    // Three codes share row 6, the failure to load the local configuration.
    case -22505:
    case -22504:
    case -22503:
      return 6;
    // Everything else reads as row 0, the plain "Error" title. That covers 0, positive numbers and
    // the gaps between the listed codes, such as -22524.
    default:
      return 0;
  }
}

// Gives the row for a message code. The result is 3 or a row from 17 to 31, so it always lies
// inside kTexts, which GetTextByMessageCode depends on.
int EntryOfMessageCode(int code) {
  // Listed in the order of the codes, not of the rows: 22 stands at position 4, before 21 at
  // position 9. Sorting this list would give most of the codes between 10004 and 10009 another
  // text.
  static constexpr int kEntries[] = {17, 18, 19, 20, 22, 24, 25, 23, 26, 21, 27, 28, 29, 30, 31};
  // The offset from 10000 is the position in the list: 10009 gives position 9, which holds row 21,
  // "Downloading zip file". The bounds match the list's fifteen items, so a code added at the end
  // needs both a new item and a higher upper bound. Raising the bound alone would read past the
  // array.
  if (code >= 10000 && code <= 10014) return kEntries[code - 10000];
  // Codes outside the range get the "NOTICE" title, unlike unknown update codes, which get
  // "Error".
  return 3;
}

}  // namespace

// The names in column order, so a position in this span is also the column of that language. The
// span views a constant array that lives as long as the program; the caller has nothing to keep or
// free.
std::span<const std::string_view, SystemLanguage::kLanguageCount> SystemLanguage::Languages() {
  return kLanguages;
}

// True only for an exact match with one of the twelve names, case included. Callers who need to
// know whether a text will really be in the asked language should use this, because the text
// getters quietly turn to English.
bool SystemLanguage::IsSupportedLanguage(std::string_view language) {
  return std::find(kLanguages.begin(), kLanguages.end(), language) != kLanguages.end();
}

// The one place that reads kTexts; the other getters all come here. Only a bad entry number gives
// nothing, an unknown language never does. Entry 1 in "German" is "Aktualisieren", entry 1 in an
// unlisted language is "Update", and entry 32 is nullopt.
std::optional<std::string_view> SystemLanguage::GetEntry(int entry, std::string_view language) {
  // Checked before the number is cast to an unsigned index, since -1 would otherwise become a huge
  // one. The cast of kEntryCount keeps the comparison between signed numbers.
  if (entry < 0 || entry >= static_cast<int>(kEntryCount)) return std::nullopt;
  // The row has just been checked and LanguageColumn stays within 0 to 11, so neither index can
  // leave the grid.
  return kTexts[static_cast<std::size_t>(entry)][LanguageColumn(language)];
}

// Gives the short titles only, rows 0 to 5, from "Error" to "MAINTENANCED". There is no fallback
// text here: an index outside that range gives nothing, and the caller has to handle it.
std::optional<std::string_view> SystemLanguage::GetTextByIndex(int index, std::string_view language) {
  // Narrower than GetEntry's own check: 6 is a valid entry but not a title, so it is refused here.
  // A title added elsewhere in the grid would not be reachable by index without changing this
  // bound.
  if (index < 0 || index > 5) return std::nullopt;
  return GetEntry(index, language);
}

// Always has a text, which is why it returns a plain view and not an optional. For example, -22517
// in "Italian" goes to row 16, column 7.
std::string_view SystemLanguage::GetTextByUpdateCode(int code, std::string_view language) {
  // Unwrapping without a check holds because EntryOfUpdateCode returns only rows that exist.
  return *GetEntry(EntryOfUpdateCode(code), language);
}

// Always has a text as well. For example, 10014 goes to the last item of the list, row 31, which
// is "OK" in English.
std::string_view SystemLanguage::GetTextByMessageCode(int code, std::string_view language) {
  // EntryOfMessageCode returns only rows inside the grid, so the optional is never empty here.
  return *GetEntry(EntryOfMessageCode(code), language);
}

// Still gives nothing for an index outside 0 to 5; the manager's language affects only the column.
std::optional<std::string_view> SystemLanguage::GetTextByIndex(int index) {
  return GetTextByIndex(index, CurrentLanguage());
}

// The optional returned here always holds a text, because the overload it calls has one for every
// code. An unknown code can't be recognised by an empty result; it reads as "Error".
std::optional<std::string_view> SystemLanguage::GetTextByUpdateCode(int code) {
  return GetTextByUpdateCode(code, CurrentLanguage());
}

// Likewise never empty: a code outside 10000 to 10014 gives the "NOTICE" title in the current
// language.
std::optional<std::string_view> SystemLanguage::GetTextByMessageCode(int code) {
  return GetTextByMessageCode(code, CurrentLanguage());
}

}  // namespace club
