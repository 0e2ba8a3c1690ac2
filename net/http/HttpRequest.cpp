/*
 * Builds the URL of a request from its parts: CombineUrl joins scheme, host and path, and
 * BuildQueryString adds the sorted, escaped parameters. Nothing is cached, so GetUrl reflects the
 * fields as they are at the call.
 */
#include "net/http/HttpRequest.h"

#include <algorithm>
#include <cctype>

#include "platform/engine/web/WebRequest.h"

namespace club {

namespace {

// Returns a view into the caller's text, valid only as long as that text. "//a/b/" gives "a/b";
// slashes alone give an empty view.
std::string_view TrimSlashes(std::string_view text) {
  while (!text.empty() && text.front() == '/') text.remove_prefix(1);
  while (!text.empty() && text.back() == '/') text.remove_suffix(1);
  return text;
}

}  // namespace

std::string HttpRequest::CombineUrl(std::string_view scheme, std::string_view host, std::string_view path) {
  std::string url(scheme);
  url += "://";
  url += TrimSlashes(host);
  url += '/';
  url += TrimSlashes(path);
  return url;
}

std::string HttpRequest::NormalizePath(std::string_view path) {
  return "/" + std::string(TrimSlashes(path));
}

// A strict order, as the sort needs: equal texts give false. "apple" comes before "Banana", though
// 'B' is the smaller byte.
bool HttpRequest::CultureLess(std::string_view a, std::string_view b) {
  // The cast keeps bytes above 127 from reaching tolower as negative numbers, which is undefined.
  const auto fold = [](char c) { return std::tolower(static_cast<unsigned char>(c)); };
  const std::size_t n = std::min(a.size(), b.size());
  for (std::size_t i = 0; i < n; ++i) {
    const int x = fold(a[i]);
    const int y = fold(b[i]);
    if (x != y) return x < y;
  }
  // Length outranks case: "AB" comes before "abc".
  if (a.size() != b.size()) return a.size() < b.size();
  // Same letters: the first difference in case decides, lower case first.
  for (std::size_t i = 0; i < n; ++i) {
    if (a[i] != b[i]) return std::islower(static_cast<unsigned char>(a[i])) != 0;
  }
  return false;
}

std::string HttpRequest::BuildQueryString() const {
  if (queryParams_.empty()) return {};
  std::vector<const QueryMap::value_type*> pairs;
  pairs.reserve(queryParams_.size());
  for (const auto& pair : queryParams_) pairs.push_back(&pair);
  std::stable_sort(pairs.begin(), pairs.end(),
                   [](const auto* a, const auto* b) { return CultureLess(a->first, b->first); });
  std::string query;
  for (const auto* pair : pairs) {
    if (pair->second && pair->second->empty()) continue;
    // Asks the text, not the position, so a skipped first pair leaves no leading '&': a="" and
    // b="1" give "b=1".
    if (!query.empty()) query += '&';
    // Keys and values are escaped, so a value cannot add parameters or cut the URL.
    query += engine::WebRequest::EscapeURL(pair->first);
    query += '=';
    if (pair->second) query += engine::WebRequest::EscapeURL(*pair->second);
  }
  return query;
}

std::string HttpRequest::GetUrl() const {
  std::string url = CombineUrl(scheme_, host_, path_);
  if (!queryParams_.empty()) {
    url += '?';
    url += BuildQueryString();
  }
  return url;
}

// The pointer stays valid while the entry remains in the map.
const std::any* HttpRequest::GetUserData(std::string_view key) const {
  if (key.empty()) return nullptr;
  const auto found = userData_.find(std::string(key));
  return found == userData_.end() ? nullptr : &found->second;
}

}  // namespace club
