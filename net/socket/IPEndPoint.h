#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include <sys/socket.h>

namespace club {

// An IPv4 or IPv6 address.
class IPAddress {
 public:
  IPAddress() = default;
  // Nothing for a socket address of another family.
  static std::optional<IPAddress> FromSockaddr(const sockaddr* address);
  // Nothing for text that is not an IPv4 or IPv6 address.
  static std::optional<IPAddress> Parse(const std::string& text);

  // AF_INET or AF_INET6.
  int AddressFamily() const { return family_; }
  std::string ToString() const;
  // An IPv6 address's last 4 bytes as an IPv4 address; an IPv4 address itself.
  IPAddress MapToIPv4() const;
  // Network order; the first 4 bytes for IPv4.
  const std::array<std::uint8_t, 16>& Bytes() const { return bytes_; }

 private:
  int family_ = AF_INET;
  std::array<std::uint8_t, 16> bytes_{};
};

class IPEndPoint {
 public:
  IPEndPoint(IPAddress address, int port) : address_(address), port_(port) {}

  const IPAddress& Address() const { return address_; }
  int Port() const { return port_; }
  // "address:port", with the IPv6 address in brackets.
  std::string ToString() const;
  // The socket address; returns its length.
  socklen_t ToSockaddr(sockaddr_storage& storage) const;

 private:
  IPAddress address_;
  int port_;
};

}  // namespace club
