/*
 * Supplies the two wrapper start-ups: a coroutine awaiting its callback's task, and a plain
 * function that throws when called.
 */
#include "core/app/ManagerWrapper.h"

#include <stdexcept>

namespace club {

engine::Task ManagerWrapper::StartUp() {
  if (startUp_) co_await startUp_();
}

engine::Task SyncManagerWrapper::StartUp() {
  throw std::logic_error("Can not aysnc startup a SyncManagerWrapper");
}

}  // namespace club
