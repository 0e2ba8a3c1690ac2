/*
 * Builds the default channel and attaches its two filters before handing it to the manager, so it
 * is complete once it becomes the default.
 */
#include "net/http/BrenzoHttpManager.h"

#include "net/http/BrenzoTrafficLogFilter.h"
#include "net/http/BrenzoSessionFilter.h"

namespace club {

void BrenzoHttpManager::CreateDefaultChannel() {
  auto channel = std::make_shared<BrenzoChannel>();
  channel->AddFilter(std::make_shared<BrenzoInspectFilter>());
  channel->AddFilter(std::make_shared<BrenzoSessionFilter>());
  SetDefaultChannel(std::move(channel));
}

}  // namespace club
