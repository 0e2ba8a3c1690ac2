/*
 * Returns registry references to Lua from whichever thread drops them: the main thread unrefs at
 * once, other threads queue the number for a later drain. Holders share the handle, which may
 * outlive its state.
 */
#include "platform/bridge/LuaFunction.h"

#include "platform/bridge/HostFailure.h"
#include "platform/bridge/LuaState.h"
#include "platform/bridge/Texts.h"
#include "platform/engine/MainThread.h"

namespace bridge {

void StateHandle::Release(int ref) {
  if (ref == LUA_NOREF || ref == LUA_REFNIL) return;
  if (engine::IsMainThread()) {
    // Once the state is closed L_ must not be touched, so the reference is just dropped.
    if (!closed_) luaL_unref(L_, LUA_REGISTRYINDEX, ref);
    return;
  }
  std::lock_guard<std::mutex> lock(mutex_);
  pending_.push_back(ref);
  anyPending_.store(true, std::memory_order_release);
}

void StateHandle::DrainQueuedReleases() {
  std::vector<int> refs;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    // Cleared under the lock that Release sets it under, so a reference queued after the swap
    // raises it again and is not lost.
    anyPending_.store(false, std::memory_order_relaxed);
    if (pending_.empty()) return;
    refs.swap(pending_);
  }
  if (closed_) return;
  for (int ref : refs) luaL_unref(L_, LUA_REGISTRYINDEX, ref);
}

std::size_t StateHandle::GetPendingReleaseCount() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return pending_.size();
}

LuaReference::LuaReference(std::shared_ptr<StateHandle> handle, int ref, const void* pointer)
    : handle_(std::move(handle)), ref_(ref), pointer_(pointer) {}

LuaReference::~LuaReference() {
  Release();
}

void LuaReference::AddRef() noexcept {
  if (ref_ != LUA_NOREF) ++useCount_;
}

void LuaReference::Dispose() {
  if (ref_ == LUA_NOREF) return;
  if (--useCount_ <= 0) Release();
}

void LuaReference::Release() {
  // Clearing ref_ makes a repeated release harmless: the destructor after a final Dispose passes
  // LUA_NOREF, which the handle ignores.
  int ref = ref_;
  ref_ = LUA_NOREF;
  useCount_ = 0;
  if (handle_) handle_->Release(ref);
}

void LuaReference::ThrowDisposed() {
  throw HostFailure(std::string(texts::kFunctionDisposed));
}

}  // namespace bridge
