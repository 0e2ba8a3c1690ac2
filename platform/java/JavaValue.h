#pragma once

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

namespace java {

// A failure on the Java side (no such class or method, bad arguments, an exception the method
// threw, or no Java side at all). Callers catch it where the app would catch a Java exception.
class JavaException : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

struct JavaInstance;

// A value crossing to or from the Java side: null, boolean, int, long, float, double, String,
// byte[] or an object.
using JavaValue = std::variant<std::monostate, bool, std::int32_t, std::int64_t, float, double, std::string,
                               std::vector<std::uint8_t>, std::shared_ptr<JavaInstance>>;

// "null", "true", "5", "5L", "\"text\"", "byte[16]" (never the bytes: keys pass here), "Object(cls#3)".
std::string DescribeValue(const JavaValue& value);
const char* KindName(const JavaValue& value);

// One Java object of the desktop Java side: its class and the implementation's state.
struct JavaInstance {
  std::string className;
  int id = 0;
  std::shared_ptr<void> state;
};

}  // namespace java
