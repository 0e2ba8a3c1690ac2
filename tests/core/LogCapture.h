/*
 * Installs a sink in the process-wide log hook that copies each line, with its level, into a list
 * under a mutex; Lines copies that list, Take empties it, and the destructor removes the sink.
 */
#pragma once

#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "core/log/LogHook.h"

namespace club::test {

// Collects what the core writes through its log hook while it lives, then puts the default back.
class LogCapture {
public:
    struct Line {
        LogHook::Level level;
        std::string text;
    };

    LogCapture()
    {
        // The sink holds this object's address, which is why copying is deleted.
        LogHook::SetSink([this](LogHook::Level level, std::string_view text) {
            const std::lock_guard lock(mutex_);
            // The text arrives as a view, so it is copied to outlast the call.
            lines_.push_back({level, std::string(text)});
        });
    }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;
    ~LogCapture() { LogHook::SetSink(nullptr); }

    std::vector<Line> Lines() const
    {
        const std::lock_guard lock(mutex_);
        return lines_;
    }

    std::vector<Line> Take()
    {
        const std::lock_guard lock(mutex_);
        return std::exchange(lines_, {});
    }

    bool AnyContains(const std::string& part) const
    {
        // Readers are const yet must lock, hence the mutable mutex.
        const std::lock_guard lock(mutex_);
        for (const auto& line : lines_) {
            if (line.text.find(part) != std::string::npos) {
                return true;
            }
        }
        return false;
    }

private:
    mutable std::mutex mutex_;
    std::vector<Line> lines_;
};

} // namespace club::test
