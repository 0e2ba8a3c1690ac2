/*
 * Builds the line and sends it as a console warning; an empty reason drops the colon too.
 */
#include "core/log/FailureNotice.h"

#include <string>

#include "platform/engine/Console.h"

namespace club {

void FailureNotice::Report(std::string_view what, std::string_view reason) {
  std::string line(Prefix);
  line += what;
  if (!reason.empty()) {
    line += ": ";
    line += reason;
  }
  engine::Console::LogWarning(line);
}

}  // namespace club
