/*
 * Captures raw return addresses when a failure is built and turns them into symbol text only on
 * request, while the inner causes are walked separately into one joined message.
 */
#include "platform/bridge/HostFailure.h"

#include <execinfo.h>

#include <cstdlib>
#include <memory>

namespace bridge {

HostFailure::HostFailure(const std::string& message, std::exception_ptr inner)
    : std::runtime_error(message), inner_(std::move(inner)) {
  void* frames[32];
  int count = backtrace(frames, 32);
  // Skip this constructor itself.
  if (count > 1) frames_.assign(frames + 1, frames + count);
}

std::string HostFailure::GetHostStackTrace() const {
  std::string text;
  if (frames_.empty()) return text;
  // The symbol array and its strings are one malloc block, so a single free releases all; if that
  // allocation fails, each frame prints as "?".
  std::unique_ptr<char*, decltype(&std::free)> symbols(
      backtrace_symbols(frames_.data(), static_cast<int>(frames_.size())), &std::free);
  for (std::size_t i = 0; i < frames_.size(); ++i) {
    if (!text.empty()) text += '\n';
    text += symbols ? symbols.get()[i] : "?";
  }
  return text;
}

namespace {

void AppendChain(std::string& text, const std::exception& failure, int depth) {
  if (!text.empty()) text += " <- ";
  text += failure.what();
  // Bounds the recursion: the message at depth 17 is still appended before the return, so a chain
  // gives at most 18 messages.
  if (depth > 16) return;
  std::exception_ptr inner;
  if (const auto* host = dynamic_cast<const HostFailure*>(&failure)) inner = host->GetInner();
  if (!inner) return;
  try {
    std::rethrow_exception(inner);
  } catch (const std::exception& cause) {
    AppendChain(text, cause, depth + 1);
  }
}

}  // namespace

std::string DescribeFailureChain(const std::exception& failure) {
  std::string text;
  AppendChain(text, failure, 0);
  return text;
}

}  // namespace bridge
