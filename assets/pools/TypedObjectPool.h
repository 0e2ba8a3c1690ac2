#pragma once

#include <cstdint>
#include <functional>
#include <stdexcept>
#include <utility>
#include <vector>

#include "core/log/LogHook.h"

namespace club {

// Objects made by the caller, parked on a stack; the pool never makes any. The get and release
// callbacks (both optional) run as an object leaves and enters the pool. Main thread only.
template <typename T>
class TypedObjectPool {
public:
    using Callback = std::function<void(T&)>;

    TypedObjectPool(Callback onGet, Callback onRelease) : onGet_(std::move(onGet)), onRelease_(std::move(onRelease)) {}

    // Stored for the owner; the pool never changes it.
    std::int32_t CountAll = 0;
    std::int32_t CountActive() const { return CountAll - CountInactive(); }
    std::int32_t CountInactive() const { return static_cast<std::int32_t>(stack_.size()); }

    // The last released object. Throws std::logic_error on an empty pool (no callback runs).
    T Get()
    {
        if (stack_.empty()) {
            throw std::logic_error("object pool is empty: release an object before getting one");
        }
        T item = std::move(stack_.back());
        stack_.pop_back();
        if (onGet_) {
            onGet_(item);
        }
        return item;
    }

    // Releasing the object that is already on top is a caller's mistake: it is reported and
    // otherwise ignored, so the object can never be handed out twice.
    void Release(T item)
    {
        if (!stack_.empty() && stack_.back() == item) {
            LogHook::Warning("Internal error. Trying to destroy object that is already released to pool.");
            return;
        }
        if (onRelease_) {
            onRelease_(item);
        }
        stack_.push_back(std::move(item));
    }

private:
    Callback onGet_;
    Callback onRelease_;
    std::vector<T> stack_;
};

} // namespace club
