/*
 * Plays the Java side in C++: classes are looked up by name in one process-wide registry and their
 * members run as stored functions. Static calls, instance calls, static field reads and
 * constructions share one path: Recorded describes the arguments, runs a body that finds the class
 * and member, and logs the call whether it returns or throws. FindClass checks the availability
 * switch at each lookup, so turning it off also stops objects made earlier. The log is a second
 * process-wide store, trimmed from its oldest end. Neither store has a lock, so callers must stay
 * on one thread.
 */
#include "platform/java/JavaRuntime.h"

#include <deque>
#include <optional>

#include "platform/engine/LaunchSettings.h"
#include "platform/java/DesktopJavaClasses.h"
#include "platform/java/JavaCallRecorder.h"

namespace java {
namespace {

struct Registry {
  bool desktopRegistered = false;
  std::optional<bool> available;
  std::map<std::string, JavaClassDefinition> classes;
  int nextInstanceId = 1;
};

Registry& GetRegistry() {
  static Registry registry;
  if (!registry.desktopRegistered) {
    // Set before the loop, so that a call back into GetRegistry while the definitions are built
    // does not start the registration again. Reset clears the flag, and the next caller fills the
    // registry anew.
    registry.desktopRegistered = true;
    for (JavaClassDefinition& definition : DesktopJavaClasses::Definitions()) {
      std::string name = definition.name;
      registry.classes[name] = std::move(definition);
    }
  }
  return registry;
}

// A long text is described by its start (cut at a character boundary) and its length, so that
// the record does not copy a 1 MiB argument whole.
std::string DescribeForRecord(const JavaValue& value) {
  const std::string* text = std::get_if<std::string>(&value);
  if (text == nullptr || text->size() + 2 <= JavaCallRecorder::kMaxArgumentBytes) return DescribeValue(value);
  // The 64 bytes leave room for the quotes, the dots and the length: at most 34 characters, even
  // with a 20-digit size. The loop then steps back over UTF-8 continuation bytes (10xxxxxx), so a
  // character straddling the cut is left out whole.
  std::size_t cut = JavaCallRecorder::kMaxArgumentBytes - 64;
  while (cut > 0 && (static_cast<unsigned char>((*text)[cut]) & 0xC0) == 0x80) --cut;
  return "\"" + text->substr(0, cut) + "\"... (" + std::to_string(text->size()) + " bytes)";
}

std::vector<std::string> Describe(std::span<const JavaValue> args) {
  std::vector<std::string> out;
  out.reserve(args.size());
  for (const JavaValue& value : args) out.push_back(DescribeForRecord(value));
  return out;
}

// The reference points into the map: adding other classes leaves it valid, registering the same
// name changes what it refers to, and Reset ends it.
const JavaClassDefinition& FindClass(const std::string& className) {
  if (!JavaRuntime::IsAvailable()) throw JavaException("no Java side: cannot reach " + className);
  Registry& registry = GetRegistry();
  auto it = registry.classes.find(className);
  if (it == registry.classes.end()) throw JavaException("java.lang.ClassNotFoundException: " + className);
  return it->second;
}

// Records the call, also when it fails, and passes the failure on.
template <class F>
JavaValue Recorded(JavaCallKind kind, const std::string& className, const std::string& member,
                   std::span<const JavaValue> args, F&& body) {
  JavaCall call{kind, className, member, Describe(args), false};
  try {
    JavaValue result = body();
    // Logged after the body, so calls that an implementation makes itself stand before the outer
    // one: if A calls B, the record reads B, A.
    JavaCallRecorder::Record(std::move(call));
    return result;
  } catch (...) {
    // The class and member lookups run inside the body, so a call to an unknown class or method
    // lands here too and is recorded as failed.
    call.failed = true;
    JavaCallRecorder::Record(std::move(call));
    throw;
  }
}

// The message counts arguments from 1: index 0 is reported as argument 1. Being noreturn, it lets
// the typed getters end without a return.
[[noreturn]] void BadArgument(const std::string& member, std::size_t index, const JavaValue& value,
                              const char* wanted) {
  throw JavaException("java.lang.IllegalArgumentException: " + member + " argument " +
                      std::to_string(index + 1) + " is " + KindName(value) + ", not " + wanted);
}

}  // namespace

std::string DescribeValue(const JavaValue& value) {
  struct Visitor {
    std::string operator()(std::monostate) const { return "null"; }
    std::string operator()(bool v) const { return v ? "true" : "false"; }
    std::string operator()(std::int32_t v) const { return std::to_string(v); }
    std::string operator()(std::int64_t v) const { return std::to_string(v) + "L"; }
    std::string operator()(float v) const { return std::to_string(v) + "f"; }
    std::string operator()(double v) const { return std::to_string(v); }
    std::string operator()(const std::string& v) const { return "\"" + v + "\""; }
    std::string operator()(const std::vector<std::uint8_t>& v) const {
      return "byte[" + std::to_string(v.size()) + "]";
    }
    std::string operator()(const std::shared_ptr<JavaInstance>& v) const {
      return v ? "Object(" + v->className + "#" + std::to_string(v->id) + ")" : "null";
    }
  };
  return std::visit(Visitor{}, value);
}

const char* KindName(const JavaValue& value) {
  // In the order of the alternatives of JavaValue, because index() picks the name: an int is
  // alternative 2 and gives "int". A type added to the variant needs its name at the same
  // position.
  static constexpr const char* names[] = {"null",   "boolean", "int",    "long",  "float",
                                          "double", "String",  "byte[]", "Object"};
  return names[value.index()];
}

void JavaRuntime::SetAvailable(bool available) {
  GetRegistry().available = available;
}

bool JavaRuntime::IsAvailable() {
  const Registry& registry = GetRegistry();
  return registry.available.value_or(engine::LaunchSettings::Get<bool>("JavaSide", true));
}

void JavaRuntime::RegisterClass(JavaClassDefinition definition) {
  std::string name = definition.name;
  // GetRegistry puts the desktop classes in first, so a definition given here wins over a desktop
  // class of the same name.
  GetRegistry().classes[name] = std::move(definition);
}

bool JavaRuntime::HasClass(const std::string& className) {
  return GetRegistry().classes.contains(className);
}

JavaObject JavaRuntime::GetCurrentActivity() {
  return JavaClass(PlayerClassName).GetStatic<JavaObject>("currentActivity");
}

void JavaRuntime::Reset() {
  // Instance numbers start at 1 again, so an object kept from before can share its number with a
  // new one.
  GetRegistry() = Registry{};
  DesktopJavaClasses::Reset();
  JavaCallRecorder::Clear();
}

// Has to come before the typed getters: they index args directly and rely on the count.
void JavaRuntime::ExpectCount(const std::string& member, JavaClassDefinition::Arguments args,
                              std::size_t count) {
  if (args.size() != count) {
    throw JavaException("java.lang.NoSuchMethodError: " + member + " takes " + std::to_string(count) +
                        " arguments, not " + std::to_string(args.size()));
  }
}

std::string JavaRuntime::StringArg(const std::string& member, JavaClassDefinition::Arguments args,
                                   std::size_t index) {
  if (auto* v = std::get_if<std::string>(&args[index])) return *v;
  if (std::holds_alternative<std::monostate>(args[index])) {
    throw JavaException("java.lang.NullPointerException: " + member + " argument " +
                        std::to_string(index + 1));
  }
  BadArgument(member, index, args[index], "String");
}

// Takes no other numeric kind: a long 5 is refused, not narrowed. Null is refused as a wrong kind
// too, as an int has no null in Java; StringArg reports null as a NullPointerException instead.
std::int32_t JavaRuntime::IntArg(const std::string& member, JavaClassDefinition::Arguments args,
                                 std::size_t index) {
  if (auto* v = std::get_if<std::int32_t>(&args[index])) return *v;
  BadArgument(member, index, args[index], "int");
}

bool JavaRuntime::BoolArg(const std::string& member, JavaClassDefinition::Arguments args, std::size_t index) {
  if (auto* v = std::get_if<bool>(&args[index])) return *v;
  BadArgument(member, index, args[index], "boolean");
}

std::vector<std::uint8_t> JavaRuntime::BytesArg(const std::string& member,
                                                JavaClassDefinition::Arguments args, std::size_t index) {
  if (auto* v = std::get_if<std::vector<std::uint8_t>>(&args[index])) return *v;
  BadArgument(member, index, args[index], "byte[]");
}

std::shared_ptr<JavaInstance> JavaRuntime::ObjectArg(const std::string& member,
                                                     JavaClassDefinition::Arguments args, std::size_t index) {
  if (auto* v = std::get_if<std::shared_ptr<JavaInstance>>(&args[index]); v != nullptr && *v) return *v;
  if (std::holds_alternative<std::monostate>(args[index])) {
    throw JavaException("java.lang.NullPointerException: " + member + " argument " +
                        std::to_string(index + 1));
  }
  BadArgument(member, index, args[index], "Object");
}

namespace detail {

void RequireClass(const std::string& className) {
  FindClass(className);
}

JavaValue ToValue(const JavaObject& object) {
  return object.GetInstance();
}

[[noreturn]] void WrongResult(const std::string& member, const JavaValue& value, const char* wanted) {
  throw JavaException(member + " gave " + KindName(value) + ", not " + wanted);
}

JavaValue InvokeStatic(const std::string& className, const std::string& method, std::vector<JavaValue> args) {
  return Recorded(JavaCallKind::StaticCall, className, method, args, [&] {
    const JavaClassDefinition& definition = FindClass(className);
    auto it = definition.staticMethods.find(method);
    if (it == definition.staticMethods.end()) {
      throw JavaException("java.lang.NoSuchMethodError: static " + className + "." + method);
    }
    return it->second(args);
  });
}

JavaValue Invoke(const std::shared_ptr<JavaInstance>& self, const std::string& method,
                 std::vector<JavaValue> args) {
  // A call on a null object is filed under the class name "null"; the null check sits in the body
  // so that this failure is recorded too.
  const std::string className = self ? self->className : std::string("null");
  return Recorded(JavaCallKind::Call, className, method, args, [&] {
    if (!self) throw JavaException("java.lang.NullPointerException: " + method + " on a null object");
    // Looked up by name at each call: if the class was replaced meanwhile, an old object gets the
    // new methods on the state its old constructor made.
    const JavaClassDefinition& definition = FindClass(className);
    auto it = definition.methods.find(method);
    if (it == definition.methods.end())
      throw JavaException("java.lang.NoSuchMethodError: " + className + "." + method);
    return it->second(*self, args);
  });
}

JavaValue ReadStatic(const std::string& className, const std::string& field) {
  return Recorded(JavaCallKind::StaticField, className, field, {}, [&] {
    const JavaClassDefinition& definition = FindClass(className);
    auto it = definition.staticFields.find(field);
    if (it == definition.staticFields.end())
      throw JavaException("java.lang.NoSuchFieldError: " + className + "." + field);
    return it->second();
  });
}

}  // namespace detail

JavaObject JavaObject::Construct(const std::string& className, std::vector<JavaValue> args) {
  JavaValue made = Recorded(JavaCallKind::Construct, className, {}, args, [&]() -> JavaValue {
    const JavaClassDefinition& definition = FindClass(className);
    if (!definition.constructor) throw JavaException("java.lang.InstantiationException: " + className);
    auto instance = std::make_shared<JavaInstance>();
    instance->className = className;
    // Taken before the constructor runs, so a throwing constructor uses up its number: if object 3
    // fails, the next one is 4.
    instance->id = GetRegistry().nextInstanceId++;
    instance->state = definition.constructor(args);
    return instance;
  });
  return JavaObject(std::get<std::shared_ptr<JavaInstance>>(made));
}

const std::string& JavaObject::GetClassName() const {
  static const std::string none;
  return instance_ ? instance_->className : none;
}

JavaClass::JavaClass(std::string className) : className_(std::move(className)) {
  detail::RequireClass(className_);
}

// --- the recorder ---

namespace {

struct Record {
  std::deque<JavaCall> calls;
  std::size_t bytes = 0;
};

Record& TheRecord() {
  static Record record;
  return record;
}

std::deque<JavaCall>& RecordedCalls() {
  return TheRecord().calls;
}

// Must give the same result when a call is added and when it is dropped, or the byte total drifts.
// It therefore counts lengths, which a move into the deque keeps, and not capacities.
std::size_t SizeOf(const JavaCall& call) {
  std::size_t size = sizeof(JavaCall) + call.className.size() + call.member.size();
  for (const std::string& argument : call.arguments) size += sizeof(std::string) + argument.size();
  return size;
}

}  // namespace

std::vector<JavaCall> JavaCallRecorder::Calls() {
  return {RecordedCalls().begin(), RecordedCalls().end()};
}

std::size_t JavaCallRecorder::Bytes() {
  return TheRecord().bytes;
}

// An empty member counts everything recorded for the class, including constructions, field reads
// and failed calls.
std::size_t JavaCallRecorder::Count(std::string_view className, std::string_view member) {
  std::size_t count = 0;
  for (const JavaCall& call : RecordedCalls()) {
    if (call.className == className && (member.empty() || call.member == member)) ++count;
  }
  return count;
}

// Searches from the newest call back and gives null when nothing matches. Unlike in Count, an
// empty member is compared as it stands, and so finds constructions, which are recorded without a
// member name. The pointer refers into the log and ends when that call is trimmed or the log is
// cleared.
const JavaCall* JavaCallRecorder::Last(std::string_view className, std::string_view member) {
  auto& calls = RecordedCalls();
  for (auto it = calls.rbegin(); it != calls.rend(); ++it) {
    if (it->className == className && it->member == member) return &*it;
  }
  return nullptr;
}

void JavaCallRecorder::Clear() {
  TheRecord() = {};
}

void JavaCallRecorder::Record(JavaCall call) {
  auto& record = TheRecord();
  record.bytes += SizeOf(call);
  record.calls.push_back(std::move(call));
  // The newest call stays, whatever its size (its arguments are cut to kMaxArgumentBytes each).
  while (record.calls.size() > 1 && (record.calls.size() > kMaxCalls || record.bytes > kMaxBytes)) {
    record.bytes -= SizeOf(record.calls.front());
    record.calls.pop_front();
  }
}

}  // namespace java
