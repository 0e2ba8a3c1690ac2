#include "core/log/LogHook.h"

#include <cstdio>
#include <memory>
#include <mutex>
#include <string>

#include "platform/engine/Console.h"

namespace club {

namespace {

std::mutex& SinkMutex()
{
    static std::mutex mutex;
    return mutex;
}

std::shared_ptr<const LogHook::Sink>& CurrentSink()
{
    static std::shared_ptr<const LogHook::Sink> sink;
    return sink;
}

void WriteToStderr(LogHook::Level level, std::string_view text)
{
    // One fprintf per line so that lines from several threads do not interleave.
    const std::string line = "[" + std::string(LogHook::LevelName(level)) + "] " +
                             engine::Console::EscapeForTerminal(text) + "\n";
    std::fputs(line.c_str(), stderr);
}

} // namespace

void LogHook::SetSink(Sink sink)
{
    std::shared_ptr<const Sink> next = sink ? std::make_shared<const Sink>(std::move(sink)) : nullptr;
    const std::lock_guard lock(SinkMutex());
    CurrentSink() = std::move(next);
}

void LogHook::Write(Level level, std::string_view text)
{
    std::shared_ptr<const Sink> sink;
    {
        const std::lock_guard lock(SinkMutex());
        sink = CurrentSink();
    }
    // Called outside the lock: a sink may log again or swap the sink.
    if (sink) {
        (*sink)(level, text);
    } else {
        WriteToStderr(level, text);
    }
}

std::string_view LogHook::LevelName(Level level)
{
    switch (level) {
    case Level::Info: return "Info";
    case Level::Warning: return "Warning";
    case Level::Error: return "Error";
    case Level::Exception: return "Exception";
    }
    return "Info";
}

} // namespace club
