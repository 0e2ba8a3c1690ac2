#pragma once

#include <map>
#include <string>
#include <string_view>

namespace engine {

// Header names compare without regard to ASCII case, as HTTP wants.
struct HeaderNameLess {
  using is_transparent = void;
  bool operator()(std::string_view a, std::string_view b) const noexcept;
};

// Response headers by name. A name that comes more than once holds its values joined by ", ".
using HttpHeaders = std::map<std::string, std::string, HeaderNameLess>;

namespace detail {

// Collects the headers of the final response from the raw lines curl hands over (a new status line,
// after a redirect or an interim 1xx answer, starts over). Keeps the status line's text.
class HeaderCollector {
 public:
  void AddLine(std::string_view line);
  HttpHeaders& Headers() { return headers_; }
  const std::string& StatusLine() const { return statusLine_; }

 private:
  HttpHeaders headers_;
  std::string statusLine_;
};

}  // namespace detail
}  // namespace engine
