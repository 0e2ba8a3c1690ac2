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
  std::vector<std::string> arguments;  // DescribeValue of each
  bool failed = false;
};

// Every call made to the Java side, in order (the newest 10,000), for tests. Main thread only.
class JavaCallRecorder {
 public:
  static std::vector<JavaCall> Calls();
  static std::size_t Count(std::string_view className, std::string_view member = {});
  // The last call of the member, or null.
  static const JavaCall* Last(std::string_view className, std::string_view member);
  static void Clear();

  static void Record(JavaCall call);
};

}  // namespace java
