#pragma once

#include <functional>
#include <map>
#include <memory>
#include <span>
#include <string>

#include "platform/java/JavaObject.h"

namespace java {

// How a desktop Java class behaves: its constructor, static and instance methods, static fields.
// Methods are found by name (one implementation per name); they check their own arguments and
// throw JavaException as Java would.
struct JavaClassDefinition {
  using Arguments = std::span<const JavaValue>;
  using Constructor = std::function<std::shared_ptr<void>(Arguments)>;
  using StaticMethod = std::function<JavaValue(Arguments)>;
  using Method = std::function<JavaValue(JavaInstance& self, Arguments)>;
  using StaticField = std::function<JavaValue()>;

  std::string name;
  Constructor constructor;  // empty: the class cannot be instantiated
  std::map<std::string, StaticMethod> staticMethods;
  std::map<std::string, Method> methods;
  std::map<std::string, StaticField> staticFields;
};

// The app's Java side on the desktop: a registry of named classes with our own implementations
// (registered on first use: the native tools, the notch library, the permission granter, the share
// class, the engine's player class with the current activity). Main thread only.
class JavaRuntime {
 public:
  // The engine's Android player class; its static field "currentActivity" is the activity.
  static constexpr const char* PlayerClassName = "org.engine.player.EnginePlayer";
  static constexpr const char* ActivityClassName = "android.app.Activity";

  // The "no Java side" switch: while off, making class and object handles throws JavaException
  // (callers take their failure paths). On unless the `JavaSide` setting is false, or set here.
  static void SetAvailable(bool available);
  static bool IsAvailable();

  // Adds or replaces a class (tests add their own).
  static void RegisterClass(JavaClassDefinition definition);
  static bool HasClass(const std::string& className);

  // The player's static "currentActivity" as an object handle.
  static JavaObject GetCurrentActivity();

  // Back to the start: desktop classes only, the switch from the settings, no recorded calls.
  static void Reset();

  // Argument checks for implementations: the count, then each argument's kind.
  static void ExpectCount(const std::string& member, JavaClassDefinition::Arguments args, std::size_t count);
  static std::string StringArg(const std::string& member, JavaClassDefinition::Arguments args,
                               std::size_t index);
  static std::int32_t IntArg(const std::string& member, JavaClassDefinition::Arguments args,
                             std::size_t index);
  static bool BoolArg(const std::string& member, JavaClassDefinition::Arguments args, std::size_t index);
  static std::vector<std::uint8_t> BytesArg(const std::string& member, JavaClassDefinition::Arguments args,
                                            std::size_t index);
  static std::shared_ptr<JavaInstance> ObjectArg(const std::string& member,
                                                 JavaClassDefinition::Arguments args, std::size_t index);
};

}  // namespace java
