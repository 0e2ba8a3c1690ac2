#pragma once

#include <atomic>
#include <memory>
#include <mutex>
#include <string_view>
#include <vector>

#include "platform/bridge/LuaApi.h"

namespace bridge {

class LuaState;

// What holders and callbacks keep of their state: it outlives the state, so that a holder used
// after the state was closed can tell. Releases requested off the main thread wait in a queue
// that the main thread drains.
class StateHandle {
 public:
  StateHandle(lua_State* L, LuaState* state) : L_(L), state_(state) {}

  // Main thread only. Null once the state is closed.
  LuaState* GetState() const noexcept { return closed_ ? nullptr : state_; }
  lua_State* GetMain() const noexcept { return closed_ ? nullptr : L_; }
  bool IsClosed() const noexcept { return closed_; }
  void MarkClosed() noexcept { closed_ = true; }

  // Any thread: releases a registry reference now (main thread, open state) or queues it.
  void Release(int ref);
  // Main thread: carries out queued releases (inline when there are none, before every call).
  void DrainReleases() {
    if (anyPending_.load(std::memory_order_acquire)) DrainQueuedReleases();
  }
  std::size_t GetPendingReleaseCount() const;

 private:
  void DrainQueuedReleases();

  lua_State* L_;
  LuaState* state_;
  bool closed_ = false;
  mutable std::mutex mutex_;
  std::vector<int> pending_;
  // Set with a queued release: the main thread's drain before every call then costs no lock.
  std::atomic<bool> anyPending_{false};
};

// The host-side owner of a registry reference to one Lua value, with a use count: AddRef raises
// it, Dispose lowers it and releases the reference at zero. Destroying the holder releases it too
// (queued when that happens off the main thread). A released holder counts as no value at all.
class LuaReference {
 public:
  LuaReference(std::shared_ptr<StateHandle> handle, int ref, const void* pointer);
  LuaReference(const LuaReference&) = delete;
  LuaReference& operator=(const LuaReference&) = delete;
  virtual ~LuaReference();

  void AddRef() noexcept;
  void Dispose();
  int GetUseCount() const noexcept { return useCount_; }
  // False once released or once the state is closed.
  bool IsAlive() const noexcept { return ref_ != LUA_NOREF && handle_ && !handle_->IsClosed(); }
  int GetRef() const noexcept { return ref_; }
  // The identity of the referenced Lua value (stable while the reference is held).
  const void* GetPointer() const noexcept { return pointer_; }
  // Pushes the value, or nil when released.
  void Push(lua_State* L) const {
    if (IsAlive()) {
      lua_rawgeti(L, LUA_REGISTRYINDEX, ref_);
    } else {
      lua_pushnil(L);
    }
  }
  const std::shared_ptr<StateHandle>& GetHandle() const noexcept { return handle_; }
  // The state, or a HostFailure (the function has been disposed of) once it is closed.
  LuaState& GetStateOrThrow() const {
    LuaState* state = handle_ ? handle_->GetState() : nullptr;
    if (state == nullptr) ThrowDisposed();
    return *state;
  }
  // Throws the HostFailure of a call to a released function or into a closed state.
  [[noreturn]] static void ThrowDisposed();

 private:
  void Release();

  std::shared_ptr<StateHandle> handle_;
  int ref_;
  const void* pointer_;
  int useCount_ = 1;
};

// A Lua function held by host code.
class LuaFunction : public LuaReference {
 public:
  using LuaReference::LuaReference;
  // Calls the function under protection with the traceback; a Lua error comes back as a
  // HostFailure whose inner cause is the state's last host failure. Defined in Call.h.
  template <class R = void, class... A>
  R Call(A&&... args);
};

// A Lua table held by host code.
class LuaTable : public LuaReference {
 public:
  using LuaReference::LuaReference;
};

// A Lua coroutine held by host code (variant arguments).
class LuaThread : public LuaReference {
 public:
  using LuaReference::LuaReference;
};

using FunctionHolder = std::shared_ptr<LuaFunction>;
using TableHolder = std::shared_ptr<LuaTable>;

}  // namespace bridge
