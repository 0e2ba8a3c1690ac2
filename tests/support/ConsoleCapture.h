#pragma once

#include <cstddef>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "platform/engine/Console.h"

namespace test_support {

// Captures every console message (from any thread) while it lives, for assertions on logged
// texts. Messages are kept as copies (no context pointer).
class ConsoleCapture {
 public:
  struct Entry {
    engine::LogType type;
    std::string text;
    std::string detail;
    std::string contextName;
    int contextId;
    bool fromMainThread;
  };

  // `echo` false silences the console's stderr echo while capturing.
  explicit ConsoleCapture(bool echo = true);
  ConsoleCapture(const ConsoleCapture&) = delete;
  ConsoleCapture& operator=(const ConsoleCapture&) = delete;
  ~ConsoleCapture();

  std::vector<Entry> Entries() const;
  std::vector<std::string> Texts() const;
  std::vector<std::string> Texts(engine::LogType type) const;
  std::size_t Count() const;
  std::size_t Count(engine::LogType type) const;
  // Messages whose text contains `fragment` (of any type, or of one type).
  std::size_t CountContaining(std::string_view fragment) const;
  std::size_t CountContaining(engine::LogType type, std::string_view fragment) const;
  bool Contains(std::string_view fragment) const { return CountContaining(fragment) > 0; }
  void Clear();

 private:
  mutable std::mutex mutex_;
  std::vector<Entry> entries_;
  int handlerId_ = 0;
  bool previousEcho_ = true;
};

}  // namespace test_support
