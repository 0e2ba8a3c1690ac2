/*
 * Reads and replaces an event's arguments by index. Reading is lenient above the range, where it
 * gives an empty std::any, while writing throws there, since it replaces arguments and never adds
 * one.
 */
#include "core/events/ClientEvent.h"

#include <stdexcept>

namespace TessorEngine::ClientEvents {

std::any ClientEvent::GetParameter(std::int32_t index) const {
  if (index < 0) throw std::out_of_range("ClientEvent.GetParameter: index was out of range");
  if (!args_ || static_cast<std::size_t>(index) >= args_->size()) return {};
  return (*args_)[static_cast<std::size_t>(index)];
}

void ClientEvent::SetParameter(std::int32_t index, std::any value) {
  if (!args_ || index < 0 || static_cast<std::size_t>(index) >= args_->size())
    throw std::out_of_range("ClientEvent.SetParameter: index was out of range");
  (*args_)[static_cast<std::size_t>(index)] = std::move(value);
}

}  // namespace TessorEngine::ClientEvents
