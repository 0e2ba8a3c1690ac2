#pragma once

#include <string_view>

namespace club {

// One console line, in every build, for a failure that the player otherwise sees only as a box,
// a panel or a screen that stays where it is: "club-client: <what>: <reason>". The lines the
// design gives (debug lines among them) stay as they are; this adds the reason beside them.
// Any thread (the console is thread-safe); the text is escaped on its way to the terminal.
class FailureNotice {
 public:
  static constexpr std::string_view Prefix = "club-client: ";
  static void Report(std::string_view what, std::string_view reason);
};

}  // namespace club
