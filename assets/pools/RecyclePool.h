#pragma once

#include <concepts>
#include <deque>
#include <memory>
#include <unordered_set>

#include "assets/pools/IRecyclable.h"

namespace club {

// Spare records for reuse: Get hands out the oldest parked one (or a new one), Release resets and
// parks a record unless it is parked already. No capacity limit. Main thread only.
template <typename T>
    requires std::derived_from<T, IRecyclable> && std::default_initializable<T>
class RecyclePool {
public:
    std::shared_ptr<T> Get()
    {
        if (free_.empty()) {
            return std::make_shared<T>();
        }
        std::shared_ptr<T> item = std::move(free_.front());
        free_.pop_front();
        parked_.erase(item.get());
        return item;
    }

    // A record already parked is ignored (its Reset is not called again); null is ignored.
    void Release(std::shared_ptr<T> item)
    {
        if (!item || parked_.contains(item.get())) {
            return;
        }
        item->Reset();
        parked_.insert(item.get());
        free_.push_back(std::move(item));
    }

    std::size_t ParkedCount() const { return free_.size(); }

private:
    std::deque<std::shared_ptr<T>> free_;
    std::unordered_set<const T*> parked_;
};

} // namespace club
