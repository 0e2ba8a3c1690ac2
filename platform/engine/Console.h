#pragma once

#include <exception>
#include <functional>
#include <string>
#include <string_view>

namespace engine {

class Object;

// Numbering as the engine's log type enumeration scripts know.
enum class LogType { Error = 0, Assert = 1, Warning = 2, Log = 3, Exception = 4 };

const char* LogTypeName(LogType type);

struct LogMessage {
  LogType type = LogType::Log;
  std::string text;
  // For exceptions: the exception's class name; otherwise empty.
  std::string detail;
  // Valid only during the handler call, only on the main thread, and null for messages logged on
  // other threads. Name and id are copied so that queued deliveries can still tell the source.
  const Object* context = nullptr;
  std::string contextName;
  int contextId = 0;
  bool fromMainThread = true;
};

// The console log. Thread-safe. Two kinds of handler:
//  - main-thread handlers run on the main thread: at once for messages logged there; messages logged
//    on other threads are queued and delivered at the start of the next frame's completion phase;
//  - threaded handlers run at once on whatever thread logged.
// A message logged from inside a handler reaches no handler (only the echo).
class Console {
 public:
  using Handler = std::function<void(const LogMessage&)>;

  static void Log(std::string_view text, const Object* context = nullptr);
  static void LogWarning(std::string_view text, const Object* context = nullptr);
  static void LogError(std::string_view text, const Object* context = nullptr);
  static void LogAssertion(std::string_view text, const Object* context = nullptr);
  static void LogException(const std::exception& error, const Object* context = nullptr);
  static void LogException(std::exception_ptr error, const Object* context = nullptr);
  static void Write(LogType type, std::string_view text, const Object* context = nullptr,
                    std::string_view detail = {});

  static int AddMainThreadHandler(Handler handler);
  static int AddThreadedHandler(Handler handler);
  // Once it returns, the handler runs no more (it waits for calls in flight on other threads).
  static void RemoveHandler(int id);

  // Delivers queued messages from other threads to main-thread handlers (the player calls this).
  static void DeliverQueued();

  // The text as it may reach a terminal: control bytes (below 0x20 except tab, and 0x7F), the C1
  // controls U+0080..U+009F (each of their two bytes) and bytes that are not well-formed UTF-8
  // become "\xNN", so that text from outside can neither drive the terminal nor forge a line of
  // its own. Everything else is kept byte for byte.
  static std::string EscapeForTerminal(std::string_view text);

  // Echo of every message to stderr ("Warning: text", escaped as above); on by default.
  static void SetEcho(bool on);
  static bool GetEcho();

  // The logger's enabled flag, on by default: while it is off every message but an exception is
  // dropped, before the echo and every handler.
  static void SetLogEnabled(bool on);
  static bool GetLogEnabled();
};

}  // namespace engine
