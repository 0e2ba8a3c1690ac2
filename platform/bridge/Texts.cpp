/*
 * Builds the texts of the bridge's errors and warnings by joining fixed words with the caller's
 * names and counts. The functions keep no state and only return a string; throwing, raising or
 * logging it is the caller's part.
 */
#include "platform/bridge/Texts.h"

#include "platform/engine/Utf8.h"

namespace bridge::texts {

std::string NoOverload(int given) {
  return "no overload for method takes '" + std::to_string(given) + "' arguments";
}

std::string InvalidArguments(std::string_view fullName, std::string_view member) {
  std::string text(kInvalidArgumentsPrefix);
  text.append(fullName).append(".").append(member);
  return text;
}

std::string InvalidCtorArguments(std::string_view fullName) {
  std::string text(kInvalidCtorPrefix);
  text.append(fullName).append(".New");
  return text;
}

std::string Expected(std::string_view expected, std::string_view got) {
  std::string text(expected);
  text.append(" expected, got ").append(got);
  return text;
}

std::string AttemptToIndex(std::string_view name) {
  std::string text("attempt to index ");
  text.append(name).append(" on a nil value");
  return text;
}

// detail can itself be a text from Expected: position 2, function Find and detail "number
// expected, got nil" give "bad argument #2 to 'Find' (number expected, got nil)".
std::string BadArgument(int position, std::string_view function, std::string_view detail) {
  std::string text("bad argument #" + std::to_string(position) + " to '");
  text.append(function).append("' (").append(detail).append(")");
  return text;
}

std::string InvalidCast(std::string_view from, std::string_view to) {
  std::string text("invalid cast from ");
  text.append(from).append(" to ").append(to);
  return text;
}

std::string ReadOnlyVariable(std::string_view fullName, std::string_view name) {
  std::string text("property ");
  text.append(fullName).append(".").append(name).append(" is read-only");
  return text;
}

// Only the member name goes through engine::Excerpt; the class name is copied whole.
std::string NoSuchMember(std::string_view fullName, std::string_view name) {
  std::string text("field or property ");
  text.append(engine::Excerpt(name)).append(" does not exist in ").append(fullName);
  return text;
}

// Nothing here remembers which types were reported, so the once-per-type limit is the caller's to
// keep.
std::string UnregisteredType(std::string_view typeName, std::string_view baseUsed) {
  std::string text("Lua: type ");
  text.append(typeName).append(" is not registered; its objects use the class of ").append(baseUsed);
  return text;
}

}  // namespace bridge::texts
