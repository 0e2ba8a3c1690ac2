#pragma once

#include <clocale>
#include <locale.h>

namespace archives {

// libarchive turns 7z's UTF-16 entry names into the thread's locale; a process that never set one
// runs in "C", where every non-ASCII name fails to convert. This switches the calling thread (only
// it) to UTF-8 names for the scope.
class ScopedUtf8Locale {
 public:
  ScopedUtf8Locale() {
    static const locale_t utf8 = newlocale(LC_CTYPE_MASK, "C.UTF-8", static_cast<locale_t>(0));
    if (utf8 != static_cast<locale_t>(0)) previous_ = uselocale(utf8);
  }
  ScopedUtf8Locale(const ScopedUtf8Locale&) = delete;
  ScopedUtf8Locale& operator=(const ScopedUtf8Locale&) = delete;
  ~ScopedUtf8Locale() {
    if (previous_ != static_cast<locale_t>(0)) uselocale(previous_);
  }

 private:
  locale_t previous_ = static_cast<locale_t>(0);
};

}  // namespace archives
