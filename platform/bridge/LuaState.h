#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <exception>
#include <initializer_list>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/bridge/BaseFunctions.h"
#include "platform/bridge/ClassInfo.h"
#include "platform/bridge/HostFailure.h"
#include "platform/bridge/LuaApi.h"
#include "platform/bridge/LuaFunction.h"
#include "platform/bridge/ObjectTable.h"
#include "platform/bridge/ValueTypes.h"
#include "platform/engine/Object.h"
#include "platform/engine/TypeRegistry.h"

namespace bridge {

class CallbackWrapper;

// What a registered native function knows of itself (its second upvalue): the Lua name of the
// member and the class it belongs to, for the misuse texts, and whether it is an instance member
// (its self at position 1 is checked before the call).
struct FunctionInfo {
  const ClassInfo* cls = nullptr;
  std::string name;
  bool instance = false;
};

// A native function with what the binding templates know of its self. `member`: a member of an
// object (a member function, an instance variable's reader or writer). `firstObject`: the type of
// the object that a free function takes first; registered in that type's class or a class that
// derives from it, the function is an instance member of that class. A bare lua_CFunction is
// neither. `delegateConstructor`: it builds a host callback from a Lua function (the registration
// order lists it with the tables).
struct BoundFunction {
  lua_CFunction function = nullptr;
  bool member = false;
  const std::type_info* firstObject = nullptr;
  bool delegateConstructor = false;

  constexpr BoundFunction() = default;
  constexpr BoundFunction(std::nullptr_t) {}
  constexpr BoundFunction(lua_CFunction f) : function(f) {}
  constexpr BoundFunction(lua_CFunction f, bool isMember, const std::type_info* first)
      : function(f), member(isMember), firstObject(first) {}
  constexpr operator lua_CFunction() const { return function; }
  static constexpr BoundFunction ForDelegate(lua_CFunction f) {
    BoundFunction bound(f);
    bound.delegateConstructor = true;
    return bound;
  }
};

// The same function registered as a static member: a free function whose first argument is an
// object of its own class that may be nil or destroyed (engine.Object.Destroy).
constexpr BoundFunction Static(BoundFunction function) {
  return BoundFunction(function.function);
}

// The reader and writer of a variable (either may be null).
struct VariableFunctions {
  BoundFunction reader;
  BoundFunction writer;
};

// The userdata of an object proxy and of an enumeration value.
struct ProxyBox {
  int slot;
};
struct EnumBox {
  std::int64_t value;
};

namespace detail {
std::size_t NextTypeKey() noexcept;
}
// A small process-wide number per C++ type, for the per-state caches.
template <class T>
std::size_t TypeKey() noexcept {
  static const std::size_t key = detail::NextTypeKey();
  return key;
}

// Detection of the optional host-class hooks.
template <class T>
concept HasEqualsNull = requires(const T& object) {
  { object.EqualsNull() } -> std::convertible_to<bool>;
};
template <class T>
concept HasToString = requires(const T& object) {
  { object.ToString() } -> std::convertible_to<std::string>;
};
// An object that holds memory the collector cannot see (native buffers) says how much.
template <class T>
concept HasHeldBytes = requires(const T& object) {
  { object.HeldBytes() } -> std::convertible_to<std::size_t>;
};

// Memory a script object holds that Lua's collector cannot see (native buffers, pools): the
// collector advances as if the script had just allocated that many bytes, so that unreachable
// objects holding such memory are collected before it runs out. Bindings call it when an object
// starts to hold such memory: "New" does for a class with HeldBytes(), a member that fills
// buffers calls it itself. It may run other objects' finalizers.
void NoteHeldMemory(lua_State* L, std::size_t bytes);

// The Lua state: one VM instance with the standard libraries, the native modules preloaded, the
// registration of modules and classes, the object table, class references, registry references,
// callback wrappers and the last host failure. Main thread only.
// The frame functions of the Lua-side start-up, called by the per-frame driver.
enum class FrameEvent { Update, LateUpdate, FixedUpdate };

class LuaState {
 public:
  // The state with its base functions filled from the hooks (see BaseFunctions.h) and the value
  // types loaded.
  explicit LuaState(StateHooks hooks = {});
  ~LuaState();
  LuaState(const LuaState&) = delete;
  LuaState& operator=(const LuaState&) = delete;

  lua_State* GetMain() const noexcept { return L_; }
  // The state that owns L (any of its threads); null for a foreign state.
  static LuaState* From(lua_State* L);
  // The same for the binding functions' hot path, through the VM's allocator, which the state
  // wraps (one call, no table read): a binding called from compiled Lua code that read its state
  // from its closure's upvalue would wait for the closure slot the trace has just written. Null
  // for a foreign state, and while the state closes.
  static LuaState* OfCall(lua_State* L) noexcept {
    void* ud = nullptr;
    if (lua_getallocf(L, &ud) != &ForwardAllocation) [[unlikely]] return nullptr;
    return static_cast<const AllocatorLink*>(ud)->state;
  }

  const StateHooks& GetHooks() const noexcept { return hooks_; }

  // Runs the bridge's Lua-side start-up once (event lists UpdateBeat, LateUpdateBeat,
  // FixedUpdateBeat and the coroutine helpers); again it does nothing. Throws HostFailure.
  void Start();
  bool IsStarted() const noexcept { return frameRef_ != LUA_NOREF; }
  // Calls the start-up library's frame function (Update: delta and unscaled delta time;
  // FixedUpdate: the fixed step); nothing before Start. A failure throws HostFailure.
  void CallFrame(FrameEvent event, double a = 0, double b = 0);

  // ---- host to Lua: always under lua_pcall with the traceback ----
  // Runs a chunk; a syntax or run-time error throws HostFailure.
  void DoString(std::string_view code, std::string_view chunkName = "=chunk");
  // Calls the function below `nargs` arguments on top of L's stack, leaving `nresults` results. A
  // Lua error pops the function and arguments and throws HostFailure with the Lua message (with
  // traceback) and, as inner cause, the last host failure. Host-to-Lua calls nested deeper than
  // kMaxCallDepth (a script callback that makes the host call it again, and so on) fail the same
  // way with "C stack overflow" before the machine stack runs out: the VMs' own limit counts only
  // some of these levels, and every level holds several host frames.
  static constexpr int kMaxCallDepth = 200;
  void PCall(lua_State* L, int nargs, int nresults);
  // The same with the traceback handler (PushTracebackHandler) already at `handler`, just below
  // the function: the results then sit above the handler, which the caller removes.
  // Inline, since every callback runs it; the rare outcomes are out of line.
  void PCallAbove(lua_State* L, int handler, int nargs, int nresults) {
    ReleasePending();
    if (callDepth_ >= kMaxCallDepth) [[unlikely]] {
      RefuseNesting(L, handler - 1);
    }
    ++callDepth_;
    int status = lua_pcall(L, nargs, nresults, handler);
    --callDepth_;
    if (status != 0) [[unlikely]] {
      ThrowCallFailure(L);
    }
  }
  // Pushes TracebackHandler, made once per state (pushing a C function makes a new closure).
  void PushTracebackHandler(lua_State* L) const { lua_rawgeti(L, LUA_REGISTRYINDEX, tracebackRef_); }
  // True while a host call into this state (PCall, DoString, CallGlobal, callbacks) has not
  // returned: closing the state then would pull it from under the running code.
  bool IsRunning() const noexcept { return callDepth_ > 0; }
  // Pushes the value at a dotted global path ("a.b.c") by raw reads (nil when missing).
  void PushGlobal(lua_State* L, std::string_view path);
  // Defined in Call.h: calls a global function by dotted path.
  template <class R = void, class... A>
  R CallGlobal(std::string_view path, A&&... args);

  // The failure that the last binding turned into a Lua error; taking it clears the store.
  std::exception_ptr TakeLastFailure() noexcept { return std::exchange(lastFailure_, nullptr); }
  const std::exception_ptr& PeekLastFailure() const noexcept { return lastFailure_; }
  void SetLastFailure(std::exception_ptr failure) noexcept { lastFailure_ = std::move(failure); }

  // Carries out reference releases queued from other threads (main thread).
  void ReleasePending() { handle_->DrainReleases(); }
  const std::shared_ptr<StateHandle>& GetHandle() const noexcept { return handle_; }
  // A full collection (for tests: proxies without references are collected).
  void CollectGarbage();

  // ---- registration ----
  // Opens a module by (dotted) name below the open one; "" is the global module.
  void BeginModule(std::string_view name);
  void EndModule();
  // Begins a class in the open module; Base is the base as scripts see it (void: the root of every
  // host class). Registers __gc first. Returns the class reference. The Lua name defaults to the
  // type's name cut before a template mark; the full name to the engine type registry's full name,
  // else the module path and the Lua name.
  template <class T, class Base = void>
  int BeginClass(std::string_view luaName = {}, std::string_view fullName = {});
  void EndClass();
  void BeginStaticLibrary(std::string_view name);
  void EndStaticLibrary() { EndClass(); }
  // An enumeration: its values are registered with EnumValue, then "IntToEnum".
  template <class E>
  void BeginEnum(std::string_view luaName = {}, std::string_view fullName = {});
  template <class E>
  void EnumValue(std::string_view name, E value) {
    AddEnumValue(name, static_cast<std::int64_t>(value));
  }
  void EndEnum() { EndClass(); }
  // An enumeration that scripts meet only as values (no table in any module): its type test,
  // conversion (errors name `fullName`; nil is a null reference) and push are those of a
  // registered enumeration, and a value's text form is its name. May be called with a class open.
  template <class E>
  void RegisterEnum(std::string_view fullName, std::initializer_list<std::pair<std::string_view, E>> values);
  // The same from a range of (name, value) pairs that the host keeps (a constant array).
  template <class E, class Range>
  requires requires(const Range& range) { range.begin(); range.end(); }
  void RegisterEnum(std::string_view fullName, const Range& values);
  // A delegate (host callback) type: its class for callback proxies; `withCreator` false for types
  // that scripts cannot build from a Lua function.
  template <class D>
  void RegisterDelegate(std::string_view fullName, bool withCreator = true);

  // In the open class, library or module: a function, a variable (reader and writer, either may be
  // null). Registering a name again replaces the first entry.
  void Function(std::string_view name, BoundFunction function);
  void Variable(std::string_view name, BoundFunction reader, BoundFunction writer);
  void Variable(std::string_view name, VariableFunctions functions) {
    Variable(name, functions.reader, functions.writer);
  }

  // ---- classes ----
  template <class T>
  ClassInfo* ClassOf() const noexcept {
    std::size_t key = TypeKey<T>();
    ClassInfo* cls = key < byTypeKey_.size() ? byTypeKey_[key] : nullptr;
    return cls != nullptr && cls->registered ? cls : nullptr;
  }
  ClassInfo* FindClass(std::string_view fullName) const;
  ClassInfo* GetRootClass() const noexcept { return root_; }
  // The class whose table is the metatable of the value at idx; null for anything else.
  // `likely` is compared first (no table lookup when it is the class).
  ClassInfo* ClassOfValue(lua_State* L, int idx, const ClassInfo* likely = nullptr) const;
  // Class tables in registration order.
  std::vector<const ClassInfo*> GetClasses() const;
  // The dotted paths under which the tables (classes, libraries, enumerations) and the delegate
  // constructors were put into the module tree, in the order of their registration; a library
  // reopened for more members is listed once.
  const std::vector<std::string>& GetRegistrationOrder() const noexcept { return registrationOrder_; }

  // ---- objects ----
  // Pushes a host object with its class, reusing its proxy; nil for null, for destroyed engine
  // objects and for objects that report themselves equal to null. `keep` is the strong reference
  // the proxy holds (derived from the object when empty and the object allows it).
  template <class T>
  void PushObject(lua_State* L, T* object, std::shared_ptr<void> keep = {});
  // The slot behind an object proxy at idx; null when the value is no object proxy or its slot is
  // empty.
  ObjectSlot* SlotAt(lua_State* L, int idx, const ClassInfo* likely = nullptr) const;
  // The slot behind an object proxy at idx, found without its metatable; null for anything else
  // (which SlotAt then sorts out). Inline: it is the self of every member call. A userdata of a
  // proxy's size is a proxy when the slot it names has it as its proxy: three calls that push
  // nothing, where reading the metatable takes five.
  ObjectSlot* ProxySlotAt(lua_State* L, int idx) {
    if (lua_type(L, idx) != LUA_TUSERDATA || lua_objlen(L, idx) != sizeof(ProxyBox)) return nullptr;
    const auto* box = static_cast<const ProxyBox*>(lua_touserdata(L, idx));
    ObjectSlot* slot = objects_.Get(box->slot);
    return slot != nullptr && slot->proxy == box ? slot : nullptr;
  }
  // The object behind the proxy at idx as an X (derived classes too); `isObject` tells whether the
  // value was a live proxy at all.
  void* CastSlot(const ObjectSlot& slot, const ClassInfo* target) const noexcept;
  ObjectTable& GetObjects() noexcept { return objects_; }
  const ObjectTable& GetObjects() const noexcept { return objects_; }
  void PushEnum(lua_State* L, const ClassInfo* cls, std::int64_t value);
  // Pushes the proxy of the slot's key, or a new proxy for the slot.
  void PushSlot(lua_State* L, ObjectSlot slot);

  // ---- references ----
  // A registry reference to the value at idx (LUA_REFNIL for nil).
  int MakeRef(lua_State* L, int idx);
  void ReleaseRef(int ref) { handle_->Release(ref); }
  // Holders of the function or table at idx (null for nil or another type).
  FunctionHolder MakeFunction(lua_State* L, int idx);
  TableHolder MakeTable(lua_State* L, int idx);
  std::shared_ptr<LuaThread> MakeThread(lua_State* L, int idx);
  // The wrapper for a Lua function (and self table): reused while a callback refers to it.
  std::shared_ptr<CallbackWrapper> GetWrapper(const FunctionHolder& function, const TableHolder& self);
  std::size_t GetWrapperCount();

  // ---- value types ----
  const ValueTypes& GetValueTypes() const noexcept { return valueTypes_; }

  // ---- internals shared with the binding templates ----
  const FunctionInfo* AddFunctionInfo(const ClassInfo* cls, std::string_view name, bool instance = false);
  // Makes a host failure of the message and the caught failure, stores it as the last host failure
  // and pushes the message.
  void RecordFailure(std::string message, std::exception_ptr cause);
  // Pushes the message of the failure just recorded (the outer trampoline raises it).
  void PushPendingError(lua_State* L) const {
    lua_pushlstring(L, pendingError_.data(), pendingError_.size());
  }

 private:
  // The VM's own allocator and its data, behind ForwardAllocation, whose data is this link.
  struct AllocatorLink {
    lua_Alloc alloc = nullptr;
    void* ud = nullptr;
    LuaState* state = nullptr;
  };
  static void* ForwardAllocation(void* ud, void* ptr, std::size_t oldSize, std::size_t newSize);
  // Puts the VM's own allocator back (LuaJIT releases its heap at close only behind its own) and
  // closes the VM.
  void CloseVm() noexcept;
  // The error of a failed protected call, on top of L's stack, as a HostFailure (the message popped).
  [[noreturn]] void ThrowCallFailure(lua_State* L);
  // A call past kMaxCallDepth: the stack back to `top`, and the HostFailure.
  [[noreturn]] static void RefuseNesting(lua_State* L, int top);
  ClassInfo* ClassFor(std::type_index type, std::size_t typeKey);
  // Pushes the __index function of the class's proxies and class table, made from a fresh load of
  // the walk's chunk.
  void PushIndexFunction(const ClassInfo* cls);
  // Sets the class's base, for the casts and for the member walk.
  void LinkBase(ClassInfo* cls, ClassInfo* base);
  // Marks a class (or a placeholder) registered, keeping the order of first registration.
  void MarkRegistered(ClassInfo* cls);
  // Whether the function is an instance member of the open class.
  bool IsInstanceMember(const BoundFunction& function) const noexcept;
  ClassInfo* BeginClassCommon(ClassInfo* cls, ClassInfo* base, ClassKind kind, std::string_view luaName,
                              std::string_view fullName, std::string_view defaultName);
  void FinishDelegateClass(ClassInfo* cls);
  void AddEnumValue(std::string_view name, std::int64_t value);
  // The value cache, __gc and text form of an enumeration class (the open class).
  void InitEnumClass(ClassInfo* cls);
  void RegisterTableLessEnum(ClassInfo* cls, std::string_view fullName,
                             const std::vector<std::pair<std::string_view, std::int64_t>>& values);
  void Warn(std::type_index type, std::string_view typeName, const ClassInfo* used);
  bool PushExistingProxy(lua_State* L, int slot);
  void PushNewProxy(lua_State* L, ObjectSlot slot);
  std::string ModulePath() const;
  void RequireModule(std::string_view what) const;

  template <class T>
  static void FillCasts(ClassInfo* cls);
  template <class T>
  static std::string DefaultLuaName();

  lua_State* L_ = nullptr;
  std::shared_ptr<StateHandle> handle_;
  std::exception_ptr lastFailure_;
  std::string pendingError_;
  StateHooks hooks_;
  ObjectTable objects_;
  ValueTypes valueTypes_;
  int frameRef_ = LUA_NOREF;
  int callDepth_ = 0;
  int proxiesRef_ = LUA_NOREF;
  // The member walk's chunk, compiled once (see PushIndexFunction).
  std::string walkChunk_;
  int rawgetRef_ = LUA_NOREF;
  int tracebackRef_ = LUA_NOREF;
  std::deque<std::unique_ptr<ClassInfo>> classes_;
  std::size_t registrations_ = 0;
  std::vector<ClassInfo*> byTypeKey_;
  std::unordered_map<std::type_index, ClassInfo*> byCppType_;
  std::unordered_map<const void*, ClassInfo*> byTable_;
  ClassInfo* root_ = nullptr;
  std::deque<FunctionInfo> functionInfos_;
  std::set<std::type_index> warned_;
  std::map<std::pair<const void*, const void*>, std::weak_ptr<CallbackWrapper>> wrappers_;
  // The open modules (registry refs and the names) and the open class.
  struct OpenModule {
    int ref;
    std::string path;
    int depth;  // levels opened by this BeginModule call
  };
  std::vector<OpenModule> modules_;
  ClassInfo* current_ = nullptr;
  std::vector<std::string> registrationOrder_;
  AllocatorLink allocator_;
};

// ---------------------------------------------------------------------------------------------
// Templates

template <class T>
std::string LuaState::DefaultLuaName() {
  if (const engine::TypeInfo* info = engine::TypeRegistry::Instance().Of<T>()) return info->GetName();
  std::string name = engine::DemangledTypeName(typeid(T));
  std::size_t mark = name.find_first_of("<`");
  if (mark != std::string::npos) name.resize(mark);
  return name;
}

template <class T>
void LuaState::FillCasts(ClassInfo* cls) {
  if constexpr (std::is_base_of_v<engine::Object, T>) {
    cls->fromEngineObject = [](engine::Object* object) -> void* { return dynamic_cast<T*>(object); };
    cls->toEngineObject = [](void* ptr) -> engine::Object* { return static_cast<T*>(ptr); };
    cls->reportsNull = [](const void* ptr) { return static_cast<const T*>(ptr)->IsDestroyed(); };
  } else if constexpr (HasEqualsNull<T>) {
    cls->reportsNull = [](const void* ptr) {
      return static_cast<bool>(static_cast<const T*>(ptr)->EqualsNull());
    };
  }
  if constexpr (HasToString<T>) {
    cls->toText = [](const void* ptr, const ClassInfo&) -> std::string {
      return static_cast<const T*>(ptr)->ToString();
    };
  } else if constexpr (std::is_base_of_v<engine::Object, T>) {
    cls->toText = [](const void* ptr, const ClassInfo& info) -> std::string {
      const T* object = static_cast<const T*>(ptr);
      if (object->IsDestroyed()) return "null";
      return object->GetName() + " (" + info.fullName + ")";
    };
  }
}

template <class T, class Base>
int LuaState::BeginClass(std::string_view luaName, std::string_view fullName) {
  static_assert(!std::is_reference_v<T> && !std::is_pointer_v<T>);
  RequireModule("BeginClass");
  ClassInfo* cls = ClassFor(std::type_index(typeid(T)), TypeKey<T>());
  ClassInfo* base = root_;
  if constexpr (!std::is_void_v<Base>) {
    static_assert(std::is_base_of_v<Base, T>, "the base as scripts see it must be a base class of T");
    // A base named before its own registration gets its class (and reference) now.
    base = ClassFor(std::type_index(typeid(Base)), TypeKey<Base>());
    cls->toBase = [](void* ptr) -> void* { return static_cast<Base*>(static_cast<T*>(ptr)); };
    if constexpr (std::is_polymorphic_v<Base>) {
      cls->fromBase = [](void* ptr) -> void* { return dynamic_cast<T*>(static_cast<Base*>(ptr)); };
    }
  } else {
    cls->toBase = [](void* ptr) -> void* { return ptr; };
  }
  FillCasts<T>(cls);
  std::string fallbackFull;
  if (fullName.empty()) {
    if (const engine::TypeInfo* info = engine::TypeRegistry::Instance().Of<T>())
      fallbackFull = info->GetFullName();
  }
  BeginClassCommon(cls, base, ClassKind::Class, luaName, fullName.empty() ? fallbackFull : fullName,
                   DefaultLuaName<T>());
  return cls->ref;
}

template <class E>
void LuaState::BeginEnum(std::string_view luaName, std::string_view fullName) {
  static_assert(std::is_enum_v<E>);
  RequireModule("BeginEnum");
  ClassInfo* cls = ClassFor(std::type_index(typeid(E)), TypeKey<E>());
  BeginClassCommon(cls, root_, ClassKind::Enumeration, luaName, fullName, DefaultLuaName<E>());
}

template <class E>
void LuaState::RegisterEnum(std::string_view fullName,
                            std::initializer_list<std::pair<std::string_view, E>> values) {
  static_assert(std::is_enum_v<E>);
  std::vector<std::pair<std::string_view, std::int64_t>> numbers;
  numbers.reserve(values.size());
  for (const auto& [name, value] : values) numbers.emplace_back(name, static_cast<std::int64_t>(value));
  RegisterTableLessEnum(ClassFor(std::type_index(typeid(E)), TypeKey<E>()), fullName, numbers);
}

template <class E, class Range>
requires requires(const Range& range) { range.begin(); range.end(); }
void LuaState::RegisterEnum(std::string_view fullName, const Range& values) {
  static_assert(std::is_enum_v<E>);
  std::vector<std::pair<std::string_view, std::int64_t>> numbers;
  for (const auto& [name, value] : values) numbers.emplace_back(name, static_cast<std::int64_t>(static_cast<E>(value)));
  RegisterTableLessEnum(ClassFor(std::type_index(typeid(E)), TypeKey<E>()), fullName, numbers);
}

template <class D>
void LuaState::RegisterDelegate(std::string_view fullName, bool withCreator) {
  ClassInfo* cls = ClassFor(std::type_index(typeid(D)), TypeKey<D>());
  cls->kind = ClassKind::Delegate;
  LinkBase(cls, root_);
  MarkRegistered(cls);
  cls->hasCreator = withCreator;
  cls->fullName = std::string(fullName);
  std::size_t dot = cls->fullName.rfind('.');
  cls->luaName = dot == std::string::npos ? cls->fullName : cls->fullName.substr(dot + 1);
  cls->toBase = [](void* ptr) -> void* { return ptr; };
  FinishDelegateClass(cls);
}

template <class T>
void LuaState::PushObject(lua_State* L, T* object, std::shared_ptr<void> keep) {
  using Plain = std::remove_cv_t<T>;
  if (object == nullptr) {
    lua_pushnil(L);
    return;
  }
  Plain* ptr = const_cast<Plain*>(object);
  engine::Object* engineObject = nullptr;
  if constexpr (std::is_base_of_v<engine::Object, Plain>) {
    engineObject = ptr;
    if (engineObject->IsDestroyed()) {
      lua_pushnil(L);
      return;
    }
  } else if constexpr (HasEqualsNull<Plain>) {
    if (ptr->EqualsNull()) {
      lua_pushnil(L);
      return;
    }
  }
  const void* key = ptr;
  if constexpr (std::is_polymorphic_v<Plain>) key = dynamic_cast<const void*>(ptr);
  if (int slot = objects_.Find(key); slot != 0 && PushExistingProxy(L, slot)) return;

  // Resolve the class of the runtime type, or of its nearest registered base.
  ClassInfo* cls = nullptr;
  void* typed = nullptr;
  std::type_index exact = std::type_index(typeid(Plain));
  if constexpr (std::is_polymorphic_v<Plain>) {
    exact = std::type_index(typeid(*ptr));
    auto it = byCppType_.find(exact);
    if (it != byCppType_.end() && it->second->registered) {
      cls = it->second;
      typed = const_cast<void*>(key);
    }
  } else {
    cls = ClassOf<Plain>();
    typed = ptr;
  }
  if (cls == nullptr) {
    if (engineObject != nullptr) {
      for (const engine::TypeInfo* info = engine::TypeRegistry::Instance().TypeOf(engineObject);
           info != nullptr; info = info->GetBase()) {
        auto it = byCppType_.find(info->GetCppType());
        if (it != byCppType_.end() && it->second->registered && it->second->fromEngineObject != nullptr) {
          cls = it->second;
          typed = cls->fromEngineObject(engineObject);
          break;
        }
      }
    }
    if (cls == nullptr) {
      if (ClassInfo* declared = ClassOf<Plain>()) {
        cls = declared;
        typed = ptr;
        // Down to the nearest registered class of the runtime type.
        for (bool descended = true; descended;) {
          descended = false;
          for (ClassInfo* derived : cls->derived) {
            if (derived->registered && derived->fromBase != nullptr) {
              if (void* down = derived->fromBase(typed)) {
                cls = derived;
                typed = down;
                descended = true;
                break;
              }
            }
          }
        }
      }
    }
    if (cls == nullptr) {
      cls = root_;
      typed = const_cast<void*>(key);
    }
    const engine::TypeInfo* info = nullptr;
    if (engineObject != nullptr) info = engine::TypeRegistry::Instance().Find(exact);
    Warn(exact, info != nullptr ? info->GetFullName() : QualifiedTypeName(typeid(*ptr)), cls);
  }
  if (!keep) {
    if constexpr (std::is_base_of_v<engine::Object, Plain>) {
      auto strong = engineObject->weak_from_this().lock();
      keep = std::shared_ptr<void>(strong, const_cast<void*>(key));
    } else if constexpr (requires { ptr->weak_from_this(); }) {
      auto strong = ptr->weak_from_this().lock();
      if (strong) keep = std::shared_ptr<void>(strong, const_cast<void*>(key));
    }
  }
  PushNewProxy(L, ObjectSlot{std::move(keep), typed, key, engineObject, cls, true, &typeid(Plain), ptr});
}

}  // namespace bridge
