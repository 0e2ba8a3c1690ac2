#pragma once

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

namespace club {

// The listeners of one event. It can be walked while callbacks add or remove listeners: changes
// made during a walk are held back and applied, adds before removes, when the walk ends. Main
// thread only.
template <typename T>
class ListenerList {
public:
    std::int32_t Count() const { return static_cast<std::int32_t>(items_.size()); }

    // Looks at the current items only (not at changes held back during a walk).
    bool Contains(const T& item) const { return std::find(items_.begin(), items_.end(), item) != items_.end(); }

    // No duplicate test.
    void Add(T item)
    {
        if (depth_ > 0) {
            pendingAdds_.push_back(std::move(item));
        } else {
            items_.push_back(std::move(item));
        }
    }

    // Removes the first equal item (nothing when absent).
    void Remove(const T& item)
    {
        if (depth_ > 0) {
            pendingRemoves_.push_back(item);
        } else {
            RemoveFirst(item);
        }
    }

    // Calls callback(item) for each item in order, skipping items removed during this walk;
    // items added during the walk are not called in it. An exception from the callback ends the
    // walk and travels to the caller; the held-back changes are applied all the same, so the list
    // never stays in the walking state. A nested walk (a callback that walks the same list) sees
    // the same items, and the changes wait for the outermost walk to end.
    template <typename Callback>
    void ForEach(Callback&& callback)
    {
        const WalkGuard guard(*this);
        for (std::size_t index = 0; index < items_.size(); ++index) {
            const T& item = items_[index];
            if (IsPendingRemove(item)) {
                continue;
            }
            callback(item);
        }
    }

private:
    class WalkGuard {
    public:
        explicit WalkGuard(ListenerList& list) : list_(list) { ++list_.depth_; }
        WalkGuard(const WalkGuard&) = delete;
        WalkGuard& operator=(const WalkGuard&) = delete;
        ~WalkGuard()
        {
            if (--list_.depth_ == 0) {
                list_.ApplyPending();
            }
        }

    private:
        ListenerList& list_;
    };

    bool IsPendingRemove(const T& item) const
    {
        return !pendingRemoves_.empty() &&
               std::find(pendingRemoves_.begin(), pendingRemoves_.end(), item) != pendingRemoves_.end();
    }

    void RemoveFirst(const T& item)
    {
        const auto found = std::find(items_.begin(), items_.end(), item);
        if (found != items_.end()) {
            items_.erase(found);
        }
    }

    void ApplyPending()
    {
        if (!pendingAdds_.empty()) {
            for (auto& item : pendingAdds_) {
                items_.push_back(std::move(item));
            }
            pendingAdds_.clear();
        }
        if (!pendingRemoves_.empty()) {
            for (const auto& item : pendingRemoves_) {
                RemoveFirst(item);
            }
            pendingRemoves_.clear();
        }
    }

    std::vector<T> items_;
    std::vector<T> pendingAdds_;
    std::vector<T> pendingRemoves_;
    int depth_ = 0;
};

} // namespace club
