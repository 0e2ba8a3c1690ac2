/*
 * Sorts Linux errno values into the program's own failure classes and turns those classes into
 * text. SocketErrorFromErrno is the base of the rest: SocketException runs its errno through it at
 * construction, and SocketErrnoText joins its result, named by SocketErrorName, to the system's
 * message. Callers catch a SocketException and can ask IsTransientSocketError whether its class
 * only means a delay. Nothing here keeps state or reads the global errno, so a caller must pass
 * the value on before another call changes it.
 */
#include "net/socket/SocketError.h"

#include <cerrno>
#include <system_error>

namespace club {

SocketError SocketErrorFromErrno(int error) {
  switch (error) {
    case 0:
      return SocketError::Success;
    // Linux gives both names one number, and a repeated case value does not compile, so the second
    // label exists only where the two differ.
    case EAGAIN:
#if EWOULDBLOCK != EAGAIN
    case EWOULDBLOCK:
#endif
      return SocketError::WouldBlock;
    case EINPROGRESS:
    case EALREADY:
      return SocketError::IOPending;
    case ENOBUFS:
      return SocketError::NoBufferSpaceAvailable;
    case ECONNREFUSED:
      return SocketError::ConnectionRefused;
    // EPIPE comes from sending on a stream whose connection has already gone, so it shares the
    // class of a reset.
    case ECONNRESET:
    case EPIPE:
      return SocketError::ConnectionReset;
    case ECONNABORTED:
      return SocketError::ConnectionAborted;
    case ETIMEDOUT:
      return SocketError::TimedOut;
    case EHOSTUNREACH:
    case EHOSTDOWN:
      return SocketError::HostUnreachable;
    case ENETUNREACH:
      return SocketError::NetworkUnreachable;
    case ENETDOWN:
      return SocketError::NetworkDown;
    case ENOTCONN:
      return SocketError::NotConnected;
    case EISCONN:
      return SocketError::IsConnected;
    case ESHUTDOWN:
      return SocketError::Shutdown;
    case EAFNOSUPPORT:
    case EPFNOSUPPORT:
      return SocketError::AddressFamilyNotSupported;
    case EADDRNOTAVAIL:
      return SocketError::AddressNotAvailable;
    case EADDRINUSE:
      return SocketError::AddressAlreadyInUse;
    case EACCES:
    case EPERM:
      return SocketError::AccessDenied;
    case EMSGSIZE:
      return SocketError::MessageSize;
    case EINTR:
      return SocketError::Interrupted;
    case EINVAL:
      return SocketError::InvalidArgument;
    // The first is the process's descriptor limit, the second the whole system's.
    case EMFILE:
    case ENFILE:
      return SocketError::TooManyOpenSockets;
    // An errno without a class of its own keeps its detail only in the number and the system text.
    // HostNotFound and OperationAborted are not produced by this mapping.
    default:
      return SocketError::SocketError;
  }
}

// The views point at string literals, so they stay valid for the whole run. A new enumerator needs
// its case here, or it prints as the general name.
std::string_view SocketErrorName(SocketError error) {
  switch (error) {
    case SocketError::Success:
      return "Success";
    case SocketError::SocketError:
      return "SocketError";
    case SocketError::WouldBlock:
      return "WouldBlock";
    case SocketError::IOPending:
      return "IOPending";
    case SocketError::NoBufferSpaceAvailable:
      return "NoBufferSpaceAvailable";
    case SocketError::ConnectionRefused:
      return "ConnectionRefused";
    case SocketError::ConnectionReset:
      return "ConnectionReset";
    case SocketError::ConnectionAborted:
      return "ConnectionAborted";
    case SocketError::TimedOut:
      return "TimedOut";
    case SocketError::HostUnreachable:
      return "HostUnreachable";
    case SocketError::NetworkUnreachable:
      return "NetworkUnreachable";
    case SocketError::NetworkDown:
      return "NetworkDown";
    case SocketError::NotConnected:
      return "NotConnected";
    case SocketError::IsConnected:
      return "IsConnected";
    case SocketError::Shutdown:
      return "Shutdown";
    case SocketError::AddressFamilyNotSupported:
      return "AddressFamilyNotSupported";
    case SocketError::AddressNotAvailable:
      return "AddressNotAvailable";
    case SocketError::AddressAlreadyInUse:
      return "AddressAlreadyInUse";
    case SocketError::AccessDenied:
      return "AccessDenied";
    case SocketError::MessageSize:
      return "MessageSize";
    case SocketError::Interrupted:
      return "Interrupted";
    case SocketError::InvalidArgument:
      return "InvalidArgument";
    case SocketError::TooManyOpenSockets:
      return "TooManyOpenSockets";
    case SocketError::HostNotFound:
      return "HostNotFound";
    case SocketError::OperationAborted:
      return "OperationAborted";
  }
  // Reached only by a value that matches no case, such as an integer cast to the enum.
  return "SocketError";
}

// Interrupted is not among them.
bool IsTransientSocketError(SocketError error) {
  return error == SocketError::WouldBlock || error == SocketError::IOPending ||
         error == SocketError::NoBufferSpaceAvailable;
}

SocketException::SocketException(int nativeError)
    : std::runtime_error(std::error_code(nativeError, std::system_category()).message()),
      error_(SocketErrorFromErrno(nativeError)),
      nativeError_(nativeError) {}

// For failures without an errno: NativeErrorCode then stays 0.
SocketException::SocketException(SocketError error, const std::string& message)
    : std::runtime_error(message), error_(error) {}

// An unmapped value still reads usefully: ENOMEM gives "Cannot allocate memory (SocketError)".
std::string SocketErrnoText(int error) {
  return std::error_code(error, std::system_category()).message() + " (" +
         std::string(SocketErrorName(SocketErrorFromErrno(error))) + ")";
}

}  // namespace club
