#pragma once

#include <algorithm>
#include <concepts>
#include <iterator>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/bridge/Bind.h"
#include "platform/bridge/Variant.h"

// Host arrays, lists and dictionaries that scripts see as proxies (the host keeps them by
// shared_ptr, so that what a script changes the host sees). Indices are 0-based, as on the host.
//   array:      a.Length, #a, a[i] (read and write), a:GetValue(i), a:SetValue(v, i), a:ToTable(),
//               a:GetEnumerator()
//   list:       l.Count, #l, l[i], l:Add(v), l:Insert(i, v), l:Remove(v), l:RemoveAt(i),
//               l:Contains(v), l:IndexOf(v), l:Clear(), l:ToTable(), l:GetEnumerator()
//   dictionary: d.Count, d[k] (nil when missing; string keys that name a member read the member),
//               d:Add(k, v), d:Remove(k), d:ContainsKey(k), d:ContainsValue(v), d:TryGetValue(k),
//               d:Clear(), d:ToTable(), d:GetEnumerator()
// GetEnumerator gives a generic-for iterator: `for i, v in list:GetEnumerator() do` (dictionaries:
// key and value, in key order or, for an insertion-order map, in insertion order; safe against
// changes during the loop). ToTable gives a new Lua
// table: a sequence (from 1) for arrays and lists, key -> value for dictionaries, each element
// pushed by its element type's push.
namespace bridge {

namespace detail {
[[noreturn]] void ThrowOutOfRange(std::int64_t index, std::size_t count);
inline std::size_t CheckedIndex(int index, std::size_t count) {
  if (index < 0 || static_cast<std::size_t>(index) >= count) ThrowOutOfRange(index, count);
  return static_cast<std::size_t>(index);
}
}  // namespace detail

// The common base of the host arrays (System.Array for scripts).
class ArrayBase {
 public:
  virtual ~ArrayBase() = default;
  virtual int GetLength() const = 0;
};

template <class T>
class HostArray : public ArrayBase {
 public:
  HostArray() = default;
  explicit HostArray(std::vector<T> values) : items(std::move(values)) {}
  int GetLength() const override { return static_cast<int>(items.size()); }
  T GetValue(int index) const { return items[detail::CheckedIndex(index, items.size())]; }
  void SetValue(T value, int index) {
    const std::size_t at = detail::CheckedIndex(index, items.size());
    items[at] = std::move(value);
    if (onWrite) onWrite(at);
  }
  void SetItem(int index, T value) { SetValue(std::move(value), index); }

  std::vector<T> items;
  // Told of each element a script writes (after the write), for an array that stands for another
  // host list, which must see the write too.
  std::function<void(std::size_t index)> onWrite;
};

using ByteArray = HostArray<std::uint8_t>;
// Characters as the engine's strings hold them: UTF-16 units (a Lua string reads as its UTF-8
// decoded, a character beyond U+FFFF as two units).
using CharArray = HostArray<char16_t>;
using StringArray = HostArray<std::string>;
using VectorArray = HostArray<engine::Vector3>;
using ObjectArray = HostArray<Variant>;

template <class T>
class HostList {
 public:
  HostList() = default;
  explicit HostList(std::vector<T> values) : items(std::move(values)) {}
  int GetCount() const { return static_cast<int>(items.size()); }
  T GetItem(int index) const { return items[detail::CheckedIndex(index, items.size())]; }
  void SetItem(int index, T value) { items[detail::CheckedIndex(index, items.size())] = std::move(value); }
  void Add(T value) { items.push_back(std::move(value)); }
  void Insert(int index, T value) {
    items.insert(items.begin() + static_cast<std::ptrdiff_t>(detail::CheckedIndex(index, items.size() + 1)),
                 std::move(value));
  }
  void RemoveAt(int index) {
    items.erase(items.begin() + static_cast<std::ptrdiff_t>(detail::CheckedIndex(index, items.size())));
  }
  void Clear() { items.clear(); }
  int IndexOf(const T& value) const requires std::equality_comparable<T> {
    auto it = std::find(items.begin(), items.end(), value);
    return it == items.end() ? -1 : static_cast<int>(it - items.begin());
  }
  bool Contains(const T& value) const requires std::equality_comparable<T> { return IndexOf(value) >= 0; }
  bool Remove(const T& value) requires std::equality_comparable<T> {
    int index = IndexOf(value);
    if (index < 0) return false;
    RemoveAt(index);
    return true;
  }

  std::vector<T> items;
};

// A list that scripts read but cannot change (the host's own list of something it owns): the
// reading members of a list; every changing member raises texts::kReadOnlyCollection. The host
// changes `items` directly.
template <class T>
class HostReadOnlyList {
 public:
  HostReadOnlyList() = default;
  explicit HostReadOnlyList(std::vector<T> values) : items(std::move(values)) {}
  int GetCount() const { return static_cast<int>(items.size()); }
  T GetItem(int index) const { return items[detail::CheckedIndex(index, items.size())]; }
  int IndexOf(const T& value) const requires std::equality_comparable<T> {
    auto it = std::find(items.begin(), items.end(), value);
    return it == items.end() ? -1 : static_cast<int>(it - items.begin());
  }
  bool Contains(const T& value) const requires std::equality_comparable<T> { return IndexOf(value) >= 0; }

  std::vector<T> items;
};

// Keys kept in the order they were first added (a later value for a key keeps the key's place),
// for dictionaries whose order means something to scripts (the account records' dictionary form).
// The same interface as the std::map part that the dictionary uses; lookups are linear, so it
// suits small dictionaries.
template <class K, class V>
class InsertionOrderMap {
 public:
  using key_type = K;
  using mapped_type = V;
  using value_type = std::pair<K, V>;
  using iterator = typename std::vector<value_type>::iterator;
  using const_iterator = typename std::vector<value_type>::const_iterator;

  iterator begin() noexcept { return entries_.begin(); }
  iterator end() noexcept { return entries_.end(); }
  const_iterator begin() const noexcept { return entries_.begin(); }
  const_iterator end() const noexcept { return entries_.end(); }
  std::size_t size() const noexcept { return entries_.size(); }
  bool empty() const noexcept { return entries_.empty(); }
  void clear() noexcept { entries_.clear(); }

  iterator find(const K& key) {
    return std::find_if(entries_.begin(), entries_.end(), [&key](const value_type& e) { return e.first == key; });
  }
  const_iterator find(const K& key) const {
    return std::find_if(entries_.begin(), entries_.end(), [&key](const value_type& e) { return e.first == key; });
  }
  std::size_t count(const K& key) const { return find(key) != end() ? 1 : 0; }
  // The entry after the key's (the end when the key is gone: an iteration stops there).
  const_iterator upper_bound(const K& key) const {
    auto it = find(key);
    return it == end() ? it : std::next(it);
  }
  std::pair<iterator, bool> emplace(K key, V value) {
    if (auto it = find(key); it != end()) return {it, false};
    entries_.emplace_back(std::move(key), std::move(value));
    return {std::prev(entries_.end()), true};
  }
  std::pair<iterator, bool> insert_or_assign(K key, V value) {
    if (auto it = find(key); it != end()) {
      it->second = std::move(value);
      return {it, false};
    }
    entries_.emplace_back(std::move(key), std::move(value));
    return {std::prev(entries_.end()), true};
  }
  std::size_t erase(const K& key) {
    auto it = find(key);
    if (it == end()) return 0;
    entries_.erase(it);
    return 1;
  }

 private:
  std::vector<value_type> entries_;
};

// Keys in order (std::map: K needs operator<), or in the order of the map type given.
template <class K, class V, class Map = std::map<K, V>>
class HostDictionary {
 public:
  using key_type = K;
  using mapped_type = V;

  int GetCount() const { return static_cast<int>(items.size()); }
  void Add(K key, V value) {
    if (!items.emplace(std::move(key), std::move(value)).second)
      throw std::invalid_argument("an item with the same key has already been added");
  }
  bool Remove(const K& key) { return items.erase(key) > 0; }
  bool ContainsKey(const K& key) const { return items.count(key) > 0; }
  bool ContainsValue(const V& value) const requires std::equality_comparable<V> {
    return std::any_of(items.begin(), items.end(),
                       [&value](const auto& entry) { return entry.second == value; });
  }
  void Clear() { items.clear(); }

  Map items;
};

// A dictionary of text keys and any values that keeps its insertion order.
using ObjectDictionary = HostDictionary<std::string, Variant, InsertionOrderMap<std::string, Variant>>;

namespace detail {

inline constexpr std::string_view kInvalidReference = "trying to index an invalid object reference";

// Replaces the class's __index and __newindex with ones that give items for keys (strings only
// for dictionaries: `stringItems`), members otherwise, through the class's "get_Item"/"set_Item".
void InstallItemAccess(LuaState& state, int classRef, bool stringItems);

// The container behind the proxy at idx (1: the self), or the invalid-reference failure.
template <class C>
C& ContainerAt(lua_State* L, LuaState& state, int idx) {
  bool ok = false;
  C* self = CastObject<C>(L, state, idx, nullptr, ok);
  if (!ok || self == nullptr) throw HostFailure(std::string(kInvalidReference));
  return *self;
}

template <class C>
C& ContainerSelf(lua_State* L, LuaState& state) {
  return ContainerAt<C>(L, state, 1);
}

// A sequence table of the elements of the array or list at idx.
template <class C>
int PushSequence(lua_State* L, LuaState& state, int idx) {
  const auto& items = ContainerAt<C>(L, state, idx).items;
  lua_createtable(L, static_cast<int>(items.size()), 0);
  int i = 0;
  for (const auto& item : items) {
    Stack<std::remove_cvref_t<decltype(item)>>::Push(L, state, item);
    lua_rawseti(L, -2, ++i);
  }
  return 1;
}

// ToTable of arrays and lists.
template <class C>
int SequenceToTable(lua_State* L, LuaState& state) {
  return PushSequence<C>(L, state, 1);
}

// Iterator closure: upvalues 3 the container proxy, 4 the next index.
template <class C>
int SequenceNext(lua_State* L, LuaState& state) {
  const auto& items = ContainerSelf<C>(L, state).items;  // position 1: the proxy (the for's state)
  auto index = static_cast<std::size_t>(lua_tonumber(L, lua_upvalueindex(4)));
  if (index >= items.size()) return 0;
  lua_pushnumber(L, static_cast<lua_Number>(index + 1));
  lua_replace(L, lua_upvalueindex(4));
  lua_pushnumber(L, static_cast<lua_Number>(index));
  Stack<std::remove_cvref_t<decltype(items[index])>>::Push(L, state, items[index]);
  return 2;
}

// The generic-for triple: iterator, the container, nil. Sequences start at index 0, dictionaries
// before their first key (nil: a key of their own, such as "0", would skip the keys before it).
template <lua_CFunction Next, bool FromNil = false>
int MakeIterator(lua_State* L, LuaState& state) {
  lua_settop(L, 1);
  lua_pushlightuserdata(L, &state);
  lua_pushvalue(L, lua_upvalueindex(2));
  lua_pushvalue(L, 1);
  if constexpr (FromNil) {
    lua_pushnil(L);
  } else {
    lua_pushnumber(L, 0);
  }
  lua_pushcclosure(L, Next, 4);
  lua_pushvalue(L, 1);
  lua_pushnil(L);
  return 3;
}

template <class C>
int SequenceLength(lua_State* L, LuaState& state) {
  lua_pushnumber(L, static_cast<lua_Number>(ContainerSelf<C>(L, state).items.size()));
  return 1;
}

template <class C, class K = typename C::key_type, class V = typename C::mapped_type>
int DictionaryToTable(lua_State* L, LuaState& state) {
  const auto& items = ContainerSelf<C>(L, state).items;
  lua_createtable(L, 0, static_cast<int>(items.size()));
  for (const auto& [key, value] : items) {
    Stack<K>::Push(L, state, key);
    // A key that has no Lua form as a table key (null, not-a-number) is left out.
    if (lua_isnil(L, -1) || (lua_type(L, -1) == LUA_TNUMBER && lua_tonumber(L, -1) != lua_tonumber(L, -1))) {
      lua_pop(L, 1);
      continue;
    }
    Stack<V>::Push(L, state, value);
    lua_rawset(L, -3);
  }
  return 1;
}

// Upvalue 4: the last key given (nil before the first).
template <class C, class K = typename C::key_type, class V = typename C::mapped_type>
int DictionaryNext(lua_State* L, LuaState& state) {
  const auto& items = ContainerSelf<C>(L, state).items;
  auto it = items.begin();
  if (!lua_isnil(L, lua_upvalueindex(4)))
    it = items.upper_bound(Stack<K>::Get(L, state, lua_upvalueindex(4)));
  for (; it != items.end(); ++it) {
    Stack<K>::Push(L, state, it->first);
    if (!lua_isnil(L, -1)) break;
    lua_pop(L, 1);
  }
  if (it == items.end()) return 0;
  lua_pushvalue(L, -1);
  lua_replace(L, lua_upvalueindex(4));
  Stack<V>::Push(L, state, it->second);
  return 2;
}

template <class C, class K = typename C::key_type, class V = typename C::mapped_type>
int DictionaryGet(lua_State* L, LuaState& state) {
  const auto& items = ContainerSelf<C>(L, state).items;
  auto it = items.find(Stack<K>::Get(L, state, 2));
  if (it == items.end()) {
    lua_pushnil(L);
  } else {
    Stack<V>::Push(L, state, it->second);
  }
  return 1;
}

template <class C, class K = typename C::key_type, class V = typename C::mapped_type>
int DictionarySet(lua_State* L, LuaState& state) {
  auto& items = ContainerSelf<C>(L, state).items;
  K key = Stack<K>::Get(L, state, 2);
  items.insert_or_assign(std::move(key), Stack<V>::Get(L, state, 3));
  return 0;
}

template <class C, class K = typename C::key_type, class V = typename C::mapped_type>
int DictionaryTryGet(lua_State* L, LuaState& state) {
  const auto& items = ContainerSelf<C>(L, state).items;
  auto it = items.find(Stack<K>::Get(L, state, 2));
  lua_pushboolean(L, it != items.end() ? 1 : 0);
  if (it == items.end()) {
    lua_pushnil(L);
  } else {
    Stack<V>::Push(L, state, it->second);
  }
  return 2;
}

}  // namespace detail

// Registers the array class of element type T in the open module, derived from System.Array.
template <class T>
void RegisterArray(LuaState& state, std::string_view luaName, std::string_view fullName) {
  using A = HostArray<T>;
  int ref = state.BeginClass<A, ArrayBase>(luaName, fullName);
  state.Function("GetValue", Fixed<&A::GetValue>);
  state.Function("SetValue", Fixed<&A::SetValue>);
  state.Function("get_Item", Fixed<&A::GetValue>);
  state.Function("set_Item", Fixed<&A::SetItem>);
  state.Function("ToTable", &Guarded<&detail::SequenceToTable<A>>);
  state.Function("GetEnumerator", &Guarded<&detail::MakeIterator<&Guarded<&detail::SequenceNext<A>>>>);
  state.Function("__len", &Guarded<&detail::SequenceLength<A>>);
  state.Function("__tostring", &ObjectToString);
  state.EndClass();
  state.ClassOf<A>()->pushSequence = &detail::PushSequence<A>;
  detail::InstallItemAccess(state, ref, false);
}

// Registers the list class of element type T in the open module.
template <class T>
void RegisterList(LuaState& state, std::string_view luaName, std::string_view fullName) {
  using C = HostList<T>;
  int ref = state.BeginClass<C>(luaName, fullName);
  state.Function("get_Item", Fixed<&C::GetItem>);
  state.Function("set_Item", Fixed<&C::SetItem>);
  state.Function("Add", Fixed<&C::Add>);
  state.Function("Insert", Fixed<&C::Insert>);
  state.Function("RemoveAt", Fixed<&C::RemoveAt>);
  state.Function("Clear", Fixed<&C::Clear>);
  if constexpr (std::equality_comparable<T>) {
    state.Function("Remove", Fixed<&C::Remove>);
    state.Function("Contains", Fixed<&C::Contains>);
    state.Function("IndexOf", Fixed<&C::IndexOf>);
  }
  state.Function("ToTable", &Guarded<&detail::SequenceToTable<C>>);
  state.Function("GetEnumerator", &Guarded<&detail::MakeIterator<&Guarded<&detail::SequenceNext<C>>>>);
  state.Function("__len", &Guarded<&detail::SequenceLength<C>>);
  state.Function("New", New<C>);
  state.Function("__tostring", &ObjectToString);
  state.Variable("Count", Get<&C::GetCount>, nullptr);
  state.EndClass();
  state.ClassOf<C>()->pushSequence = &detail::PushSequence<C>;
  detail::InstallItemAccess(state, ref, false);
}

namespace detail {
[[noreturn]] void ThrowReadOnlyCollection();
// Every changing member of a read-only list: refused whatever its arguments, once the self is one.
template <class C>
int RefuseChange(lua_State* L, LuaState& state) {
  ContainerSelf<C>(L, state);
  ThrowReadOnlyCollection();
}
}  // namespace detail

// Registers the read-only list class of element type T in the open module: a list's reading
// members; Add, Insert, Remove, RemoveAt, Clear and item writes raise texts::kReadOnlyCollection.
// Scripts cannot make one (no New).
template <class T>
void RegisterReadOnlyList(LuaState& state, std::string_view luaName, std::string_view fullName) {
  using C = HostReadOnlyList<T>;
  int ref = state.BeginClass<C>(luaName, fullName);
  state.Function("get_Item", Fixed<&C::GetItem>);
  for (const char* change : {"set_Item", "Add", "Insert", "Remove", "RemoveAt", "Clear"}) {
    state.Function(change, &Guarded<&detail::RefuseChange<C>>);
  }
  if constexpr (std::equality_comparable<T>) {
    state.Function("Contains", Fixed<&C::Contains>);
    state.Function("IndexOf", Fixed<&C::IndexOf>);
  }
  state.Function("ToTable", &Guarded<&detail::SequenceToTable<C>>);
  state.Function("GetEnumerator", &Guarded<&detail::MakeIterator<&Guarded<&detail::SequenceNext<C>>>>);
  state.Function("__len", &Guarded<&detail::SequenceLength<C>>);
  state.Function("__tostring", &ObjectToString);
  state.Variable("Count", Get<&C::GetCount>, nullptr);
  state.EndClass();
  state.ClassOf<C>()->pushSequence = &detail::PushSequence<C>;
  detail::InstallItemAccess(state, ref, false);
}

// Registers the dictionary class of key type K and value type V (kept in the order of Map) in the
// open module.
template <class K, class V, class Map = std::map<K, V>>
void RegisterDictionary(LuaState& state, std::string_view luaName, std::string_view fullName) {
  using C = HostDictionary<K, V, Map>;
  int ref = state.BeginClass<C>(luaName, fullName);
  state.Function("get_Item", &Guarded<&detail::DictionaryGet<C>>);
  state.Function("set_Item", &Guarded<&detail::DictionarySet<C>>);
  state.Function("Add", Fixed<&C::Add>);
  state.Function("Remove", Fixed<&C::Remove>);
  state.Function("ContainsKey", Fixed<&C::ContainsKey>);
  if constexpr (std::equality_comparable<V>) state.Function("ContainsValue", Fixed<&C::ContainsValue>);
  state.Function("TryGetValue", &Guarded<&detail::DictionaryTryGet<C>>);
  state.Function("Clear", Fixed<&C::Clear>);
  state.Function("ToTable", &Guarded<&detail::DictionaryToTable<C>>);
  state.Function("GetEnumerator", &Guarded<&detail::MakeIterator<&Guarded<&detail::DictionaryNext<C>>, true>>);
  state.Function("New", New<C>);
  state.Function("__tostring", &ObjectToString);
  state.Variable("Count", Get<&C::GetCount>, nullptr);
  state.EndClass();
  detail::InstallItemAccess(state, ref, true);
}

// ---- conversions of the standard arrays ----
// Byte and character arrays also take a string (a new array of its bytes), string arrays a
// sequence table (each element passing the string test); nil is null.
namespace detail {
std::shared_ptr<ByteArray> GetByteArray(lua_State* L, LuaState& state, int idx);
std::shared_ptr<CharArray> GetCharArray(lua_State* L, LuaState& state, int idx);
std::shared_ptr<StringArray> GetStringArray(lua_State* L, LuaState& state, int idx);
template <class A>
void PushArray(lua_State* L, LuaState& state, const std::shared_ptr<A>& value) {
  state.PushObject(L, value.get(), value);
}
}  // namespace detail

template <>
struct Stack<std::shared_ptr<ByteArray>> {
  static bool Test(lua_State* L, LuaState& state, int idx) {
    return lua_type(L, idx) == LUA_TSTRING || detail::TestObject<ByteArray>(L, state, idx);
  }
  static std::shared_ptr<ByteArray> Get(lua_State* L, LuaState& state, int idx) {
    return detail::GetByteArray(L, state, idx);
  }
  static void Push(lua_State* L, LuaState& state, const std::shared_ptr<ByteArray>& value) {
    detail::PushArray(L, state, value);
  }
};
template <>
struct Stack<std::shared_ptr<CharArray>> {
  static bool Test(lua_State* L, LuaState& state, int idx) {
    return lua_type(L, idx) == LUA_TSTRING || detail::TestObject<CharArray>(L, state, idx);
  }
  static std::shared_ptr<CharArray> Get(lua_State* L, LuaState& state, int idx) {
    return detail::GetCharArray(L, state, idx);
  }
  static void Push(lua_State* L, LuaState& state, const std::shared_ptr<CharArray>& value) {
    detail::PushArray(L, state, value);
  }
};
template <>
struct Stack<std::shared_ptr<StringArray>> {
  static bool Test(lua_State* L, LuaState& state, int idx) {
    return lua_type(L, idx) == LUA_TTABLE || detail::TestObject<StringArray>(L, state, idx);
  }
  static std::shared_ptr<StringArray> Get(lua_State* L, LuaState& state, int idx) {
    return detail::GetStringArray(L, state, idx);
  }
  static void Push(lua_State* L, LuaState& state, const std::shared_ptr<StringArray>& value) {
    detail::PushArray(L, state, value);
  }
};

// The standard array classes (System.Byte[], System.Char[], System.String[], Vector3[],
// System.Object[] below System.Array), the type names System.Byte, System.Char, System.String,
// and the `bridge` table (toarray, isnull, typeof, tolstring). Called by the LuaState constructor.
void InstallContainers(LuaState& state);

}  // namespace bridge
