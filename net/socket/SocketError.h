#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

namespace club {

// Classes of socket failures, named as the connection's log lines print them.
enum class SocketError {
  Success,
  SocketError,
  WouldBlock,
  IOPending,
  NoBufferSpaceAvailable,
  ConnectionRefused,
  ConnectionReset,
  ConnectionAborted,
  TimedOut,
  HostUnreachable,
  NetworkUnreachable,
  NetworkDown,
  NotConnected,
  IsConnected,
  Shutdown,
  AddressFamilyNotSupported,
  AddressNotAvailable,
  AddressAlreadyInUse,
  AccessDenied,
  MessageSize,
  Interrupted,
  InvalidArgument,
  TooManyOpenSockets,
  HostNotFound,
  OperationAborted,
};

// The class of a Linux errno value: EAGAIN/EWOULDBLOCK are WouldBlock, EINPROGRESS/EALREADY
// IOPending (an operation still under way), ENOBUFS NoBufferSpaceAvailable.
SocketError SocketErrorFromErrno(int error);
std::string_view SocketErrorName(SocketError error);
// The system's text for an errno value, with its class: "Connection refused (ConnectionRefused)".
std::string SocketErrnoText(int error);
// Failures that only delay a send or receive step: would-block, under way, no buffer space.
bool IsTransientSocketError(SocketError error);

// A failed platform socket call, with its class and errno.
class SocketException : public std::runtime_error {
 public:
  explicit SocketException(int nativeError);
  SocketException(SocketError error, const std::string& message);

  SocketError ErrorCode() const { return error_; }
  int NativeErrorCode() const { return nativeError_; }

 private:
  SocketError error_;
  int nativeError_ = 0;
};

}  // namespace club
