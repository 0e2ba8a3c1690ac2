/*
 * Converts addresses and endpoints between text, the system's sockaddr structures and an own form
 * of family plus address bytes. IPv4 uses the first 4 bytes and IPv6 all 16, kept in network order
 * throughout, so they are copied as they are and only the port needs htons.
 */
#include "net/socket/IPEndPoint.h"

#include <cstring>

#include <arpa/inet.h>
#include <netinet/in.h>

namespace club {

std::optional<IPAddress> IPAddress::FromSockaddr(const sockaddr* address) {
  if (address == nullptr) return std::nullopt;
  IPAddress result;
  if (address->sa_family == AF_INET) {
    const auto* v4 = reinterpret_cast<const sockaddr_in*>(address);
    result.family_ = AF_INET;
    std::memcpy(result.bytes_.data(), &v4->sin_addr, 4);
    return result;
  }
  if (address->sa_family == AF_INET6) {
    const auto* v6 = reinterpret_cast<const sockaddr_in6*>(address);
    result.family_ = AF_INET6;
    std::memcpy(result.bytes_.data(), &v6->sin6_addr, 16);
    return result;
  }
  return std::nullopt;
}

// The two notations cannot be confused, so the order is free: "::1" fails as IPv4 and passes as
// IPv6. Host names and bracketed addresses give nothing.
std::optional<IPAddress> IPAddress::Parse(const std::string& text) {
  IPAddress result;
  if (inet_pton(AF_INET, text.c_str(), result.bytes_.data()) == 1) {
    result.family_ = AF_INET;
    return result;
  }
  if (inet_pton(AF_INET6, text.c_str(), result.bytes_.data()) == 1) {
    result.family_ = AF_INET6;
    return result;
  }
  return std::nullopt;
}

std::string IPAddress::ToString() const {
  // The buffer fits the longest IPv6 text with its final zero; zeroed, it yields an empty string
  // if inet_ntop fails.
  char text[INET6_ADDRSTRLEN] = {};
  inet_ntop(family_, bytes_.data(), text, sizeof text);
  return text;
}

IPAddress IPAddress::MapToIPv4() const {
  if (family_ == AF_INET) return *this;
  IPAddress v4;
  v4.family_ = AF_INET;
  std::memcpy(v4.bytes_.data(), bytes_.data() + 12, 4);
  return v4;
}

std::string IPEndPoint::ToString() const {
  const std::string address = address_.ToString();
  // Brackets keep the port apart from the address's own colons, as in [::1]:80.
  if (address_.AddressFamily() == AF_INET6) return "[" + address + "]:" + std::to_string(port_);
  return address + ":" + std::to_string(port_);
}

// Returns the length of the structure filled in, not of the storage. The port has to lie in 0 to
// 65535, as the cast keeps only 16 bits.
socklen_t IPEndPoint::ToSockaddr(sockaddr_storage& storage) const {
  std::memset(&storage, 0, sizeof storage);
  if (address_.AddressFamily() == AF_INET6) {
    auto* v6 = reinterpret_cast<sockaddr_in6*>(&storage);
    v6->sin6_family = AF_INET6;
    v6->sin6_port = htons(static_cast<std::uint16_t>(port_));
    std::memcpy(&v6->sin6_addr, address_.Bytes().data(), 16);
    return sizeof(sockaddr_in6);
  }
  auto* v4 = reinterpret_cast<sockaddr_in*>(&storage);
  v4->sin_family = AF_INET;
  v4->sin_port = htons(static_cast<std::uint16_t>(port_));
  std::memcpy(&v4->sin_addr, address_.Bytes().data(), 4);
  return sizeof(sockaddr_in);
}

}  // namespace club
