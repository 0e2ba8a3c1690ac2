#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <mutex>
#include <utility>

namespace club {

// First-in, first-out queue shared by threads, optionally bounded. Every operation holds the
// queue's one lock; waiting producers and consumers sleep on its condition and re-test after each
// wake-up. Every change of the item count wakes all waiters. A consumer blocked in Dequeue is
// stopped by an item it recognises as the end (the file log uses an empty item).
template <typename T>
class BlockingQueue {
public:
    // A capacity of 0 or less makes the queue unbounded.
    explicit BlockingQueue(std::int32_t capacity) : capacity_(capacity), bounded_(capacity > 0) {}
    BlockingQueue(const BlockingQueue&) = delete;
    BlockingQueue& operator=(const BlockingQueue&) = delete;

    std::int32_t Capacity() const { return capacity_; }

    std::int32_t Count() const
    {
        const std::lock_guard lock(mutex_);
        return static_cast<std::int32_t>(items_.size());
    }

    bool IsEmpty() const { return Count() == 0; }

    bool IsFull() const
    {
        const std::lock_guard lock(mutex_);
        return FullLocked();
    }

    // Waits while the queue is bounded and full.
    void Enqueue(T item)
    {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [this] { return !FullLocked(); });
        items_.push_back(std::move(item));
        changed_.notify_all();
    }

    // False at once, with the item left with the caller, when the queue is bounded and full.
    bool TryEnqueue(T&& item) { return TryEnqueueImpl(std::move(item)); }
    bool TryEnqueue(const T& item) { return TryEnqueueImpl(item); }

    // Waits without a time limit while the queue is empty.
    T Dequeue()
    {
        std::unique_lock lock(mutex_);
        changed_.wait(lock, [this] { return !items_.empty(); });
        T item = std::move(items_.front());
        items_.pop_front();
        changed_.notify_all();
        return item;
    }

    // False at once when empty; item is then left untouched.
    bool TryDequeue(T& item)
    {
        const std::lock_guard lock(mutex_);
        if (items_.empty()) {
            return false;
        }
        item = std::move(items_.front());
        items_.pop_front();
        changed_.notify_all();
        return true;
    }

    // A copy of the head item, which stays; wakes nobody.
    bool TryPeek(T& item) const
    {
        const std::lock_guard lock(mutex_);
        if (items_.empty()) {
            return false;
        }
        item = items_.front();
        return true;
    }

    void Clear()
    {
        const std::lock_guard lock(mutex_);
        items_.clear();
        changed_.notify_all();
    }

private:
    bool FullLocked() const { return bounded_ && static_cast<std::int64_t>(items_.size()) >= capacity_; }

    template <typename U>
    bool TryEnqueueImpl(U&& item)
    {
        const std::lock_guard lock(mutex_);
        if (FullLocked()) {
            return false;
        }
        items_.push_back(std::forward<U>(item));
        changed_.notify_all();
        return true;
    }

    const std::int32_t capacity_;
    const bool bounded_;
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::deque<T> items_;
};

} // namespace club
