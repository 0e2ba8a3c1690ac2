/*
 * Runs one Lua VM and maps C++ classes and objects into it. Registration opens a module, then a
 * class, adds functions, variables or enum values to the open class, and closes both in reverse
 * order. ClassFor gives a class its Lua tables, which serve as metatable for the proxies that
 * PushSlot makes, and the metamethods walk those tables along the base chain. Objects live in
 * numbered slots: a proxy holds just the number, and its __gc frees the slot. Host calls go
 * through PCall, which turns Lua errors into HostFailure.
 */
#include "platform/bridge/LuaState.h"

#include <algorithm>
#include <climits>
#include <cstring>

#include "platform/bridge/Bind.h"
#include "platform/bridge/CallbackWrapper.h"
#include "platform/bridge/Containers.h"
#include "platform/bridge/EmbeddedLua.h"
#include "platform/bridge/Int64Value.h"
#include "platform/bridge/NativeModules.h"
#include "platform/bridge/Numbers.h"
#include "platform/bridge/Texts.h"
#include "platform/bridge/Traceback.h"
#include "platform/engine/Console.h"

namespace bridge {

namespace detail {
// Keys are handed out densely from 0 because ClassFor uses them as vector indices. The counter is
// shared by all states of the process, so the vector of one state can have null gaps where another
// state drew the key.
std::size_t NextTypeKey() noexcept {
  static std::atomic<std::size_t> next{0};
  return next.fetch_add(1);
}
}  // namespace detail

namespace {

// The registry key under which the state stores its LuaState.
char kStateKey;

// Valid just in closures whose first upvalue is the LuaState, as Function, Variable and
// AddEnumValue build them. The __index and __newindex closures keep their ClassInfo there instead.
LuaState* UpState(lua_State* L) {
  return static_cast<LuaState*>(lua_touserdata(L, lua_upvalueindex(1)));
}

// The metamethods below run raising Lua calls (lua_call, lua_error), so they keep no C++ object
// alive across them: every message is pushed by a helper that has returned before the raise.

void PushReadOnly(lua_State* L, const ClassInfo* cls) {
  std::size_t length = 0;
  const char* key = lua_tolstring(L, 2, &length);
  std::string message =
      texts::ReadOnlyVariable(cls->fullName, key != nullptr ? std::string(key, length) : "?");
  lua_pushlstring(L, message.data(), message.size());
}

void PushNoSuchMember(lua_State* L, const ClassInfo* cls) {
  std::string name = "?";
  if (lua_type(L, 2) == LUA_TSTRING) {
    std::size_t length = 0;
    const char* key = lua_tolstring(L, 2, &length);
    name.assign(key, length);
  }
  std::string message = texts::NoSuchMember(cls->fullName, name);
  lua_pushlstring(L, message.data(), message.size());
}

// __index of proxies and of class tables: (object or class table, key). Looks the key up in the
// class table, then among its readers, then in the base's, and so on.
int IndexFunction(lua_State* L) {
  const ClassInfo* cls = static_cast<const ClassInfo*>(lua_touserdata(L, lua_upvalueindex(1)));
  for (; cls != nullptr; cls = cls->base) {
    lua_rawgeti(L, LUA_REGISTRYINDEX, cls->ref);
    lua_pushvalue(L, 2);
    lua_rawget(L, -2);
    // The class table and the value are both on the stack here; returning 1 hands over the top one
    // and Lua drops the rest. On a nil both are popped, so each round of the loop starts with the
    // arguments alone.
    if (!lua_isnil(L, -1)) return 1;
    lua_pop(L, 2);
    lua_rawgeti(L, LUA_REGISTRYINDEX, cls->gettersRef);
    lua_pushvalue(L, 2);
    lua_rawget(L, -2);
    if (!lua_isnil(L, -1)) {
      // The reader gets the original first argument, the proxy or class table the script indexed,
      // even when the reader was found in a base class.
      lua_pushvalue(L, 1);
      lua_call(L, 1, 1);
      return 1;
    }
    lua_pop(L, 2);
  }
  // An unknown name reads as nil, while writing one to a proxy raises an error.
  lua_pushnil(L);
  return 1;
}

// The member walk of __index in Lua, so that LuaJIT compiles a method lookup into the script's own
// trace instead of leaving it for a C call: the class's table, then its readers, then the same in
// the base (its walk function, a tail call; a loop here would keep the walk out of the caller's
// trace). A reader is run by the C walk above (a tail call), which finds it again, so the stack a
// reader runs on is the one it had. `walk` is {class table, readers, the base's walk, this walk}.
// Every class loads this chunk anew (from its compiled form): with a function prototype of its
// own, LuaJIT specialises a trace to the class's walk closure and reads its upvalues as constants,
// where one prototype shared by all classes is checked and read through on every lookup.
// The chunk takes the standard rawget (as it was when the state was made) as its argument.
constexpr char kIndexWalkSource[] = R"(local rawget = ...
return function(walk, readerIndex)
  local members, readers = walk[1], walk[2]
  return function(self, key)
    local value = rawget(members, key)
    if value ~= nil then return value end
    if rawget(readers, key) ~= nil then return readerIndex(self, key) end
    local baseIndex = walk[3]
    if baseIndex ~= nil then return baseIndex(self, key) end
    return nil
  end
end
)";

// The writer callback for lua_dump, which may deliver the compiled chunk in several pieces.
// Returning 0 tells it to go on; another value would end the dump with that status.
int AppendChunk(lua_State*, const void* bytes, std::size_t size, void* out) {
  static_cast<std::string*>(out)->append(static_cast<const char*>(bytes), size);
  return 0;
}

// Finds the writer of key (at 2) along the chain; pushes it and returns true, or pushes nothing.
// `hasReader` tells whether a reader exists instead.
bool FindWriter(lua_State* L, const ClassInfo* cls, bool& hasReader) {
  hasReader = false;
  for (; cls != nullptr; cls = cls->base) {
    lua_rawgeti(L, LUA_REGISTRYINDEX, cls->settersRef);
    lua_pushvalue(L, 2);
    lua_rawget(L, -2);
    lua_remove(L, -2);
    if (!lua_isnil(L, -1)) return true;
    lua_pop(L, 1);
    lua_rawgeti(L, LUA_REGISTRYINDEX, cls->gettersRef);
    lua_pushvalue(L, 2);
    lua_rawget(L, -2);
    if (!lua_isnil(L, -1)) hasReader = true;
    lua_pop(L, 2);
    // A reader without a writer ends the walk, so a read-only variable hides a writable one of the
    // same name further down the chain: with x read-only in the derived class and writable in the
    // base, assigning x is refused.
    if (hasReader) return false;
  }
  return false;
}

// __newindex of proxies: (object, key, value).
int ProxyNewIndexFunction(lua_State* L) {
  const ClassInfo* cls = static_cast<const ClassInfo*>(lua_touserdata(L, lua_upvalueindex(1)));
  bool hasReader = false;
  if (FindWriter(L, cls, hasReader)) {
    lua_pushvalue(L, 1);
    lua_pushvalue(L, 3);
    lua_call(L, 2, 0);
    return 0;
  }
  if (hasReader) {
    PushReadOnly(L, cls);
  } else {
    PushNoSuchMember(L, cls);
  }
  // The helper's std::string is already destroyed at this point, so the jump out of lua_error
  // skips no destructor.
  return lua_error(L);
}

// __newindex of class tables: static writers; a read-only variable refuses; anything else is
// stored in the class table itself (scripts may add their own helpers to a class).
int ClassNewIndexFunction(lua_State* L) {
  const ClassInfo* cls = static_cast<const ClassInfo*>(lua_touserdata(L, lua_upvalueindex(1)));
  bool hasReader = false;
  if (FindWriter(L, cls, hasReader)) {
    lua_pushvalue(L, 1);
    lua_pushvalue(L, 3);
    lua_call(L, 2, 0);
    return 0;
  }
  if (hasReader) {
    PushReadOnly(L, cls);
    return lua_error(L);
  }
  // Exactly table, key and value must be on the stack for the store. It is a raw one, since an
  // ordinary set would find the key missing and enter this function again.
  lua_settop(L, 3);
  lua_rawset(L, 1);
  return 0;
}

// Scripts can reach this function as a member and call it with anything, hence the checks before
// the userdata is read as a ProxyBox. Values of an enumeration hold a number where a proxy holds
// its slot.
int GcFunction(lua_State* L) {
  LuaState* state = UpState(L);
  if (lua_type(L, 1) != LUA_TUSERDATA) return 0;
  ClassInfo* cls = state->ClassOfValue(L, 1);
  if (cls == nullptr || cls->kind == ClassKind::Enumeration || cls->kind == ClassKind::StaticLibrary)
    return 0;
  const auto* box = static_cast<const ProxyBox*>(lua_touserdata(L, 1));
  // A script may have run this __gc itself, and the slot may serve another object's proxy by now.
  const ObjectSlot* slot = state->GetObjects().Get(box->slot);
  if (slot != nullptr && slot->proxy == box) state->GetObjects().Free(box->slot);
  return 0;
}

// An enumeration value owns nothing outside its own userdata, so there is nothing to free; the
// function exists so that the __gc member does.
int EnumGcFunction(lua_State*) {
  return 0;
}

// Finds the name by scanning the readers for one that carries the value. If two names share a
// number, the one lua_next reaches first is returned, and that order is not defined.
int EnumToString(lua_State* L) {
  LuaState* state = UpState(L);
  ClassInfo* cls = state->ClassOfValue(L, 1);
  if (cls == nullptr || cls->kind != ClassKind::Enumeration) {
    lua_pushnil(L);
    return 1;
  }
  std::int64_t value = static_cast<const EnumBox*>(lua_touserdata(L, 1))->value;
  // The value's name from the class's readers (value variables), else the number.
  lua_rawgeti(L, LUA_REGISTRYINDEX, cls->gettersRef);
  lua_pushnil(L);
  while (lua_next(L, -2) != 0) {
    // AddEnumValue stores the number as the reader's third upvalue. The stack is now readers, key,
    // reader, number, so popping two leaves the key on top, which is both the result on a match
    // and what lua_next needs to continue.
    lua_getupvalue(L, -1, 3);
    if (lua_isnumber(L, -1) && static_cast<std::int64_t>(lua_tonumber(L, -1)) == value) {
      lua_pop(L, 2);
      return 1;  // the key
    }
    lua_pop(L, 2);
  }
  lua_pop(L, 1);
  lua_pushnumber(L, static_cast<lua_Number>(value));
  // lua_tostring converts the number on the stack in place, so a value without a name, such as 7,
  // is returned as the string "7".
  lua_tostring(L, -1);
  return 1;
}

// Upvalues are the state, the FunctionInfo naming the enumeration, and the number. The value comes
// from the cache of PushEnum, so reading the same name twice gives the same userdata.
int EnumValueReader(lua_State* L) {
  LuaState* state = UpState(L);
  const auto* info = static_cast<const FunctionInfo*>(lua_touserdata(L, lua_upvalueindex(2)));
  auto value = static_cast<std::int64_t>(lua_tonumber(L, lua_upvalueindex(3)));
  state->PushEnum(L, info->cls, value);
  return 1;
}

void SetClosureField(lua_State* L, int table, const char* name, lua_CFunction function,
                     const ClassInfo* cls) {
  lua_pushstring(L, name);
  lua_pushlightuserdata(L, const_cast<ClassInfo*>(cls));
  lua_pushcclosure(L, function, 1);
  // The name and the closure were pushed since the caller chose the index, so a negative index
  // moves down by two: -1 becomes -3. A positive one counts from the bottom and stays as it is.
  lua_rawset(L, table < 0 ? table - 2 : table);
}

}  // namespace

// Takes the state from the registry, so it does not depend on what upvalues its closure has.
int ObjectToString(lua_State* L) {
  LuaState* state = LuaState::From(L);
  ObjectSlot* slot = state != nullptr ? state->SlotAt(L, 1) : nullptr;
  if (slot == nullptr) {
    // A proxy whose object was released (its __gc ran) still has its class: a text, so that
    // "x" .. tostring(proxy) does not raise.
    const ClassInfo* cls = state != nullptr && lua_type(L, 1) == LUA_TUSERDATA ? state->ClassOfValue(L, 1) : nullptr;
    if (cls != nullptr && (cls->kind == ClassKind::Class || cls->kind == ClassKind::Delegate)) {
      lua_pushstring(L, cls->fullName.c_str());
      lua_pushliteral(L, ": released");
      lua_concat(L, 2);
    } else {
      lua_pushnil(L);
    }
    return 1;
  }
  std::string text;
  try {
    // toText is foreign code and may throw. The exception is stopped here, before it could travel
    // through the VM's frames, and the class name stands in for the text.
    text = slot->cls->toText != nullptr ? slot->cls->toText(slot->ptr, *slot->cls) : slot->cls->fullName;
  } catch (const std::exception&) {
    text = slot->cls->fullName;
  }
  lua_pushlstring(L, text.data(), text.size());
  return 1;
}

// The target enumeration is the class in the second upvalue. Numeric strings are accepted as Lua
// does elsewhere; an argument that is not a number gives the value 0 instead of an error.
int IntToEnum(lua_State* L) {
  LuaState* state = UpState(L);
  const auto* info = static_cast<const FunctionInfo*>(lua_touserdata(L, lua_upvalueindex(2)));
  double number = lua_type(L, 1) == LUA_TNUMBER || lua_isnumber(L, 1) ? lua_tonumber(L, 1) : 0.0;
  state->PushEnum(L, info->cls, ToInt32(number));
  return 1;
}

// Builds the VM in a fixed order: the registry entries and the member walk must exist before the
// first ClassFor, and System.Object before further classes. The destructor does not run when a
// constructor throws, so each failure path after the handle exists marks it closed and closes the
// VM itself.
LuaState::LuaState(StateHooks hooks) : hooks_(std::move(hooks)) {
  L_ = luaL_newstate();
  if (L_ == nullptr) throw HostFailure("cannot create a Lua state (out of memory)");
  // The VM's own allocator is remembered first, because ForwardAllocation calls it and CloseVm
  // puts it back. The VM keeps the address of allocator_, so this object must not move.
  allocator_.alloc = lua_getallocf(L_, &allocator_.ud);
  allocator_.state = this;
  lua_setallocf(L_, &ForwardAllocation, &allocator_);
  handle_ = std::make_shared<StateHandle>(L_, this);
  luaL_openlibs(L_);
  // The address of kStateKey is the key, which cannot collide with the integer keys of luaL_ref or
  // with a string key.
  lua_pushlightuserdata(L_, &kStateKey);
  lua_pushlightuserdata(L_, this);
  lua_rawset(L_, LUA_REGISTRYINDEX);
  // slot -> proxy, weak in its values so that proxies can be collected.
  lua_newtable(L_);
  lua_newtable(L_);
  lua_pushliteral(L_, "v");
  lua_setfield(L_, -2, "__mode");
  lua_setmetatable(L_, -2);
  proxiesRef_ = luaL_ref(L_, LUA_REGISTRYINDEX);
  PreloadNativeModules(L_);
  // Scripts make 64-bit values with int64.new(x) and uint64.new(x) (a number, a 64-bit value or a
  // decimal string).
  const std::pair<const char*, lua_CFunction> constructors[] = {{"int64", &Int64Value::LuaNewSigned},
                                                                {"uint64", &Int64Value::LuaNewUnsigned}};
  for (const auto& [name, constructor] : constructors) {
    lua_newtable(L_);
    lua_pushcfunction(L_, constructor);
    lua_setfield(L_, -2, "new");
    lua_setglobal(L_, name);
  }

  if (luaL_loadbuffer(L_, kIndexWalkSource, sizeof(kIndexWalkSource) - 1, "=[bridge index]") != 0) {
    // The text belongs to the VM, so it is copied before the VM is closed.
    std::string message = lua_tostring(L_, -1);
    handle_->MarkClosed();
    CloseVm();
    throw HostFailure("cannot build the member walk: " + message);
  }
  // walkChunk_ receives the compiled chunk, which PushIndexFunction loads again for each class.
  // The loaded function stays on the stack after the dump and is popped whether or not the dump
  // succeeded.
  const int dumped = lua_dump(L_, &AppendChunk, &walkChunk_);
  lua_pop(L_, 1);
  if (dumped != 0) {
    handle_->MarkClosed();
    CloseVm();
    throw HostFailure("cannot build the member walk");
  }
  // Taken before any script runs, so a script that later replaces the global rawget does not
  // change member lookup.
  lua_getglobal(L_, "rawget");
  rawgetRef_ = luaL_ref(L_, LUA_REGISTRYINDEX);
  lua_pushcfunction(L_, &TracebackHandler);
  tracebackRef_ = luaL_ref(L_, LUA_REGISTRYINDEX);
  // The root class goes through the ordinary registration, which needs an open module to publish
  // the class table in. The void type stands for it, and root_ is set before the class is begun.
  BeginModule("System");
  root_ = ClassFor(std::type_index(typeid(void)), TypeKey<void>());
  BeginClassCommon(root_, nullptr, ClassKind::Class, "Object", "System.Object", "Object");
  Function("__tostring", &ObjectToString);
  EndClass();
  EndModule();
  try {
    InstallBaseFunctions(*this);
    valueTypes_.Load(*this);
    InstallContainers(*this);
  } catch (...) {
    handle_->MarkClosed();
    CloseVm();
    throw;
  }
}

namespace {
// The start-up library's error reporter: a listener or coroutine failure, with its traceback.
int ReportBody(lua_State* L, LuaState&) {
  std::size_t length = 0;
  const char* text = lua_tolstring(L, 1, &length);
  // lua_tolstring gives null for an error value that is neither a string nor a number, such as a
  // table; a fixed text is logged then.
  engine::Console::LogError(text != nullptr ? std::string(text, length) : std::string("(no message)"));
  return 0;
}
}  // namespace

// A second call does nothing. The start-up chunk is run with the report function as its one
// argument and must return a table of frame functions; on any failure frameRef_ is left as it was
// and HostFailure is thrown.
void LuaState::Start() {
  if (IsStarted()) return;
  if (luaL_loadbuffer(L_, embedded::kStartup.data(), embedded::kStartup.size(), "=Startup.lua") != 0) {
    std::string message = lua_tostring(L_, -1);
    lua_pop(L_, 1);
    throw HostFailure(message);
  }
  // The state and a FunctionInfo are the same two upvalues that Function gives to bound functions.
  lua_pushlightuserdata(L_, this);
  lua_pushlightuserdata(L_, const_cast<FunctionInfo*>(AddFunctionInfo(nullptr, "report")));
  lua_pushcclosure(L_, &Guarded<&ReportBody>, 2);
  PCall(L_, 1, 1);
  if (lua_type(L_, -1) != LUA_TTABLE) {
    lua_pop(L_, 1);
    throw HostFailure("the start-up library returned no frame functions");
  }
  frameRef_ = luaL_ref(L_, LUA_REGISTRYINDEX);
}

void LuaState::CallFrame(FrameEvent event, double a, double b) {
  if (!IsStarted()) return;
  // Indexed by the numeric value of the event, so the order here must follow the declaration of
  // FrameEvent.
  static const char* const kNames[] = {"Update", "LateUpdate", "FixedUpdate"};
  lua_rawgeti(L_, LUA_REGISTRYINDEX, frameRef_);
  lua_pushstring(L_, kNames[static_cast<int>(event)]);
  // The name is looked up on every call, so the function that runs is whichever the table holds at
  // that moment. A failure in it leaves PCall as a HostFailure.
  lua_rawget(L_, -2);
  lua_remove(L_, -2);
  lua_pushnumber(L_, a);
  lua_pushnumber(L_, b);
  PCall(L_, 2, 0);
}

LuaState::~LuaState() {
  // Holders and callbacks that outlive the state see it closed from here on; the collector's
  // finalizers during lua_close free the proxies' slots.
  handle_->MarkClosed();
  // The map holds weak pointers, so clearing it destroys no wrapper that a C++ owner still keeps.
  wrappers_.clear();
  CloseVm();
  // Has to come after the VM is closed, because GcFunction still looks up and frees slots while
  // lua_close runs the finalizers.
  objects_.Clear();
}

// Passes every argument through unchanged, so growing, shrinking and freeing keep the meaning they
// have for the original allocator.
void* LuaState::ForwardAllocation(void* ud, void* ptr, std::size_t oldSize, std::size_t newSize) {
  const auto* link = static_cast<const AllocatorLink*>(ud);
  return link->alloc(link->ud, ptr, oldSize, newSize);
}

void LuaState::CloseVm() noexcept {
  // LuaJIT's lua_close recognises its built-in allocator by the function pointer and then releases
  // the whole arena at once, so the original function must be back in place first.
  lua_setallocf(L_, allocator_.alloc, allocator_.ud);
  lua_close(L_);
}

// The registry is shared by all coroutines of a VM, so this works from any of their lua_State
// pointers, and gives null if the entry is not set.
LuaState* LuaState::From(lua_State* L) {
  lua_pushlightuserdata(L, &kStateKey);
  lua_rawget(L, LUA_REGISTRYINDEX);
  auto* state = static_cast<LuaState*>(lua_touserdata(L, -1));
  lua_pop(L, 1);
  return state;
}

void LuaState::DoString(std::string_view code, std::string_view chunkName) {
  // The code is passed with its length, but the chunk name has to be zero-terminated, which a
  // string_view does not promise.
  std::string name(chunkName);
  if (luaL_loadbuffer(L_, code.data(), code.size(), name.c_str()) != 0) {
    std::size_t length = 0;
    const char* text = lua_tolstring(L_, -1, &length);
    std::string message = text != nullptr ? std::string(text, length) : "syntax error";
    lua_pop(L_, 1);
    throw HostFailure(message);
  }
  PCall(L_, 0, 0);
}

// Expects the function and its nargs arguments on top of L. On success they are replaced by
// nresults results; on failure they are gone as well and HostFailure is thrown, so callers need no
// clean-up of the stack in either case.
void LuaState::PCall(lua_State* L, int nargs, int nresults) {
  ReleasePending();
  if (callDepth_ >= kMaxCallDepth) {
    // The call is refused before it starts, so the function and its arguments are dropped here, as
    // lua_pcall would have done.
    lua_settop(L, lua_gettop(L) - nargs - 1);
    throw HostFailure("C stack overflow");
  }
  // The stack index of the function: with 5 values and 2 arguments it is 3. The handler is
  // inserted there, moving the function to 4, and lua_pcall takes 3 as its error handler index.
  int base = lua_gettop(L) - nargs;
  PushTracebackHandler(L);
  lua_insert(L, base);
  ++callDepth_;
  int status = lua_pcall(L, nargs, nresults, base);
  --callDepth_;
  // Taking the handler out moves the results, or the error value, down to where the function was.
  lua_remove(L, base);
  if (status != 0) ThrowCallFailure(L);
}

// Restores the stack height the caller passes in and fails with the same text as the depth check
// in PCall.
void LuaState::RefuseNesting(lua_State* L, int top) {
  lua_settop(L, top);
  throw HostFailure("C stack overflow");
}

// Consumes the error value on top of the stack and always throws. A value that is neither a string
// nor a number is described by its type, for example "(error object is a table value)".
void LuaState::ThrowCallFailure(lua_State* L) {
  std::string message;
  if (lua_type(L, -1) == LUA_TSTRING || lua_type(L, -1) == LUA_TNUMBER) {
    std::size_t length = 0;
    const char* text = lua_tolstring(L, -1, &length);
    message.assign(text, length);
  } else {
    message = std::string("(error object is a ") + lua_typename(L, lua_type(L, -1)) + " value)";
  }
  lua_pop(L, 1);
  // The stored failure belongs to this error only when the error still carries its message (a
  // script may have caught it and raised something else).
  std::exception_ptr inner = TakeLastFailure();
  if (inner) {
    try {
      std::rethrow_exception(inner);
    } catch (const std::exception& failure) {
      // Lua may add a position before and a traceback after the text, hence a search and not a
      // comparison: a stored "bad key" is kept for "a.lua:3: bad key" and dropped for "a.lua:9:
      // other".
      if (message.find(failure.what()) == std::string::npos) inner = nullptr;
    }
  }
  throw HostFailure(message, inner);
}

// Leaves exactly one value. For "a.b.c" it reads a from the globals, b from a and c from b,
// replacing the table by the value each time. An empty path gives the globals table itself, and
// lookups are raw, so no metamethod runs.
void LuaState::PushGlobal(lua_State* L, std::string_view path) {
  lua_pushvalue(L, LUA_GLOBALSINDEX);
  while (!path.empty()) {
    std::size_t dot = path.find('.');
    std::string_view part = path.substr(0, dot);
    // Something that is not a table with path still left, such as a number in a for "a.b", ends
    // the search with nil instead of an error.
    if (lua_type(L, -1) != LUA_TTABLE) {
      lua_pop(L, 1);
      lua_pushnil(L);
      return;
    }
    lua_pushlstring(L, part.data(), part.size());
    lua_rawget(L, -2);
    lua_remove(L, -2);
    path = dot == std::string_view::npos ? std::string_view{} : path.substr(dot + 1);
  }
}

void LuaState::CollectGarbage() {
  ReleasePending();
  lua_gc(L_, LUA_GCCOLLECT, 0);
  // The first cycle runs the finalizers of dead userdata but keeps their memory, as well as what
  // they referred to; the second one can reclaim both.
  lua_gc(L_, LUA_GCCOLLECT, 0);
}

// ---- registration ----

std::string LuaState::ModulePath() const {
  return modules_.empty() ? std::string() : modules_.back().path;
}

void LuaState::RequireModule(std::string_view what) const {
  if (modules_.empty())
    throw HostFailure("registration fault: " + std::string(what) + " while no module is open");
}

// Opens a module below the innermost open one, or below the globals. A dotted name makes the
// tables on the way but is one entry: inside "System", BeginModule("A.B") opens "System.A.B", and
// a single EndModule closes it.
void LuaState::BeginModule(std::string_view name) {
  if (modules_.empty()) {
    lua_pushvalue(L_, LUA_GLOBALSINDEX);
  } else {
    lua_rawgeti(L_, LUA_REGISTRYINDEX, modules_.back().ref);
  }
  std::string path = ModulePath();
  std::string_view rest = name;
  while (!rest.empty()) {
    std::size_t dot = rest.find('.');
    std::string_view part = rest.substr(0, dot);
    lua_pushlstring(L_, part.data(), part.size());
    lua_rawget(L_, -2);
    // An existing table is reused, so a module can be opened again later. A value of another type
    // under that name is replaced by a new table.
    if (lua_type(L_, -1) != LUA_TTABLE) {
      lua_pop(L_, 1);
      lua_newtable(L_);
      lua_pushlstring(L_, part.data(), part.size());
      lua_pushvalue(L_, -2);
      // The stack is parent, new table, name, new table, so -4 is the parent.
      lua_rawset(L_, -4);
    }
    lua_remove(L_, -2);
    if (!path.empty()) path += '.';
    path.append(part);
    rest = dot == std::string_view::npos ? std::string_view{} : rest.substr(dot + 1);
  }
  int ref = luaL_ref(L_, LUA_REGISTRYINDEX);
  modules_.push_back({ref, path, 1});
}

void LuaState::EndModule() {
  if (modules_.empty()) throw HostFailure("registration fault: EndModule without an open module");
  if (current_ != nullptr)
    throw HostFailure("registration fault: EndModule inside class " + current_->fullName);
  // Releases just the registry reference; the module table stays reachable through its parent.
  luaL_unref(L_, LUA_REGISTRYINDEX, modules_.back().ref);
  modules_.pop_back();
}

// Returns the record of a type, making it on first use. A new one has all its tables and
// metamethods but no name, and stays unregistered until BeginClassCommon or RegisterTableLessEnum
// fills it in, so a class can be referred to before its own registration.
ClassInfo* LuaState::ClassFor(std::type_index type, std::size_t typeKey) {
  if (typeKey < byTypeKey_.size() && byTypeKey_[typeKey] != nullptr) return byTypeKey_[typeKey];
  auto owned = std::make_unique<ClassInfo>();
  ClassInfo* cls = owned.get();
  cls->cppType = type;
  lua_newtable(L_);
  // The table's address identifies the class in byTable_. It stays valid because the registry
  // reference keeps the table alive and Lua's collector does not move objects.
  cls->tablePointer = lua_topointer(L_, -1);
  lua_pushvalue(L_, -1);
  cls->ref = luaL_ref(L_, LUA_REGISTRYINDEX);
  lua_newtable(L_);
  cls->gettersRef = luaL_ref(L_, LUA_REGISTRYINDEX);
  lua_newtable(L_);
  cls->settersRef = luaL_ref(L_, LUA_REGISTRYINDEX);
  // The first two entries must be in place before PushIndexFunction, since the walk copies them
  // into locals once. The base's walk at 3 is read on each lookup, so LinkBase can set it
  // afterwards.
  lua_createtable(L_, 3, 0);
  lua_pushvalue(L_, -2);
  lua_rawseti(L_, -2, 1);
  lua_rawgeti(L_, LUA_REGISTRYINDEX, cls->gettersRef);
  lua_rawseti(L_, -2, 2);
  cls->walkRef = luaL_ref(L_, LUA_REGISTRYINDEX);
  // Proxies and the class table itself share one __index: the class table is the proxies'
  // metatable, and its own metatable serves static readers and the base chain.
  PushIndexFunction(cls);
  lua_rawgeti(L_, LUA_REGISTRYINDEX, cls->walkRef);
  lua_pushvalue(L_, -2);
  lua_rawseti(L_, -2, 4);
  lua_pop(L_, 1);
  lua_pushliteral(L_, "__index");
  lua_pushvalue(L_, -2);
  // The stack is class table, walk, key, walk, so -4 is the class table.
  lua_rawset(L_, -4);
  SetClosureField(L_, -2, "__newindex", &ProxyNewIndexFunction, cls);
  lua_newtable(L_);
  lua_pushliteral(L_, "__index");
  lua_pushvalue(L_, -3);
  lua_rawset(L_, -3);
  // The class table's own metatable differs from the proxies' in __newindex: here an unknown name
  // is stored, on a proxy it is refused.
  SetClosureField(L_, -1, "__newindex", &ClassNewIndexFunction, cls);
  lua_setmetatable(L_, -3);
  lua_pop(L_, 2);
  classes_.push_back(std::move(owned));
  if (byTypeKey_.size() <= typeKey) byTypeKey_.resize(typeKey + 1, nullptr);
  byTypeKey_[typeKey] = cls;
  // The root is the first class made for void and the one entered under it. Static libraries also
  // pass void, and without this check each would take over the root's entry.
  if (type != std::type_index(typeid(void)) || root_ == nullptr) byCppType_[type] = cls;
  byTable_[cls->tablePointer] = cls;
  return cls;
}

// Pushes one value, the walk function of the class. The first call passes rawget and gets the
// maker, the second passes the walk table and the C walk and gets the closure. The class must
// already have its walkRef.
void LuaState::PushIndexFunction(const ClassInfo* cls) {
  if (luaL_loadbuffer(L_, walkChunk_.data(), walkChunk_.size(), "=[bridge index]") != 0) {
    std::string message = lua_tostring(L_, -1);
    lua_pop(L_, 1);
    throw HostFailure("cannot build the member walk: " + message);
  }
  lua_rawgeti(L_, LUA_REGISTRYINDEX, rawgetRef_);
  lua_call(L_, 1, 1);
  lua_rawgeti(L_, LUA_REGISTRYINDEX, cls->walkRef);
  lua_pushlightuserdata(L_, const_cast<ClassInfo*>(cls));
  lua_pushcclosure(L_, &IndexFunction, 1);
  lua_call(L_, 2, 1);
}

// Sets the base in both places that hold it, the record for the C walks and entry 3 of the walk
// table for the Lua one. They have to agree, or a lookup in Lua and a reader run from C would
// follow different chains.
void LuaState::LinkBase(ClassInfo* cls, ClassInfo* base) {
  cls->base = base;
  lua_rawgeti(L_, LUA_REGISTRYINDEX, cls->walkRef);
  if (base != nullptr) {
    lua_rawgeti(L_, LUA_REGISTRYINDEX, base->walkRef);
    // Entry 4 is the base's own walk function, which ClassFor stored there. Without a base, nil is
    // stored, which ends the walk.
    lua_rawgeti(L_, -1, 4);
    lua_remove(L_, -2);
  } else {
    lua_pushnil(L_);
  }
  lua_rawseti(L_, -2, 3);
  lua_pop(L_, 1);
}

// Names the class, links it to its base, publishes its table in the module and makes it the open
// class. A module must be open and no class may be. Running it again for the same record updates
// the names and base but keeps the place in the registration order.
ClassInfo* LuaState::BeginClassCommon(ClassInfo* cls, ClassInfo* base, ClassKind kind,
                                      std::string_view luaName, std::string_view fullName,
                                      std::string_view defaultName) {
  if (current_ != nullptr)
    throw HostFailure("registration fault: class " + current_->fullName + " is not ended");
  cls->kind = kind;
  cls->luaName = std::string(luaName.empty() ? defaultName : luaName);
  cls->modulePath = ModulePath();
  if (!fullName.empty()) {
    cls->fullName = std::string(fullName);
  } else {
    // In module "A.B" a class with the Lua name "C" gets the full name "A.B.C"; a full name passed
    // in takes precedence.
    cls->fullName = cls->modulePath.empty() ? cls->luaName : cls->modulePath + "." + cls->luaName;
  }
  LinkBase(cls, base);
  if (base != nullptr) {
    bool known = false;
    // A class begun a second time must not appear twice among the classes derived from its base.
    for (ClassInfo* derived : base->derived) known = known || derived == cls;
    if (!known) base->derived.push_back(cls);
  }
  MarkRegistered(cls);
  registrationOrder_.push_back(cls->modulePath.empty() ? cls->luaName : cls->modulePath + "." + cls->luaName);
  // Into the module.
  lua_rawgeti(L_, LUA_REGISTRYINDEX, modules_.back().ref);
  lua_pushlstring(L_, cls->luaName.data(), cls->luaName.size());
  lua_rawgeti(L_, LUA_REGISTRYINDEX, cls->ref);
  lua_rawset(L_, -3);
  lua_pop(L_, 1);
  // Set before the members below are added, because Function writes into the open class.
  current_ = cls;
  if (kind == ClassKind::Enumeration) {
    InitEnumClass(cls);
  } else if (kind == ClassKind::Class) {
    Function("__gc", &GcFunction);
  }
  return cls;
}

void LuaState::InitEnumClass(ClassInfo* cls) {
  // Maps a number to its userdata. The table is not weak, so a value once made lives as long as
  // the state and keeps its identity.
  lua_newtable(L_);
  cls->enumCacheRef = luaL_ref(L_, LUA_REGISTRYINDEX);
  lua_rawgeti(L_, LUA_REGISTRYINDEX, cls->ref);
  // __gc is a member as for every class; the text form of the values is not.
  lua_pushliteral(L_, "__gc");
  lua_pushlightuserdata(L_, this);
  lua_pushlightuserdata(L_, const_cast<FunctionInfo*>(AddFunctionInfo(cls, "__gc")));
  lua_pushcclosure(L_, &EnumGcFunction, 2);
  lua_rawset(L_, -3);
  lua_pushliteral(L_, "__tostring");
  lua_pushlightuserdata(L_, this);
  lua_pushlightuserdata(L_, const_cast<FunctionInfo*>(AddFunctionInfo(cls, "__tostring")));
  lua_pushcclosure(L_, &EnumToString, 2);
  lua_rawset(L_, -3);
  lua_pop(L_, 1);
  cls->RecordMember("__gc", true, false, false, false);
}

// Registers an enumeration that is not placed in any module table, so scripts meet its values but
// find no class under its name. Repeating the call with the same name does nothing; another name
// for the same type is a fault.
void LuaState::RegisterTableLessEnum(ClassInfo* cls, std::string_view fullName,
                                     const std::vector<std::pair<std::string_view, std::int64_t>>& values) {
  if (cls->registered) {
    if (cls->kind == ClassKind::Enumeration && cls->fullName == fullName) return;
    throw HostFailure("registration fault: enumeration " + std::string(fullName) + " is already registered as " +
                      cls->fullName);
  }
  cls->kind = ClassKind::Enumeration;
  cls->fullName = std::string(fullName);
  std::size_t dot = cls->fullName.rfind('.');
  // "A.B.Mode" is split into the Lua name "Mode" and the module path "A.B"; a name without a dot
  // has an empty path.
  cls->luaName = dot == std::string::npos ? cls->fullName : cls->fullName.substr(dot + 1);
  cls->modulePath = dot == std::string::npos ? std::string() : cls->fullName.substr(0, dot);
  LinkBase(cls, root_);
  cls->toBase = [](void* ptr) -> void* { return ptr; };
  MarkRegistered(cls);
  InitEnumClass(cls);
  // The value readers serve the text form (and `value.Name` reads on a value).
  ClassInfo* open = std::exchange(current_, cls);
  for (const auto& [name, value] : values) AddEnumValue(name, value);
  current_ = open;
}

void LuaState::BeginStaticLibrary(std::string_view name) {
  RequireModule("BeginStaticLibrary");
  if (current_ != nullptr)
    throw HostFailure("registration fault: class " + current_->fullName + " is not ended");
  // A class of that name in the module is reopened (delegate constructors of a bound class).
  lua_rawgeti(L_, LUA_REGISTRYINDEX, modules_.back().ref);
  lua_pushlstring(L_, name.data(), name.size());
  lua_rawget(L_, -2);
  ClassInfo* existing = lua_type(L_, -1) == LUA_TTABLE ? ClassOfValue(L_, -1) : nullptr;
  if (existing == nullptr && lua_type(L_, -1) == LUA_TTABLE) {
    // ClassOfValue goes by a value's metatable, and for a class table that is a helper table which
    // ClassFor does not enter in byTable_. The class is therefore found by the address of the
    // table itself.
    auto it = byTable_.find(lua_topointer(L_, -1));
    if (it != byTable_.end()) existing = it->second;
  }
  lua_pop(L_, 2);
  if (existing != nullptr) {
    // The reopened class keeps its kind, base and names; EndClass closes it like a new one.
    current_ = existing;
    return;
  }
  // A library has no C++ type: a private key stands for it.
  ClassInfo* cls = ClassFor(std::type_index(typeid(void)), detail::NextTypeKey());
  BeginClassCommon(cls, nullptr, ClassKind::StaticLibrary, name, {}, name);
}

// Writes straight into the class table without RecordMember, which keeps both functions out of the
// member records. It does not need the class to be the open one.
void LuaState::FinishDelegateClass(ClassInfo* cls) {
  // Callback proxies are collected like other proxies; they are not members scripts call.
  lua_rawgeti(L_, LUA_REGISTRYINDEX, cls->ref);
  const lua_CFunction functions[] = {&GcFunction, &ObjectToString};
  const char* names[] = {"__gc", "__tostring"};
  for (int i = 0; i < 2; ++i) {
    lua_pushstring(L_, names[i]);
    lua_pushlightuserdata(L_, this);
    lua_pushlightuserdata(L_, const_cast<FunctionInfo*>(AddFunctionInfo(cls, names[i])));
    lua_pushcclosure(L_, functions[i], 2);
    lua_rawset(L_, -3);
  }
  lua_pop(L_, 1);
}

void LuaState::EndClass() {
  if (current_ == nullptr) throw HostFailure("registration fault: EndClass without an open class");
  current_ = nullptr;
}

// The returned pointer is stored in Lua closures as light userdata, so an entry must keep its
// address when more are added and for as long as the VM can run those closures.
const FunctionInfo* LuaState::AddFunctionInfo(const ClassInfo* cls, std::string_view name, bool instance) {
  functionInfos_.push_back(FunctionInfo{cls, std::string(name), instance});
  return &functionInfos_.back();
}

// Decides whether a function is called on an object. Besides true members, a free function counts
// if its first parameter is the open class or one of its bases: with D derived from B, a function
// taking a B is an instance member of D.
bool LuaState::IsInstanceMember(const BoundFunction& function) const noexcept {
  if (current_ == nullptr || current_->kind != ClassKind::Class) return false;
  if (function.member) return true;
  if (function.firstObject == nullptr) return false;
  const std::type_index first(*function.firstObject);
  for (const ClassInfo* cls = current_; cls != nullptr; cls = cls->base) {
    if (cls->cppType == first) return true;
  }
  return false;
}

// Adds to the open class, or to the module table if no class is open. The closure carries the
// state and the FunctionInfo as upvalues 1 and 2, the layout UpState and IntToEnum read. A second
// registration of a name replaces the first.
void LuaState::Function(std::string_view name, BoundFunction function) {
  if (function.function == nullptr)
    throw HostFailure("registration fault: function " + std::string(name) + " is null");
  RequireModule("Function");
  if (current_ != nullptr) {
    lua_rawgeti(L_, LUA_REGISTRYINDEX, current_->ref);
  } else {
    lua_rawgeti(L_, LUA_REGISTRYINDEX, modules_.back().ref);
  }
  const bool instance = IsInstanceMember(function);
  lua_pushlstring(L_, name.data(), name.size());
  lua_pushlightuserdata(L_, this);
  lua_pushlightuserdata(L_, const_cast<FunctionInfo*>(AddFunctionInfo(current_, name, instance)));
  lua_pushcclosure(L_, function.function, 2);
  lua_rawset(L_, -3);
  lua_pop(L_, 1);
  if (current_ != nullptr) current_->RecordMember(std::string(name), true, false, false, instance);
  // A delegate constructor also enters the registration order under its full path: in module "A"
  // with class "B" open, "C" is noted as "A.B.C".
  if (function.delegateConstructor) {
    std::string path = ModulePath();
    if (current_ != nullptr) path += (path.empty() ? "" : ".") + current_->luaName;
    registrationOrder_.push_back(path.empty() ? std::string(name) : path + "." + std::string(name));
  }
}

// Stores the reader and writer in two separate tables, never in the class table, so that the
// __index and __newindex walks can tell a variable from a function. Either one may be null.
void LuaState::Variable(std::string_view name, BoundFunction reader, BoundFunction writer) {
  if (current_ == nullptr)
    throw HostFailure("registration fault: variable " + std::string(name) + " outside a class");
  const bool instance = IsInstanceMember(reader) || IsInstanceMember(writer);
  const FunctionInfo* info = AddFunctionInfo(current_, name, instance);
  int refs[2] = {current_->gettersRef, current_->settersRef};
  lua_CFunction functions[2] = {reader.function, writer.function};
  for (int i = 0; i < 2; ++i) {
    lua_rawgeti(L_, LUA_REGISTRYINDEX, refs[i]);
    lua_pushlstring(L_, name.data(), name.size());
    if (functions[i] != nullptr) {
      lua_pushlightuserdata(L_, this);
      lua_pushlightuserdata(L_, const_cast<FunctionInfo*>(info));
      lua_pushcclosure(L_, functions[i], 2);
    } else {
      // Setting nil removes an entry, so registering a variable again without a writer makes it
      // read-only.
      lua_pushnil(L_);
    }
    lua_rawset(L_, -3);
    lua_pop(L_, 1);
  }
  current_->RecordMember(std::string(name), false, reader.function != nullptr, writer.function != nullptr,
                         instance);
}

void LuaState::AddEnumValue(std::string_view name, std::int64_t value) {
  if (current_ == nullptr || current_->kind != ClassKind::Enumeration) {
    throw HostFailure("registration fault: enumeration value " + std::string(name) +
                      " outside an enumeration");
  }
  const FunctionInfo* info = AddFunctionInfo(current_, name);
  lua_rawgeti(L_, LUA_REGISTRYINDEX, current_->gettersRef);
  lua_pushlstring(L_, name.data(), name.size());
  lua_pushlightuserdata(L_, this);
  lua_pushlightuserdata(L_, const_cast<FunctionInfo*>(info));
  // EnumValueReader and EnumToString both read this third upvalue, so its position must stay.
  lua_pushnumber(L_, static_cast<lua_Number>(value));
  lua_pushcclosure(L_, &EnumValueReader, 3);
  lua_rawset(L_, -3);
  lua_pop(L_, 1);
  current_->RecordMember(std::string(name), false, true, false, false);
}

// ---- classes and objects ----

ClassInfo* LuaState::FindClass(std::string_view fullName) const {
  for (const auto& cls : classes_) {
    if (cls->registered && cls->fullName == fullName) return cls.get();
  }
  return nullptr;
}

// classes_ is in order of creation, and a class may be created by a mere reference long before it
// is registered, so the list is sorted by registration number.
std::vector<const ClassInfo*> LuaState::GetClasses() const {
  std::vector<const ClassInfo*> result;
  for (const auto& cls : classes_) {
    if (cls->registered) result.push_back(cls.get());
  }
  std::sort(result.begin(), result.end(),
            [](const ClassInfo* a, const ClassInfo* b) { return a->registrationOrder < b->registrationOrder; });
  return result;
}

void LuaState::MarkRegistered(ClassInfo* cls) {
  if (cls->registered) return;
  cls->registered = true;
  cls->registrationOrder = ++registrations_;
}

// Goes by the metatable alone, so it also answers for a plain table to which a script has set a
// class table as metatable. Callers that go on to read userdata must check the type first. A
// correct guess in likely saves the map lookup; a wrong one costs nothing else.
ClassInfo* LuaState::ClassOfValue(lua_State* L, int idx, const ClassInfo* likely) const {
  if (!lua_getmetatable(L, idx)) return nullptr;
  const void* table = lua_topointer(L, -1);
  lua_pop(L, 1);
  if (likely != nullptr && likely->tablePointer == table) return const_cast<ClassInfo*>(likely);
  auto it = byTable_.find(table);
  return it == byTable_.end() ? nullptr : it->second;
}

// Gives null for anything that is not a proxy of a class or delegate. The result points into the
// slot table and is looked up anew by callers, as the slot may be freed by a later collection.
ObjectSlot* LuaState::SlotAt(lua_State* L, int idx, const ClassInfo* likely) const {
  if (lua_type(L, idx) != LUA_TUSERDATA) return nullptr;
  ClassInfo* cls = ClassOfValue(L, idx, likely);
  if (cls == nullptr || (cls->kind != ClassKind::Class && cls->kind != ClassKind::Delegate)) return nullptr;
  const auto* box = static_cast<const ProxyBox*>(lua_touserdata(L, idx));
  return const_cast<ObjectTable&>(objects_).Get(box->slot);
}

// Gives the object's address as the target type, or null if it is not one. The root accepts any
// object with its address unchanged.
void* LuaState::CastSlot(const ObjectSlot& slot, const ClassInfo* target) const noexcept {
  if (slot.cls == target) return slot.ptr;
  if (target == root_) return slot.ptr;
  if (slot.cls->IsA(target)) return slot.cls->CastTo(slot.ptr, target);
  // Reaches types the registered chain does not: an object pushed as a base type can still be
  // taken as a more derived one if its engine object answers for that type.
  if (target->fromEngineObject != nullptr && slot.engineObject != nullptr) {
    return target->fromEngineObject(slot.engineObject);
  }
  return nullptr;
}

// The weak table can lose a proxy before its __gc has freed the slot, so an existing slot does not
// guarantee a proxy. On false nothing is left on the stack.
bool LuaState::PushExistingProxy(lua_State* L, int slot) {
  lua_rawgeti(L, LUA_REGISTRYINDEX, proxiesRef_);
  lua_rawgeti(L, -1, slot);
  lua_remove(L, -2);
  if (lua_type(L, -1) == LUA_TUSERDATA) return true;
  // The old proxy is being collected: the object gets a new slot and proxy.
  lua_pop(L, 1);
  return false;
}

void LuaState::PushNewProxy(lua_State* L, ObjectSlot slot) {
  // Read before the slot is moved from.
  const ClassInfo* cls = slot.cls;
  int index = objects_.Add(std::move(slot));
  auto* box = static_cast<ProxyBox*>(lua_newuserdata(L, sizeof(ProxyBox)));
  box->slot = index;
  // Finalizers run by the allocation may have added slots: the slot is found again.
  objects_.Get(index)->proxy = box;
  // The metatable is set after the box has its slot number, so __gc cannot meet a box that is not
  // filled in.
  lua_rawgeti(L, LUA_REGISTRYINDEX, cls->ref);
  lua_setmetatable(L, -2);
  lua_rawgeti(L, LUA_REGISTRYINDEX, proxiesRef_);
  lua_pushvalue(L, -2);
  lua_rawseti(L, -2, index);
  lua_pop(L, 1);
}

// Keeps one userdata per number and class, so two reads of the same value are equal in Lua by
// identity, without an __eq.
void LuaState::PushEnum(lua_State* L, const ClassInfo* cls, std::int64_t value) {
  lua_rawgeti(L, LUA_REGISTRYINDEX, cls->enumCacheRef);
  lua_pushnumber(L, static_cast<lua_Number>(value));
  lua_rawget(L, -2);
  if (lua_isnil(L, -1)) {
    lua_pop(L, 1);
    auto* box = static_cast<EnumBox*>(lua_newuserdata(L, sizeof(EnumBox)));
    box->value = value;
    lua_rawgeti(L, LUA_REGISTRYINDEX, cls->ref);
    lua_setmetatable(L, -2);
    lua_pushnumber(L, static_cast<lua_Number>(value));
    lua_pushvalue(L, -2);
    // The stack is cache, box, number, box, so -4 is the cache; the box stays on top as the
    // result.
    lua_rawset(L, -4);
  }
  lua_remove(L, -2);
}

void LuaState::Warn(std::type_index type, std::string_view typeName, const ClassInfo* used) {
  // One warning per type and state: insert reports false for a type that is already in the set.
  if (!warned_.insert(type).second) return;
  engine::Console::LogWarning(texts::UnregisteredType(typeName, used->fullName));
}

// ---- references ----

int LuaState::MakeRef(lua_State* L, int idx) {
  // luaL_ref pops what it stores, so a copy is pushed and the caller's value stays where it is.
  lua_pushvalue(L, idx);
  return luaL_ref(L, LUA_REGISTRYINDEX);
}

// Returns null for a value that is not a function. The holder owns a registry reference, which
// keeps the function alive and its address, used as identity by GetWrapper, unique.
FunctionHolder LuaState::MakeFunction(lua_State* L, int idx) {
  if (lua_type(L, idx) != LUA_TFUNCTION) return nullptr;
  const void* pointer = lua_topointer(L, idx);
  return std::make_shared<LuaFunction>(handle_, MakeRef(L, idx), pointer);
}

TableHolder LuaState::MakeTable(lua_State* L, int idx) {
  if (lua_type(L, idx) != LUA_TTABLE) return nullptr;
  const void* pointer = lua_topointer(L, idx);
  return std::make_shared<LuaTable>(handle_, MakeRef(L, idx), pointer);
}

std::shared_ptr<LuaThread> LuaState::MakeThread(lua_State* L, int idx) {
  if (lua_type(L, idx) != LUA_TTHREAD) return nullptr;
  const void* pointer = lua_topointer(L, idx);
  return std::make_shared<LuaThread>(handle_, MakeRef(L, idx), pointer);
}

// The same function with the same self gives the same wrapper for as long as someone holds it. The
// function must not be null, while an absent self counts as a null address in the key.
std::shared_ptr<CallbackWrapper> LuaState::GetWrapper(const FunctionHolder& function,
                                                      const TableHolder& self) {
  auto key = std::make_pair(function->GetPointer(), self ? self->GetPointer() : nullptr);
  auto it = wrappers_.find(key);
  if (it != wrappers_.end()) {
    if (auto wrapper = it->second.lock()) {
      // Once the function's reference is gone, Lua may give its address to a new function, so a
      // wrapper with a dead function must not be returned for a matching key.
      if (wrapper->GetFunction()->IsAlive()) return wrapper;
    }
  }
  auto wrapper = std::make_shared<CallbackWrapper>(function, self);
  wrappers_[key] = wrapper;
  return wrapper;
}

// Counting also erases the entries whose wrapper is gone.
std::size_t LuaState::GetWrapperCount() {
  for (auto it = wrappers_.begin(); it != wrappers_.end();) {
    it = it->second.expired() ? wrappers_.erase(it) : std::next(it);
  }
  return wrappers_.size();
}

void LuaState::RecordFailure(std::string message, std::exception_ptr cause) {
  // The message is copied here and moved in the next statement, so the order matters.
  // ThrowCallFailure later compares this text with the error that arrives.
  lastFailure_ = std::make_exception_ptr(HostFailure(message, std::move(cause)));
  pendingError_ = std::move(message);
}

// Pushes the proxy an object already has, so that one object stays one value in Lua. If it is
// known under a different class, or its proxy is being collected, it gets a new slot and proxy.
void LuaState::PushSlot(lua_State* L, ObjectSlot slot) {
  if (int index = objects_.Find(slot.key); index != 0) {
    ObjectSlot* existing = objects_.Get(index);
    if (existing != nullptr && existing->cls == slot.cls && PushExistingProxy(L, index)) return;
  }
  PushNewProxy(L, std::move(slot));
}

void NoteHeldMemory(lua_State* L, std::size_t bytes) {
  // A step of n means n KiB of allocation debt: the collector does as much work as that much
  // allocation would have made it do (a whole cycle when the heap is smaller).
  const std::size_t kib = bytes / 1024;
  // Less than 1 KiB is ignored, and the division rounds down: 5000 bytes count as 4 KiB.
  if (kib == 0) return;
  // lua_gc takes an int, so a larger amount is capped and cannot turn negative.
  lua_gc(L, LUA_GCSTEP, static_cast<int>(std::min<std::size_t>(kib, INT_MAX)));
}

}  // namespace bridge
