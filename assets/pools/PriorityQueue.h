#pragma once

#include <algorithm>
#include <cstdint>
#include <deque>
#include <stdexcept>
#include <utility>
#include <vector>

namespace club {

// Items by ascending priority number, equal numbers first in, first out. Levels live in a short
// sorted array (users queue under a handful of fixed numbers); an emptied level is dropped once it
// is the first. No count, no capacity. Main thread only.
template <typename T>
class PriorityQueue {
public:
    void Enqueue(std::int32_t priority, T item)
    {
        const auto at = std::lower_bound(levels_.begin(), levels_.end(), priority,
                                         [](const Level& level, std::int32_t p) { return level.priority < p; });
        if (at != levels_.end() && at->priority == priority) {
            at->items.push_back(std::move(item));
            return;
        }
        levels_.insert(at, Level{priority, {}})->items.push_back(std::move(item));
    }

    // Throws std::logic_error("priority queue is empty.") when there is nothing to take.
    T Dequeue()
    {
        Level& first = FirstLevel();
        T item = std::move(first.items.front());
        first.items.pop_front();
        return item;
    }

    T& Peek() { return FirstLevel().items.front(); }

    bool IsEmpty()
    {
        DropEmptyFront();
        return levels_.empty();
    }

    void Clear() { levels_.clear(); }

private:
    struct Level {
        std::int32_t priority;
        std::deque<T> items;
    };

    void DropEmptyFront()
    {
        const auto firstFilled =
            std::find_if(levels_.begin(), levels_.end(), [](const Level& level) { return !level.items.empty(); });
        levels_.erase(levels_.begin(), firstFilled);
    }

    Level& FirstLevel()
    {
        DropEmptyFront();
        if (levels_.empty()) {
            throw std::logic_error("priority queue is empty.");
        }
        return levels_.front();
    }

    std::vector<Level> levels_;
};

} // namespace club
