/*
 * Turns log calls into messages, echoes them to stderr and passes them to registered handlers.
 * Write calls threaded handlers at once on the logging thread; main-thread handlers run directly
 * when the main thread logs, while messages from other threads wait in a queue until
 * DeliverQueued. The handler list, the queue and the echo flag share one mutex, which is released
 * before a handler is called, so handlers may themselves log, add or remove handlers.
 */
#include "platform/engine/Console.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstdio>
#include <deque>
#include <memory>
#include <mutex>
#include <vector>

#include "platform/engine/MainThread.h"
#include "platform/engine/Object.h"

namespace engine {
namespace {

// Held by shared pointer, so an entry erased by RemoveHandler stays alive for a Dispatch that
// already picked it. The id, kind and function are set before the entry is listed and do not
// change afterwards; inFlight and removed change only under the mutex.
struct HandlerEntry {
  int id = 0;
  bool mainThread = false;
  Console::Handler handler;
  int inFlight = 0;  // guarded by State::mutex
  bool removed = false;
};

struct State {
  std::mutex mutex;
  // Signalled when an entry's inFlight falls to zero; RemoveHandler waits on it.
  std::condition_variable idle;
  std::vector<std::shared_ptr<HandlerEntry>> handlers;
  std::deque<LogMessage> queued;  // from other threads, for main-thread handlers
  int nextId = 1;
  bool echo = true;
  // Atomic, so Write can drop a message without taking the mutex.
  std::atomic<bool> enabled{true};
  // Separate from the main mutex, so a slow stderr does not hold up registration or dispatch.
  std::mutex echoMutex;
};

State& GetState() {
  static State state;
  return state;
}

// Above zero while this thread is inside Dispatch. Write then stops after the echo, which keeps a
// handler that logs from calling itself without end.
thread_local int handlerDepth = 0;

// Length of the well-formed UTF-8 sequence that starts text[0] (2 to 4), or 0.
std::size_t Utf8SequenceLength(std::string_view text) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  const unsigned char lead = byte(0);
  std::size_t length = 0;
  unsigned char low = 0x80;
  unsigned char high = 0xBF;  // allowed range of the second byte
  // C0 and C1 are left out because they could only start overlong forms. As an example, E2 82 AC
  // gives 3, while E0 80 80 gives 0 because 80 lies below the raised limit A0.
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    if (lead == 0xE0) low = 0xA0;   // no overlong forms
    if (lead == 0xED) high = 0x9F;  // no surrogates
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;  // nothing beyond U+10FFFF
  } else {
    return 0;
  }
  // The size is tested first, so a sequence cut off at the end of the text is not read past its
  // end.
  if (text.size() < length || byte(1) < low || byte(1) > high) return 0;
  for (std::size_t i = 2; i < length; ++i) {
    if (byte(i) < 0x80 || byte(i) > 0xBF) return 0;
  }
  return length;
}

// Builds a line such as "Exception: std::runtime_error: bad value [Player]"; the detail and the
// context name are left out when empty.
void Echo(const LogMessage& message) {
  State& state = GetState();
  {
    std::lock_guard lock(state.mutex);
    if (!state.echo) return;
  }
  std::string line = LogTypeName(message.type);
  line += ": ";
  if (!message.detail.empty()) {
    line += message.detail;
    line += ": ";
  }
  line += message.text;
  if (!message.contextName.empty()) {
    line += " [";
    line += message.contextName;
    line += "]";
  }
  // Escaped before the final newline is added: line breaks inside the message become \x0A, so each
  // message stays on one line.
  line = Console::EscapeForTerminal(line);
  line += '\n';
  std::lock_guard lock(state.echoMutex);
  std::fwrite(line.data(), 1, line.size(), stderr);
}

// Calls the handlers of one kind; never holds the lock while calling.
void Dispatch(const LogMessage& message, bool mainThreadHandlers) {
  State& state = GetState();
  std::vector<std::shared_ptr<HandlerEntry>> targets;
  {
    std::lock_guard lock(state.mutex);
    for (const auto& entry : state.handlers) {
      if (entry->mainThread == mainThreadHandlers && !entry->removed) {
        // Counted under the same lock that finds the entry, so a RemoveHandler that comes later
        // sees the pending call and waits for it.
        ++entry->inFlight;
        targets.push_back(entry);
      }
    }
  }
  ++handlerDepth;
  for (const auto& entry : targets) {
    bool skip = false;
    {
      std::lock_guard lock(state.mutex);
      // Checked again because an earlier handler of this round, or another thread, may have
      // removed the entry since it was picked.
      skip = entry->removed;
    }
    if (!skip) {
      try {
        entry->handler(message);
      } catch (...) {
        // A failing handler must not break the caller's log line.
      }
    }
    std::lock_guard lock(state.mutex);
    // Lowered for skipped and throwing handlers too; otherwise RemoveHandler would wait forever.
    --entry->inFlight;
    if (entry->inFlight == 0) state.idle.notify_all();
  }
  --handlerDepth;
}

int AddHandler(Console::Handler handler, bool mainThread) {
  State& state = GetState();
  auto entry = std::make_shared<HandlerEntry>();
  entry->mainThread = mainThread;
  entry->handler = std::move(handler);
  std::lock_guard lock(state.mutex);
  entry->id = state.nextId++;
  state.handlers.push_back(entry);
  return entry->id;
}

}  // namespace

const char* LogTypeName(LogType type) {
  switch (type) {
    case LogType::Error: return "Error";
    case LogType::Assert: return "Assert";
    case LogType::Warning: return "Warning";
    case LogType::Log: return "Log";
    case LogType::Exception: return "Exception";
  }
  return "Log";
}

void Console::Log(std::string_view text, const Object* context) { Write(LogType::Log, text, context); }
void Console::LogWarning(std::string_view text, const Object* context) {
  Write(LogType::Warning, text, context);
}
void Console::LogError(std::string_view text, const Object* context) { Write(LogType::Error, text, context); }
void Console::LogAssertion(std::string_view text, const Object* context) {
  Write(LogType::Assert, text, context);
}

void Console::LogException(const std::exception& error, const Object* context) {
  // typeid on the reference gives the dynamic type, so the detail names the class actually thrown,
  // not std::exception.
  const std::string type = DemangledTypeName(typeid(error));
  Write(LogType::Exception, error.what(), context, type);
}

// Rethrows to recover the type behind the pointer; a null pointer logs nothing.
void Console::LogException(std::exception_ptr error, const Object* context) {
  if (!error) return;
  try {
    std::rethrow_exception(error);
  } catch (const std::exception& e) {
    LogException(e, context);
  } catch (...) {
    Write(LogType::Exception, "unknown exception", context, "exception");
  }
}

void Console::Write(LogType type, std::string_view text, const Object* context, std::string_view detail) {
  // Exceptions pass a switched-off logger: a failure is never lost with the scripts' chatter.
  if (type != LogType::Exception && !GetState().enabled.load(std::memory_order_relaxed)) return;
  LogMessage message;
  message.type = type;
  message.text = std::string(text);
  message.detail = std::string(detail);
  message.fromMainThread = IsMainThread();
  // The context object is read on the main thread only; a message from another thread carries no
  // context, name or id.
  if (context != nullptr && message.fromMainThread) {
    message.context = context;
    message.contextName = context->GetName();
    message.contextId = context->GetInstanceID();
  }
  Echo(message);
  if (handlerDepth > 0) return;
  Dispatch(message, false);
  if (message.fromMainThread) {
    Dispatch(message, true);
  } else {
    State& state = GetState();
    std::lock_guard lock(state.mutex);
    // Bounded so that a flood from a worker with no frame loop running cannot grow without end.
    if (state.queued.size() < 10000) state.queued.push_back(std::move(message));
  }
}

int Console::AddMainThreadHandler(Handler handler) { return AddHandler(std::move(handler), true); }
int Console::AddThreadedHandler(Handler handler) { return AddHandler(std::move(handler), false); }

// Called outside a handler, it returns once no call of this handler is running, so the caller may
// then free what the handler uses. Called inside one, calls on other threads may still be running.
// An unknown id does nothing.
void Console::RemoveHandler(int id) {
  State& state = GetState();
  std::unique_lock lock(state.mutex);
  auto it = std::find_if(state.handlers.begin(), state.handlers.end(),
                         [id](const auto& entry) { return entry->id == id; });
  if (it == state.handlers.end()) return;
  // Copied because the erase invalidates the iterator, while the wait still needs the entry.
  std::shared_ptr<HandlerEntry> entry = *it;
  entry->removed = true;
  state.handlers.erase(it);
  // Inside a handler this thread may itself be one of the calls in flight: do not wait for it.
  if (handlerDepth == 0) {
    state.idle.wait(lock, [&] { return entry->inFlight == 0; });
  }
}

void Console::DeliverQueued() {
  State& state = GetState();
  std::deque<LogMessage> batch;
  {
    std::lock_guard lock(state.mutex);
    // Swapped out so that handlers run without the lock; messages queued meanwhile wait for the
    // next call. The handlers run on the calling thread.
    batch.swap(state.queued);
  }
  for (const LogMessage& message : batch) Dispatch(message, true);
}

// Keeps tabs, printable ASCII and well-formed UTF-8, and writes other bytes as \x and two hex
// digits: ESC followed by "[" becomes "\x1B[". Backslashes pass unchanged, so the result cannot be
// reliably turned back.
std::string Console::EscapeForTerminal(std::string_view text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(text.size());
  std::size_t i = 0;
  while (i < text.size()) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c >= 0x80) {
      const std::size_t length = Utf8SequenceLength(text.substr(i));
      // C1 controls (U+0080..U+009F, "\xC2\x80".."\xC2\x9F") drive terminals as ESC does.
      const bool c1Control = length == 2 && c == 0xC2 && static_cast<unsigned char>(text[i + 1]) <= 0x9F;
      if (length > 0 && !c1Control) {
        out.append(text.substr(i, length));
        i += length;
        continue;
      }
    } else if ((c >= 0x20 && c != 0x7F) || c == '\t') {
      out += static_cast<char>(c);
      ++i;
      continue;
    }
    // Moves on by a single byte, so valid text after a broken sequence is still recognised. For a
    // C1 control the second byte is no valid lead and is escaped in the next round.
    out += "\\x";
    out += kHex[c >> 4];
    out += kHex[c & 0xF];
    ++i;
  }
  return out;
}

void Console::SetEcho(bool on) {
  State& state = GetState();
  std::lock_guard lock(state.mutex);
  state.echo = on;
}

bool Console::GetEcho() {
  State& state = GetState();
  std::lock_guard lock(state.mutex);
  return state.echo;
}

void Console::SetLogEnabled(bool on) { GetState().enabled.store(on, std::memory_order_relaxed); }
bool Console::GetLogEnabled() { return GetState().enabled.load(std::memory_order_relaxed); }

}  // namespace engine
