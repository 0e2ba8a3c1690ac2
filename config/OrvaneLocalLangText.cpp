#include "config/OrvaneLocalLangText.h"

#include <cctype>
#include <cstdint>
#include <exception>
#include <stdexcept>

#include "config/GameConfigManager.h"
#include "config/LanguageManager.h"
#include "config/records/Records.pb.h"
#include "core/ClientEventManager.h"
#include "platform/engine/Console.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/ui/Text.h"

namespace club {

namespace {

using TessorEngine::ClientEvents::ClientEventManager;

void AppendUtf8(std::string& out, std::uint32_t code) {
  if (code < 0x80) {
    out += static_cast<char>(code);
  } else if (code < 0x800) {
    out += static_cast<char>(0xC0 | (code >> 6));
    out += static_cast<char>(0x80 | (code & 0x3F));
  } else {
    out += static_cast<char>(0xE0 | (code >> 12));
    out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (code & 0x3F));
  }
}

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

bool IsWordChar(unsigned char c) { return std::isalnum(c) != 0 || c == '_'; }

}  // namespace

std::string OrvaneLocalLangText::Unescape(const std::string& text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\\') {
      out += text[i];
      continue;
    }
    if (++i >= text.size()) throw std::invalid_argument("illegal \\ at end of pattern");
    const char c = text[i];
    if (c >= '0' && c <= '7') {
      std::uint32_t code = 0;
      std::size_t digits = 0;
      while (digits < 3 && i < text.size() && text[i] >= '0' && text[i] <= '7') {
        code = code * 8 + static_cast<std::uint32_t>(text[i] - '0');
        ++i;
        ++digits;
      }
      --i;
      AppendUtf8(out, code & 0xFF);
      continue;
    }
    const auto hexDigits = [&](std::size_t count) {
      std::uint32_t code = 0;
      for (std::size_t k = 0; k < count; ++k) {
        const int value = i + 1 < text.size() ? HexValue(text[i + 1]) : -1;
        if (value < 0) throw std::invalid_argument("insufficient hexadecimal digits");
        code = code * 16 + static_cast<std::uint32_t>(value);
        ++i;
      }
      return code;
    };
    switch (c) {
      case 'x': AppendUtf8(out, hexDigits(2)); break;
      case 'u': AppendUtf8(out, hexDigits(4)); break;
      case 'a': out += '\a'; break;
      case 'b': out += '\b'; break;
      case 'e': out += '\x1B'; break;
      case 'f': out += '\f'; break;
      case 'n': out += '\n'; break;
      case 'r': out += '\r'; break;
      case 't': out += '\t'; break;
      case 'v': out += '\v'; break;
      case 'c': {
        const unsigned char letter = i + 1 < text.size() ? static_cast<unsigned char>(text[i + 1]) : 0;
        if (std::isalpha(letter) == 0) throw std::invalid_argument("missing control character");
        out += static_cast<char>(std::toupper(letter) - '@');
        ++i;
        break;
      }
      default:
        if (IsWordChar(static_cast<unsigned char>(c))) {
          throw std::invalid_argument(std::string("unrecognized escape sequence \\") + c);
        }
        out += c;
    }
  }
  return out;
}

std::shared_ptr<engine::Component> OrvaneLocalLangText::Clone() const {
  auto copy = std::make_shared<OrvaneLocalLangText>();
  copy->Key = Key;
  copy->sysLanguage = sysLanguage;
  return copy;
}

void OrvaneLocalLangText::Awake() {
  txtContent_ = GetGameObject()->GetComponent<engine::UI::Text>();
}

void OrvaneLocalLangText::Start() {
  if (listening_) return;
  if (ClientEventManager* events = ClientEventManager::Instance()) {
    events->AddListener(LanguageChangedEvent, ClientEventManager::EventDelegate(this, &OrvaneLocalLangText::OnLanguageChanged));
    listening_ = true;
  }
}

void OrvaneLocalLangText::OnEnable() { Refresh(); }

void OrvaneLocalLangText::OnDestroy() {
  if (!listening_ || ClientEventManager::IsReleased()) return;
  listening_ = false;
  if (ClientEventManager* events = ClientEventManager::Instance()) {
    events->RemoveListener(LanguageChangedEvent, ClientEventManager::EventDelegate(this, &OrvaneLocalLangText::OnLanguageChanged));
  }
}

void OrvaneLocalLangText::SetKey(const std::string& key) {
  if (key.empty() || key == Key) return;
  Key = key;
  Refresh();
}

void OrvaneLocalLangText::OnLanguageChanged(TessorEngine::ClientEvents::ClientEvent&) { Refresh(); }

void OrvaneLocalLangText::Refresh() {
  if (Key.empty()) engine::Console::LogWarning("path :" + GetGameObject()->GetName());
  std::shared_ptr<const ConfLang> record;
  GameConfigManager* config = GameConfigManager::Instance();
  LanguageManager* language = LanguageManager::Instance();
  if (config != nullptr && language != nullptr) {
    record = config->GetLocalizedData<ConfLang>(Key, language->CurrentLanguage());
  }
  engine::UI::Text* text = txtContent_.Get();
  if (text == nullptr) return;
  if (!record) {
    text->SetText(std::string());
    return;
  }
  // One bad record text must not stop this refresh, nor the other components' after it: the
  // text is shown as written.
  try {
    text->SetText(Unescape(record->text()));
  } catch (const std::invalid_argument& error) {
    engine::Console::LogError("bad escape in text of " + Key + ": " + error.what(), GetGameObject());
    text->SetText(record->text());
  }
}

}  // namespace club
