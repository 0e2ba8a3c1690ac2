/*
 * Answers from two sources: the system's interface list for the address, and the engine for the
 * operating-system text and the reachability. The static functions hold the text and number rules
 * apart from the engine calls, so they work on any given value. No result is cached, so each call
 * sees the current state.
 */
#include "core/app/DeviceNetInfo.h"

#include <algorithm>
#include <cctype>
#include <memory>

#include <arpa/inet.h>
#include <ifaddrs.h>
#include <netinet/in.h>

#include "platform/engine/Application.h"

namespace club {

std::optional<std::string> DeviceNetInfo::GetIPv4Address() const {
  ifaddrs* list = nullptr;
  if (::getifaddrs(&list) != 0) return std::nullopt;
  // Owns the list from here on, so both the early return in the loop and the fall-through free it.
  const std::unique_ptr<ifaddrs, void (*)(ifaddrs*)> owner(list, &::freeifaddrs);
  for (const ifaddrs* entry = list; entry != nullptr; entry = entry->ifa_next) {
    // An interface without an address has a null ifa_addr, so that test must come before the
    // family is read.
    if (entry->ifa_addr == nullptr || entry->ifa_addr->sa_family != AF_INET) continue;
    const auto* address = reinterpret_cast<const sockaddr_in*>(entry->ifa_addr);
    char text[INET_ADDRSTRLEN] = {};
    if (::inet_ntop(AF_INET, &address->sin_addr, text, sizeof text) != nullptr) return std::string(text);
  }
  return std::nullopt;
}

std::optional<std::string> DeviceNetInfo::GetAndroidVersion() const {
  return AndroidVersionOf(engine::SystemInfo::GetOperatingSystem());
}

std::optional<std::string> DeviceNetInfo::AndroidVersionOf(std::string_view description) {
  std::string lower(description);
  // The lower-case copy serves only the search; the result is cut from the description and keeps
  // its case.
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  if (lower.find("android os") == std::string::npos) return std::nullopt;
  // "Android OS" may stand anywhere in the text; a description shorter than the cut gives nothing
  // rather than a fault.
  constexpr std::size_t start = 10;
  if (description.size() <= start) return std::string();
  const std::size_t slash = description.find('/');
  // For "Android OS 13 / API-33" the slash is at 14, giving the four characters " 13 " with their
  // spaces. A slash before index 10 counts as none, since end - start would wrap around.
  const std::size_t end = slash == std::string_view::npos || slash < start ? description.size() : slash;
  return std::string(description.substr(start, end - start));
}

std::int32_t DeviceNetInfo::GetReachability() const {
  return static_cast<std::int32_t>(engine::Application::GetInternetReachability());
}

std::string DeviceNetInfo::GetNetTypeName() const {
  return NetTypeNameOf(GetReachability());
}

std::string DeviceNetInfo::NetTypeNameOf(std::int32_t reachability) {
  switch (reachability) {
    case 1:
      return "23G";
    case 2:
      return "WIFI";
    default:
      return "None";
  }
}

}  // namespace club
