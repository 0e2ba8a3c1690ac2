#pragma once

#include <cstdint>
#include <exception>
#include <string>
#include <string_view>
#include <utility>

#include <fmt/args.h>
#include <fmt/format.h>

namespace club {

// The host's log facade, callable from any thread. On the main thread it goes to the log manager
// (made on first use) until that is released, then to the console. On other threads it goes to the
// live log manager's shared part, or to the console alone while there is none: a worker never makes
// the log manager's scene object.
class LogHelper {
 public:
  static void Error(std::string_view text);
  static void Warning(std::string_view text);
  static void Exception(std::string_view text);
  // The exception's full text: its class name and message.
  static void Exception(const std::exception& error);
  static void Log(std::string_view text);

  // "{0}"-style positional formatting. A format that does not fit its arguments is logged as it is.
  template <class... Args>
  static void ErrorFormat(std::string_view format, const Args&... args) {
    Error(Format(format, args...));
  }
  // The transports name their log channel; it does not change where the text goes.
  template <class... Args>
  static void ErrorFormat(std::int32_t /*channel*/, std::string_view format, const Args&... args) {
    Error(Format(format, args...));
  }
  // A formatted note of one log mode: "[mode name]text" at the log level, unless the mode is off.
  template <class... Args>
  static void ModeLog(std::int32_t mode, std::string_view format, const Args&... args) {
    WriteMode(mode, Format(format, args...));
  }

  // Web-form percent-encoding of the UTF-8 text (a space becomes "+"). With `upper` the escapes
  // are upper-case and "+" is then written "%2B".
  static std::string UrlEncode(std::string_view text, bool upper);

  // A secret (a sign-in key, a push token) as a log line may show it: "****" and its last four
  // characters, none of a text that short (it would show whole). A UTF-8 sequence is never cut.
  static std::string SecretTail(std::string_view secret);

  template <class... Args>
  static std::string Format(std::string_view format, const Args&... args) {
    if constexpr (sizeof...(Args) == 0) {
      return std::string(format);
    } else {
      try {
        return fmt::vformat(format, fmt::make_format_args(args...));
      } catch (const fmt::format_error&) {
        return std::string(format);
      }
    }
  }

 private:
  static void Write(std::int32_t level, std::string_view text);
  static void WriteMode(std::int32_t mode, std::string text);
};

}  // namespace club
