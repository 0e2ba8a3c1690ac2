/*
 * Turns raw response lines into a header map plus the text of the latest status line. AddLine
 * strips each line with Trim, which only narrows a view, then copies name and value into strings
 * the collector owns. HeaderNameLess folds ASCII case through Lower, so lookups and repeated names
 * match whatever their spelling.
 */
#include "platform/engine/web/HttpHeaders.h"

#include <algorithm>

namespace engine {
namespace {

char Lower(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

std::string_view Trim(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() &&
         (text.back() == ' ' || text.back() == '\t' || text.back() == '\r' || text.back() == '\n')) {
    text.remove_suffix(1);
  }
  return text;
}

}  // namespace

bool HeaderNameLess::operator()(std::string_view a, std::string_view b) const noexcept {
  return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
                                      [](char x, char y) { return Lower(x) < Lower(y); });
}

namespace detail {

void HeaderCollector::AddLine(std::string_view line) {
  line = Trim(line);
  if (line.empty()) return;
  if (line.starts_with("HTTP/")) {
    headers_.clear();
    statusLine_ = std::string(line);
    return;
  }
  const auto colon = line.find(':');
  if (colon == std::string_view::npos || colon == 0) return;  // not a header line: ignored
  const std::string name(Trim(line.substr(0, colon)));
  const std::string value(Trim(line.substr(colon + 1)));
  // "Vary: A" followed by "vary: B" leaves one entry, "Vary", holding "A, B"; the first spelling
  // stays.
  auto [it, added] = headers_.try_emplace(name, value);
  if (!added) it->second += ", " + value;
}

}  // namespace detail
}  // namespace engine
