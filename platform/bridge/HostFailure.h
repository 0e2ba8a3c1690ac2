#pragma once

#include <exception>
#include <stdexcept>
#include <string>
#include <vector>

namespace bridge {

// The project's failure type on the Lua boundary. Inside a binding it carries the text that
// becomes the Lua error; from a host-to-Lua call it carries the Lua error text (with traceback) and,
// as its inner cause, the failure that a binding deeper in that call turned into the Lua error.
class HostFailure : public std::runtime_error {
 public:
  explicit HostFailure(const std::string& message, std::exception_ptr inner = nullptr);

  // The failure this one wraps (null when none).
  const std::exception_ptr& GetInner() const noexcept { return inner_; }
  // The host call stack where this failure was made, one frame per line (symbols as far as the
  // binary has them).
  std::string GetHostStackTrace() const;

 private:
  std::exception_ptr inner_;
  std::vector<void*> frames_;
};

// An argument of the wrong kind: the binding frame turns it into the bad-argument message for the
// position. `detail` is "{0} expected, got {1}".
class ArgumentError : public std::runtime_error {
 public:
  ArgumentError(int position, const std::string& detail) : std::runtime_error(detail), position_(position) {}
  int GetPosition() const noexcept { return position_; }

 private:
  int position_;
};

// No overload case fits the call: the frame reports "invalid arguments to method: " (or, for New,
// "invalid arguments to ctor method: ") with the class and member names and a Lua traceback.
class MisuseError : public std::runtime_error {
 public:
  explicit MisuseError(bool constructor = false)
      : std::runtime_error("invalid arguments"), constructor_(constructor) {}
  bool IsConstructor() const noexcept { return constructor_; }

 private:
  bool constructor_;
};

// A proxy of one class where another was wanted, read without a type check.
class InvalidCastError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// The messages of a failure and its inner causes, outermost first, joined by " <- ".
std::string DescribeFailureChain(const std::exception& failure);

}  // namespace bridge
