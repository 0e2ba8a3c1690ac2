#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

namespace club {

// The texts shown before any configuration table is loaded (the start-up update screen's titles,
// messages and buttons), in the twelve languages the client supports.
class SystemLanguage {
 public:
  static constexpr std::size_t kLanguageCount = 12;
  static constexpr std::size_t kEntryCount = 32;

  // "English", "ChineseSimplified", ... in their fixed order.
  static std::span<const std::string_view, kLanguageCount> Languages();
  static bool IsSupportedLanguage(std::string_view language);

  // In the current language of the language manager. A language outside the twelve reads as English.
  static std::optional<std::string_view> GetTextByIndex(int index);
  static std::optional<std::string_view> GetTextByUpdateCode(int code);
  static std::optional<std::string_view> GetTextByMessageCode(int code);

  // The same in a given language.
  static std::optional<std::string_view> GetTextByIndex(int index, std::string_view language);
  static std::string_view GetTextByUpdateCode(int code, std::string_view language);
  static std::string_view GetTextByMessageCode(int code, std::string_view language);
  // Entry 0 to 31; nothing for another number.
  static std::optional<std::string_view> GetEntry(int entry, std::string_view language);
};

}  // namespace club
