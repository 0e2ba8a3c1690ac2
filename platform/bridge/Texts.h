#pragma once

#include <string>
#include <string_view>

// The texts with which the bridge reports misuse. Binding tables and their tests use these
// functions rather than spelling the texts again.
namespace bridge::texts {

// "no overload for method takes '{0}' arguments"
std::string NoOverload(int given);
// "invalid arguments to method: Full.Name.Member" (the Lua error adds a traceback after it)
std::string InvalidArguments(std::string_view fullName, std::string_view member);
// "invalid arguments to ctor method: Full.Name.New"
std::string InvalidCtorArguments(std::string_view fullName);
// "{0} expected, got {1}"
std::string Expected(std::string_view expected, std::string_view got);
// "attempt to index {name} on a nil value"
std::string AttemptToIndex(std::string_view name);
// The bridge's own bad-argument form, the same on both VMs:
// "bad argument #{position} to '{function}' ({detail})"
std::string BadArgument(int position, std::string_view function, std::string_view detail);

inline constexpr std::string_view kInvalidArgumentsPrefix = "invalid arguments to method: ";
inline constexpr std::string_view kInvalidCtorPrefix = "invalid arguments to ctor method: ";
// The platform's own null-reference and invalid-cast failures.
inline constexpr std::string_view kNullReference = "object reference not set to an instance of an object";
// A member called on a destroyed engine object.
inline constexpr std::string_view kDestroyedObject = "the object is null or has been destroyed";
std::string InvalidCast(std::string_view from, std::string_view to);
// A host callback or function holder called after its Lua state was closed.
inline constexpr std::string_view kFunctionDisposed =
    "the Lua function has been disposed of: its Lua state is closed";
// A change asked of a list that scripts may only read.
inline constexpr std::string_view kReadOnlyCollection = "the collection is read-only";
// Writing a variable that has no writer, or a field that does not exist.
std::string ReadOnlyVariable(std::string_view fullName, std::string_view name);
std::string NoSuchMember(std::string_view fullName, std::string_view name);
// The once-per-type warning when an object of an unregistered type is pushed.
std::string UnregisteredType(std::string_view typeName, std::string_view baseUsed);

}  // namespace bridge::texts
