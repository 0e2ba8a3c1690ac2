#pragma once

#include <cstdint>
#include <deque>
#include <exception>
#include <memory>
#include <string>
#include <utility>

#include "core/events/Delegate.h"
#include "core/log/LogHook.h"

namespace club {

// An ordered list of one-argument callbacks, all called with one value. A callback may add, remove
// or clear callbacks of the same list while it is being invoked, and a failing callback does not
// stop the others. Spare nodes go to a store shared by every list of the same argument type, so a
// steady stream of requests allocates no nodes once the store holds enough. Main thread only.
template <typename Arg, typename Callback = Delegate<void(Arg)>>
class CallbackList {
public:
    CallbackList() = default;
    CallbackList(const CallbackList&) = delete;
    CallbackList& operator=(const CallbackList&) = delete;
    ~CallbackList()
    {
        // Stored, not freed, so that a node whose callback is still running in another list's walk
        // stays valid; only a list that outlives the store (a static one at exit) frees its nodes.
        Node* node = head_;
        while (node != nullptr) {
            Node* next = node->next;
            if (storeAlive_) {
                StoreNode(node);
            } else {
                delete node;
            }
            node = next;
        }
    }

    // The same callback may be added several times; it is then called once per addition. A blank
    // callback is kept until the next sweep, never called.
    void Add(Callback callback)
    {
        Node* node = TakeNode();
        node->callback = std::move(callback);
        node->owner = this;
        ++node->links;
        node->prev = tail_;
        node->next = nullptr;
        if (tail_ != nullptr) {
            tail_->next = node;
        } else {
            head_ = node;
        }
        tail_ = node;
        ++count_;
    }

    // Takes out the first node holding an equal callback; during an invocation it is only blanked.
    void Remove(const Callback& callback)
    {
        for (Node* node = head_; node != nullptr; node = node->next) {
            if (static_cast<bool>(node->callback) && node->callback == callback) {
                if (invoking_ > 0) {
                    node->callback = Callback{};
                } else {
                    Unlink(node);
                    StoreNode(node);
                }
                return;
            }
        }
    }

    // Takes out every node at once, also during an invocation.
    void Clear()
    {
        Node* node = head_;
        head_ = nullptr;
        tail_ = nullptr;
        count_ = 0;
        while (node != nullptr) {
            Node* next = node->next;
            node->owner = nullptr;
            node->prev = nullptr;
            node->next = nullptr;
            StoreNode(node);
            node = next;
        }
    }

    // Calls every callback in list order. Callbacks added meanwhile run in the same walk; removed
    // ones are passed over; when the running callback's own node leaves the list (a clear), the
    // walk ends after it. A std::exception from a callback is logged and the walk goes on.
    void Invoke(Arg argument)
    {
        if (head_ == nullptr) {
            return;
        }
        {
            const InvokeGuard guard(*this);
            Node* node = head_;
            while (node != nullptr) {
                const std::uint64_t links = node->links;
                if (static_cast<bool>(node->callback)) {
                    // A copy: the callback may blank or reuse its own node while it runs.
                    const Callback callback = node->callback;
                    try {
                        callback(argument);
                    } catch (const std::exception& error) {
                        LogHook::Exception(std::string("callback failed: ") + error.what());
                    }
                }
                if (node->owner != this || node->links != links) {
                    break;
                }
                node = node->next;
            }
        }
        if (invoking_ == 0) {
            Sweep();
        }
    }

    // Nodes in the list, blank ones included until they are swept.
    std::int32_t Count() const { return count_; }

    // Spare nodes in the store shared by the lists of this argument type.
    static std::size_t SpareNodes() { return FreeNodes().size(); }

private:
    struct Node {
        Callback callback;
        Node* prev = nullptr;
        Node* next = nullptr;
        const CallbackList* owner = nullptr;
        // Counts the times the node was linked into a list, so a walk notices a node that was
        // stored and reused while its callback ran.
        std::uint64_t links = 0;
    };

    class InvokeGuard {
    public:
        explicit InvokeGuard(CallbackList& list) : list_(list) { ++list_.invoking_; }
        InvokeGuard(const InvokeGuard&) = delete;
        InvokeGuard& operator=(const InvokeGuard&) = delete;
        ~InvokeGuard() { --list_.invoking_; }

    private:
        CallbackList& list_;
    };

    struct Store {
        Store() { storeAlive_ = true; }
        Store(const Store&) = delete;
        Store& operator=(const Store&) = delete;
        ~Store() { storeAlive_ = false; }
        std::deque<std::unique_ptr<Node>> nodes;
    };

    static std::deque<std::unique_ptr<Node>>& FreeNodes()
    {
        static Store store;
        return store.nodes;
    }

    static Node* TakeNode()
    {
        auto& store = FreeNodes();
        if (store.empty()) {
            return new Node;
        }
        Node* node = store.front().release();
        store.pop_front();
        return node;
    }

    static void StoreNode(Node* node)
    {
        node->callback = Callback{};
        node->owner = nullptr;
        node->prev = nullptr;
        node->next = nullptr;
        FreeNodes().push_back(std::unique_ptr<Node>(node));
    }

    void Unlink(Node* node)
    {
        if (node->prev != nullptr) {
            node->prev->next = node->next;
        } else {
            head_ = node->next;
        }
        if (node->next != nullptr) {
            node->next->prev = node->prev;
        } else {
            tail_ = node->prev;
        }
        node->prev = nullptr;
        node->next = nullptr;
        node->owner = nullptr;
        --count_;
    }

    void Sweep()
    {
        Node* node = head_;
        while (node != nullptr) {
            Node* next = node->next;
            if (!static_cast<bool>(node->callback)) {
                Unlink(node);
                StoreNode(node);
            }
            node = next;
        }
    }

    static inline bool storeAlive_ = false;

    Node* head_ = nullptr;
    Node* tail_ = nullptr;
    std::int32_t count_ = 0;
    int invoking_ = 0;
};

} // namespace club
