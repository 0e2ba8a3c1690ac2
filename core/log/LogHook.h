#pragma once

#include <functional>
#include <string_view>

namespace club {

// The one place where the core's small utilities write their notes, warnings and caught failures.
// Until the log manager is up this goes to stderr; the start-up replaces the sink with one that
// forwards to the log manager (and tests install a capturing sink). Callable from any thread.
class LogHook {
public:
    enum class Level { Info, Warning, Error, Exception };
    using Sink = std::function<void(Level, std::string_view)>;

    // An empty sink puts the default (stderr) back.
    static void SetSink(Sink sink);
    static void Write(Level level, std::string_view text);

    static void Info(std::string_view text) { Write(Level::Info, text); }
    static void Warning(std::string_view text) { Write(Level::Warning, text); }
    static void Error(std::string_view text) { Write(Level::Error, text); }
    static void Exception(std::string_view text) { Write(Level::Exception, text); }

    static std::string_view LevelName(Level level);
};

} // namespace club
