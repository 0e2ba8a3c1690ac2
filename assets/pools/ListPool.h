#pragma once

#include <memory>
#include <vector>

#include "assets/pools/StackPool.h"

namespace club {

// Lists by element type, emptied on release (the storage stays), shared by every user of that
// element type for the whole run. Main thread only.
template <typename T>
class ListPool {
public:
    using List = std::vector<T>;

    static std::shared_ptr<List> Get() { return Pool().Get(); }
    // Throws std::logic_error for the list released last (see StackPool::Release).
    static void Release(std::shared_ptr<List> list) { Pool().Release(std::move(list)); }

private:
    static StackPool<List>& Pool()
    {
        static StackPool<List> pool(nullptr, [](List& list) { list.clear(); });
        return pool;
    }
};

} // namespace club
