#pragma once

#include <concepts>
#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <utility>
#include <vector>

namespace club {

// Objects the pool makes itself (when empty), parked on a stack; the get and release callbacks
// (both optional) run as an object leaves and enters the pool. Main thread only.
template <typename T>
    requires std::default_initializable<T>
class StackPool {
public:
    using Callback = std::function<void(T&)>;

    StackPool(Callback onGet, Callback onRelease) : onGet_(std::move(onGet)), onRelease_(std::move(onRelease)) {}

    // Objects made since construction or the last Clear; also settable by the owner.
    std::int32_t CountAll = 0;
    std::int32_t CountActive() const { return CountAll - CountInactive(); }
    std::int32_t CountInactive() const { return static_cast<std::int32_t>(stack_.size()); }

    std::shared_ptr<T> Get()
    {
        std::shared_ptr<T> item;
        if (stack_.empty()) {
            item = std::make_shared<T>();
            ++CountAll;
        } else {
            item = std::move(stack_.back());
            stack_.pop_back();
        }
        if (onGet_) {
            onGet_(*item);
        }
        return item;
    }

    // Throws std::logic_error, leaving the pool unchanged, when the object is the one released
    // last (an immediate double release) or null. Only the top is compared.
    void Release(std::shared_ptr<T> item)
    {
        if (!item) {
            throw std::invalid_argument("cannot release nothing to a pool");
        }
        if (!stack_.empty() && stack_.back() == item) {
            throw std::logic_error("Internal error. Trying to destroy object that is already released to pool.");
        }
        if (onRelease_) {
            onRelease_(*item);
        }
        stack_.push_back(std::move(item));
    }

    // Forgets every parked object (holders elsewhere keep theirs); CountAll = 0.
    void Clear()
    {
        stack_.clear();
        CountAll = 0;
    }

private:
    Callback onGet_;
    Callback onRelease_;
    std::vector<std::shared_ptr<T>> stack_;
};

} // namespace club
