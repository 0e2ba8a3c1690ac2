#pragma once

#include <cstdint>
#include <memory>

#include "net/http/BrenzoChannel.h"
#include "net/http/ThreadedHttpManager.h"

namespace club {

// The threaded manager of a Brenzo service: its default channel is a BrenzoChannel with the
// Brenzo inspect filter, then the session filter.
class BrenzoHttpManager : public ThreadedHttpManager {
 public:
  BrenzoHttpManager() = default;
  BrenzoHttpManager(std::int32_t threads, std::int32_t bufferSize)
      : ThreadedHttpManager(threads, bufferSize) {}

  void CreateDefaultChannel() override;
  // The default channel when it is a BrenzoChannel.
  std::shared_ptr<BrenzoChannel> Channel() const { return DefaultChannel<BrenzoChannel>(); }
};

}  // namespace club
