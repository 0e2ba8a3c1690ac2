#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace java {

enum class JavaCallKind { Construct, StaticCall, Call, StaticField };

struct JavaCall {
  JavaCallKind kind = JavaCallKind::Call;
  std::string className;
  std::string member;                  // empty for Construct
  std::vector<std::string> arguments;  // DescribeValue of each, a long text by its start
  bool failed = false;
};

// Every call made to the Java side, in order, for tests: the newest kMaxCalls calls, fewer when
// their texts would take more than kMaxBytes (a script may pass a 1 MiB text on every call). An
// argument text longer than kMaxArgumentBytes is kept by its start and its length. Main thread only.
class JavaCallRecorder {
 public:
  static constexpr std::size_t kMaxCalls = 10'000;
  static constexpr std::size_t kMaxBytes = 4 * 1024 * 1024;
  static constexpr std::size_t kMaxArgumentBytes = 64 * 1024;

  static std::vector<JavaCall> Calls();
  // What the record holds now, in bytes (the calls and their texts).
  static std::size_t Bytes();
  static std::size_t Count(std::string_view className, std::string_view member = {});
  // The last call of the member, or null.
  static const JavaCall* Last(std::string_view className, std::string_view member);
  static void Clear();

  static void Record(JavaCall call);
};

}  // namespace java
