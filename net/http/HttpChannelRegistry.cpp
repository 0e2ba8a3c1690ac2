/*
 * Ties a manager's channels to it: a channel taken in gets its manager pointer, and one that is
 * replaced or removed first loses its queued responses and then that pointer.
 */
#include "net/http/HttpChannelRegistry.h"

namespace club {

void HttpChannelRegistry::SetDefaultChannel(std::shared_ptr<HttpChannel> channel) {
  // Detaching comes before adopting, so passing the current default again empties its queue but
  // leaves its manager set.
  if (default_) {
    default_->Clear();
    default_->SetManager(nullptr);
  }
  default_ = std::move(channel);
  if (default_) default_->SetManager(owner_);
}

void HttpChannelRegistry::AddChannel(const std::string& name, std::shared_ptr<HttpChannel> channel) {
  if (!channel || named_.contains(name)) return;
  channel->SetManager(owner_);
  named_.emplace(name, std::move(channel));
}

void HttpChannelRegistry::RemoveChannel(const std::string& name) {
  const auto found = named_.find(name);
  if (found == named_.end()) return;
  found->second->Clear();
  found->second->SetManager(nullptr);
  named_.erase(found);
}

std::shared_ptr<HttpChannel> HttpChannelRegistry::GetChannel(const std::string& name) const {
  const auto found = named_.find(name);
  return found == named_.end() ? nullptr : found->second;
}

void HttpChannelRegistry::DispatchAll() {
  // Copies: a callback may add or remove channels.
  if (auto channel = default_) channel->DispatchResponses();
  // The copy also keeps each channel alive during its dispatch. One removed by a callback is still
  // visited, but RemoveChannel has emptied its queue.
  const auto named = named_;
  for (const auto& [name, channel] : named) channel->DispatchResponses();
}

void HttpChannelRegistry::ClearAll() {
  if (default_) default_->Clear();
  for (const auto& [name, channel] : named_) channel->Clear();
}

void HttpChannelRegistry::DetachAll() {
  // Channels are shared and may outlive the manager, so their raw pointers to it must be cleared.
  ClearAll();
  if (default_) default_->SetManager(nullptr);
  for (const auto& [name, channel] : named_) channel->SetManager(nullptr);
}

}  // namespace club
