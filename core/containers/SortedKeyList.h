#pragma once

#include <algorithm>
#include <cstdint>
#include <stdexcept>
#include <vector>

namespace club {

// Base of the items of a SortedKeyList: compares the item's own integer key with the given one.
class SortedKeyItem {
public:
    virtual ~SortedKeyItem() = default;
    // Negative when the item's key is below key, 0 when equal, positive when above.
    virtual int CompareKey(int key) const = 0;
};

// Items (not owned) in ascending key order, found, inserted and removed by binary search. Slots
// may hold null; a search drops the nulls it meets. Main thread only.
template <typename T>
class SortedKeyList {
public:
    // Slots, nulls included.
    std::int32_t Count() const { return static_cast<std::int32_t>(items_.size()); }

    // Direct slot access; throws std::out_of_range for an index outside the list.
    T* operator[](std::int32_t index) const { return items_.at(Slot(index)); }
    void Set(std::int32_t index, T* item) { items_.at(Slot(index)) = item; }

    T* Find(int key)
    {
        std::int32_t index = -1;
        return FindWithIndex(key, index);
    }

    // index is the found slot, -1 when nothing is found.
    T* FindWithIndex(int key, std::int32_t& index)
    {
        std::int32_t insertAt = 0;
        index = Search(key, insertAt);
        return index < 0 ? nullptr : items_[static_cast<std::size_t>(index)];
    }

    // Inserts at the key's place, before an item with an equal key that the search met.
    bool Insert(int key, T* item)
    {
        std::int32_t insertAt = 0;
        Search(key, insertAt);
        if (insertAt < Count()) {
            items_.insert(items_.begin() + std::max<std::int32_t>(insertAt, 0), item);
        } else {
            items_.push_back(item);
        }
        return true;
    }

    bool RemoveKey(int key)
    {
        std::int32_t insertAt = 0;
        const std::int32_t index = Search(key, insertAt);
        if (index < 0) {
            return false;
        }
        items_.erase(items_.begin() + index);
        return true;
    }

    bool RemoveAt(std::int32_t index)
    {
        if (index < 0 || index >= Count()) {
            return false;
        }
        items_.erase(items_.begin() + index);
        return true;
    }

    // Removes the first slot holding this very item.
    bool Remove(const T* item)
    {
        const auto found = std::find(items_.begin(), items_.end(), item);
        if (found == items_.end()) {
            return false;
        }
        items_.erase(found);
        return true;
    }

    void Clear() { items_.clear(); }

private:
    static std::size_t Slot(std::int32_t index)
    {
        if (index < 0) {
            throw std::out_of_range("sorted list index");
        }
        return static_cast<std::size_t>(index);
    }

    // Binary search that drops null slots it lands on. Returns the matching slot or -1; insertAt
    // is where an item of this key belongs.
    std::int32_t Search(int key, std::int32_t& insertAt)
    {
        std::int32_t low = 0;
        std::int32_t high = Count() - 1;
        std::int32_t mid = (low + high) / 2;
        insertAt = 0;
        while (high >= low) {
            // The slot that moves into mid is examined next; mid stays unless the removals left it
            // past the end, where it is taken from the narrowed range again.
            while (true) {
                if (mid >= Count()) {
                    mid = (low + high) / 2;
                }
                if (items_[static_cast<std::size_t>(mid)] != nullptr) {
                    break;
                }
                items_.erase(items_.begin() + mid);
                --high;
                if (high < low) {
                    return -1;
                }
            }
            const int c = items_[static_cast<std::size_t>(mid)]->CompareKey(key);
            if (c == 0) {
                insertAt = mid;
                return mid;
            }
            if (c < 0) {
                low = mid + 1;
                insertAt = mid + 1;
            } else {
                high = mid - 1;
                insertAt = mid;
            }
            mid = (low + high) / 2;
        }
        return -1;
    }

    std::vector<T*> items_;
};

} // namespace club
