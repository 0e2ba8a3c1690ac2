#pragma once

#include <algorithm>
#include <cstdint>
#include <limits>
#include <unordered_map>
#include <vector>

namespace club {

// How a MultiMap treats its values. The default suits plain references: a value that tests false
// is "null", and nothing is an engine object. A map of engine objects supplies a policy whose
// DestroyOverCap destroys the object through the engine and returns true.
template <typename V>
struct MultiMapValuePolicy {
    static bool IsNull(const V& value) { return !static_cast<bool>(value); }
    // Called for a value refused over the cap; true when it was an engine object and is now destroyed.
    static bool DestroyOverCap(const V&) { return false; }
};

// Values filed under a key, several per key, in the order they were added; used as a stack per key
// by the pools (Pop takes the last). The map does not own the values. Main thread only.
template <typename K, typename V, typename Policy = MultiMapValuePolicy<V>, typename Hash = std::hash<K>>
class MultiMap {
public:
    using List = std::vector<V>;

    // Returns the key's list size afterwards, 0 for a null value (the key is then not created).
    std::int32_t Add(const K& key, const V& value, bool destroyOverCap, bool distinct)
    {
        if (Policy::IsNull(value)) {
            return 0;
        }
        List& list = *GetList(key, true);
        if (distinct && std::find(list.begin(), list.end(), value) != list.end()) {
            return Size(list);
        }
        if (Size(list) >= cap_ && destroyOverCap && Policy::DestroyOverCap(value)) {
            return Size(list);
        }
        list.push_back(value);
        return Size(list);
    }

    // The key's live list (changes made through it change the map); with create, an absent key
    // gets an empty list. Null when the key is absent and create is false.
    List* GetList(const K& key, bool create)
    {
        const auto found = map_.find(key);
        if (found != map_.end()) {
            return &found->second;
        }
        if (!create) {
            return nullptr;
        }
        return &map_.emplace(key, List{}).first->second;
    }

    std::int32_t Count(const K& key) const
    {
        const auto found = map_.find(key);
        return found == map_.end() ? 0 : Size(found->second);
    }

    // Takes the last value of the key (a default, null value when there is none); a key whose list
    // becomes empty is dropped.
    V Pop(const K& key)
    {
        const auto found = map_.find(key);
        if (found == map_.end() || found->second.empty()) {
            return V{};
        }
        V value = std::move(found->second.back());
        found->second.pop_back();
        if (found->second.empty()) {
            map_.erase(found);
        }
        return value;
    }

    // Removes the first occurrence; returns the size left, dropping the key at 0.
    std::int32_t Remove(const K& key, const V& value)
    {
        if (Policy::IsNull(value)) {
            return 0;
        }
        const auto found = map_.find(key);
        if (found == map_.end()) {
            return 0;
        }
        List& list = found->second;
        const auto at = std::find(list.begin(), list.end(), value);
        if (at != list.end()) {
            list.erase(at);
        }
        if (!list.empty()) {
            return Size(list);
        }
        map_.erase(found);
        return 0;
    }

    void RemoveKey(const K& key) { map_.erase(key); }

    std::int32_t TotalCount() const
    {
        std::int64_t total = 0;
        for (const auto& [key, list] : map_) {
            total += static_cast<std::int64_t>(list.size());
        }
        return static_cast<std::int32_t>(std::min<std::int64_t>(total, std::numeric_limits<std::int32_t>::max()));
    }

    // The keys present, in no particular order.
    std::vector<K> Keys() const
    {
        std::vector<K> keys;
        keys.reserve(map_.size());
        for (const auto& [key, list] : map_) {
            keys.push_back(key);
        }
        return keys;
    }

    void SetCap(std::int32_t cap) { cap_ = cap; }
    std::int32_t Cap() const { return cap_; }

private:
    static std::int32_t Size(const List& list) { return static_cast<std::int32_t>(list.size()); }

    // Node-based: a list's address stays valid while its key is present.
    std::unordered_map<K, List, Hash> map_;
    std::int32_t cap_ = std::numeric_limits<std::int32_t>::max();
};

} // namespace club
