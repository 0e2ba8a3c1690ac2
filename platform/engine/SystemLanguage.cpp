/*
 * Turns language values into their English names and lists the values, both from one table. The
 * numeric value of a language is its index in that table, so the table's order and length decide
 * what both functions return. The list is built from the table on first use and shared afterwards.
 */
#include "platform/engine/SystemLanguage.h"

#include <array>

namespace engine {
namespace {

// The order must match the numeric values of SystemLanguage: value 0 gives "Afrikaans", 10 gives
// "English", 42 gives "Unknown". A name inserted in the middle shifts every later one. The size is
// written out, so it must change with the entries: too many names do not compile, while too few
// leave empty names at the end. "Unknown" has to stay last, because it is the fallback for values
// outside the table.
constexpr std::array<std::string_view, 43> kNames = {"Afrikaans",
                                                     "Arabic",
                                                     "Basque",
                                                     "Belarusian",
                                                     "Bulgarian",
                                                     "Catalan",
                                                     "Chinese",
                                                     "Czech",
                                                     "Danish",
                                                     "Dutch",
                                                     "English",
                                                     "Estonian",
                                                     "Faroese",
                                                     "Finnish",
                                                     "French",
                                                     "German",
                                                     "Greek",
                                                     "Hebrew",
                                                     "Hungarian",
                                                     "Icelandic",
                                                     "Indonesian",
                                                     "Italian",
                                                     "Japanese",
                                                     "Korean",
                                                     "Latvian",
                                                     "Lithuanian",
                                                     "Norwegian",
                                                     "Polish",
                                                     "Portuguese",
                                                     "Romanian",
                                                     "Russian",
                                                     "SerboCroatian",
                                                     "Slovak",
                                                     "Slovenian",
                                                     "Spanish",
                                                     "Swedish",
                                                     "Thai",
                                                     "Turkish",
                                                     "Ukrainian",
                                                     "Vietnamese",
                                                     "ChineseSimplified",
                                                     "ChineseTraditional",
                                                     "Unknown"};

}  // namespace

std::string_view SystemLanguageName(SystemLanguage language) {
  // A negative value becomes a huge unsigned index here, so the single upper-bound test below
  // catches it too and the result is "Unknown".
  const auto index = static_cast<std::size_t>(language);
  return index < kNames.size() ? kNames[index] : kNames.back();
}

const std::vector<SystemLanguage>& AllSystemLanguages() {
  // Built once, on the first call, and thread-safe as a function-local static. The returned
  // reference stays valid until program exit. The list includes the value for "Unknown".
  static const std::vector<SystemLanguage> all = [] {
    std::vector<SystemLanguage> values;
    for (std::size_t i = 0; i < kNames.size(); ++i) values.push_back(static_cast<SystemLanguage>(i));
    return values;
  }();
  return all;
}

}  // namespace engine
