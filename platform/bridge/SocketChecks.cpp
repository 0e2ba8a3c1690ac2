#include "platform/bridge/SocketChecks.h"

#include <sys/select.h>

#include <cmath>
#include <string>

#include "platform/bridge/Texts.h"

extern "C" {
int luaopen_socket_core(lua_State* L);
}

namespace bridge {

namespace {

// A number argument (or a numeric string, which the library converts too) that must be whole and
// within [low, high]; any other type is left to the library.
struct Bound {
  int position;  // on the Lua stack: self is 1 for methods
  double low;
  double high;
  const char* what;
};

struct MemberCheck {
  const char* name;     // as the error names it
  const char* member;   // the key in the module or in the class's method table
  bool isMethod;        // positions in texts are counted after self
  Bound bounds[2];
  int boundCount;
  bool tableTimeout;    // a table value's "timeout" field is bounded too (the linger option)
};

constexpr double kInt32Max = 2147483647.0;
constexpr double kInt32Min = -2147483648.0;
// The largest UDP datagram.
constexpr double kDatagramMax = 65535.0;
// One tcp:receive(n) collects at most this many bytes; a script that wants more asks again.
constexpr double kReceiveMax = 64.0 * 1024 * 1024;
// Positions into the data sent: whole numbers that a double holds exactly.
constexpr double kPositionMax = 9007199254740992.0;

constexpr MemberCheck kSkip{"socket.skip", "skip", false, {{1, 0, kInt32Max, "the count"}}, 1, false};
constexpr MemberCheck kUdpReceive{
    "udp:receive", "receive", true, {{2, 0, kDatagramMax, "the size"}}, 1, false};
constexpr MemberCheck kUdpReceiveFrom{
    "udp:receivefrom", "receivefrom", true, {{2, 0, kDatagramMax, "the size"}}, 1, false};
constexpr MemberCheck kUdpSetOption{
    "udp:setoption", "setoption", true, {{3, kInt32Min, kInt32Max, "the value"}}, 1, true};
constexpr MemberCheck kTcpReceive{"tcp:receive", "receive", true, {{2, 0, kReceiveMax, "the count"}}, 1, false};
constexpr MemberCheck kTcpSend{"tcp:send",
                               "send",
                               true,
                               {{3, -kPositionMax, kPositionMax, "the start"}, {4, -kPositionMax, kPositionMax, "the end"}},
                               2,
                               false};
constexpr MemberCheck kTcpSetStats{"tcp:setstats",
                                   "setstats",
                                   true,
                                   {{2, 0, kPositionMax, "the received count"}, {3, 0, kPositionMax, "the sent count"}},
                                   2,
                                   false};
constexpr MemberCheck kTcpListen{"tcp:listen", "listen", true, {{2, 0, kInt32Max, "the backlog"}}, 1, false};
constexpr MemberCheck kTcpSetOption{
    "tcp:setoption", "setoption", true, {{3, kInt32Min, kInt32Max, "the value"}}, 1, true};

constexpr const MemberCheck* kUdpChecks[] = {&kUdpReceive, &kUdpReceiveFrom, &kUdpSetOption};
constexpr const MemberCheck* kTcpChecks[] = {&kTcpReceive, &kTcpSend, &kTcpSetStats, &kTcpListen, &kTcpSetOption};

struct Group {
  const char* name;  // "tcp" or "udp", as texts name it
  const char* classes[3];
  int classCount;
  const MemberCheck* const* checks;
  int checkCount;
};
constexpr Group kGroups[] = {
    {"tcp", {"tcp{master}", "tcp{client}", "tcp{server}"}, 3, kTcpChecks, 5},
    {"udp", {"udp{connected}", "udp{unconnected}"}, 2, kUdpChecks, 3},
};

bool IsNumberArgument(lua_State* L, int index) {
  const int type = lua_type(L, index);
  return type == LUA_TNUMBER || (type == LUA_TSTRING && lua_isnumber(L, index));
}

bool Fits(double value, const Bound& bound) {
  return value >= bound.low && value <= bound.high && std::floor(value) == value;
}

std::string Limit(double value) {
  if (value == kPositionMax) return "2^53";
  if (value == -kPositionMax) return "-2^53";
  return std::to_string(static_cast<long long>(value));
}

// Pushes the refusal; every C++ object here has died before the caller raises it.
void PushOutOfBounds(lua_State* L, const MemberCheck& check, const Bound& bound) {
  const int position = check.isMethod ? bound.position - 1 : bound.position;
  const std::string text =
      texts::BadArgument(position, check.name,
                         std::string(bound.what) + " must be a whole number from " + Limit(bound.low) + " to " +
                             Limit(bound.high));
  lua_pushlstring(L, text.data(), text.size());
}

// Calls the original (upvalue 1) with every argument and returns all its results.
int CallOriginal(lua_State* L) {
  lua_pushvalue(L, lua_upvalueindex(1));
  lua_insert(L, 1);
  lua_call(L, lua_gettop(L) - 1, LUA_MULTRET);
  return lua_gettop(L);
}

// Upvalues: the library's member, the MemberCheck.
int CheckedMember(lua_State* L) {
  const auto* check = static_cast<const MemberCheck*>(lua_touserdata(L, lua_upvalueindex(2)));
  for (int i = 0; i < check->boundCount; ++i) {
    const Bound& bound = check->bounds[i];
    if (IsNumberArgument(L, bound.position) && !Fits(lua_tonumber(L, bound.position), bound)) {
      PushOutOfBounds(L, *check, bound);
      return lua_error(L);
    }
  }
  if (check->tableTimeout && lua_type(L, 3) == LUA_TTABLE) {
    lua_getfield(L, 3, "timeout");
    const Bound timeout{3, kInt32Min, kInt32Max, "the timeout"};
    const bool fits = !IsNumberArgument(L, -1) || Fits(lua_tonumber(L, -1), timeout);
    lua_pop(L, 1);
    if (!fits) {
      PushOutOfBounds(L, *check, timeout);
      return lua_error(L);
    }
  }
  return CallOriginal(L);
}

// Upvalues: the library's setfd, the group's metatables (as keys), the library's getfd, the
// group's name. A socket object closes its descriptor when it is closed or collected: it takes
// only the descriptor it holds now, never another (the client's standard output, another
// object's socket).
int CheckedSetFd(lua_State* L) {
  if (!lua_getmetatable(L, 1)) return CallOriginal(L);
  lua_rawget(L, lua_upvalueindex(2));
  const bool ofGroup = lua_toboolean(L, -1) != 0;
  lua_pop(L, 1);
  if (!ofGroup || !IsNumberArgument(L, 2)) return CallOriginal(L);
  lua_pushvalue(L, lua_upvalueindex(3));
  lua_pushvalue(L, 1);
  lua_call(L, 1, 1);
  const bool own = lua_type(L, -1) == LUA_TNUMBER && lua_tonumber(L, -1) == lua_tonumber(L, 2);
  lua_pop(L, 1);
  if (own) return CallOriginal(L);
  {
    const std::string name = std::string(lua_tostring(L, lua_upvalueindex(4))) + ":setfd";
    const std::string text = texts::BadArgument(1, name, "the object takes back only the descriptor it holds");
    lua_pushlstring(L, text.data(), text.size());
  }
  return lua_error(L);
}

// select(recvt, sendt, timeout) hands each descriptor that an entry's getfd returns to FD_SET, and
// asks getfd again later: a number of 2^31 or more (cut to a negative int) or a second answer unlike
// the first writes outside the set. The checked form asks each entry once, at most FD_SETSIZE
// entries a side (an endless table would loop for ever), and hands the library stand-ins whose
// getfd returns that answer and whose dirty asks the entry; the results carry the entries again.
constexpr int kSetSize = FD_SETSIZE;

// Upvalue: the descriptor.
int StandInGetFd(lua_State* L) {
  lua_pushvalue(L, lua_upvalueindex(1));
  return 1;
}

// Upvalue: the entry.
int StandInDirty(lua_State* L) {
  lua_settop(L, 0);
  lua_pushvalue(L, lua_upvalueindex(1));
  lua_getfield(L, 1, "dirty");
  if (lua_isnil(L, -1)) {
    lua_pushboolean(L, 0);
    return 1;
  }
  lua_pushvalue(L, 1);
  lua_call(L, 1, 1);
  return 1;
}

void PushSelectRefusal(lua_State* L, int side, const std::string& detail) {
  const std::string text = texts::BadArgument(side, "socket.select", detail);
  lua_pushlstring(L, text.data(), text.size());
}

// Replaces the table at `side` by a table of stand-ins; `entries` maps each stand-in to its entry.
// Returns 0, or the number of values pushed for a refusal to raise.
int SubstituteSide(lua_State* L, int side, int entries) {
  lua_newtable(L);
  const int substitute = lua_gettop(L);
  int count = 0;
  for (int i = 1;; ++i) {
    lua_pushinteger(L, i);
    lua_gettable(L, side);
    if (lua_isnil(L, -1)) {
      lua_pop(L, 1);
      break;
    }
    if (i > kSetSize) {
      PushSelectRefusal(L, side, "more than " + std::to_string(kSetSize) + " sockets");
      return 1;
    }
    const int entry = lua_gettop(L);
    lua_getfield(L, entry, "getfd");
    if (lua_isnil(L, -1)) {
      lua_settop(L, entry - 1);
      continue;
    }
    lua_pushvalue(L, entry);
    lua_call(L, 1, 1);
    // As the library reads it: a number (or numeric string) from 0 up names a descriptor.
    const double fd = lua_isnumber(L, -1) ? lua_tonumber(L, -1) : -1.0;
    lua_settop(L, entry);
    if (!(fd >= 0)) {
      lua_settop(L, entry - 1);
      continue;
    }
    if (fd >= kSetSize) {
      PushSelectRefusal(L, side, "a descriptor must be below " + std::to_string(kSetSize));
      return 1;
    }
    lua_newtable(L);
    lua_pushnumber(L, std::floor(fd));
    lua_pushcclosure(L, &StandInGetFd, 1);
    lua_setfield(L, -2, "getfd");
    lua_pushvalue(L, entry);
    lua_pushcclosure(L, &StandInDirty, 1);
    lua_setfield(L, -2, "dirty");
    lua_pushvalue(L, -1);
    lua_pushvalue(L, entry);
    lua_rawset(L, entries);
    lua_rawseti(L, substitute, ++count);
    lua_settop(L, entry - 1);
  }
  lua_replace(L, side);
  return 0;
}

// The library's result table (t[i] = socket, t[socket] = socket) at `index`, with the stand-ins
// replaced by their entries.
void MapBack(lua_State* L, int index, int entries) {
  if (lua_type(L, index) != LUA_TTABLE) return;
  lua_newtable(L);
  const int mapped = lua_gettop(L);
  int count = 0;
  for (int i = 1;; ++i) {
    lua_rawgeti(L, index, i);
    if (lua_isnil(L, -1)) {
      lua_pop(L, 1);
      break;
    }
    lua_rawget(L, entries);
    if (lua_isnil(L, -1)) {
      lua_pop(L, 1);
      continue;
    }
    lua_pushvalue(L, -1);
    lua_rawseti(L, mapped, ++count);
    lua_pushvalue(L, -1);
    lua_rawset(L, mapped);
  }
  lua_replace(L, index);
}

// Upvalue: the library's select.
int CheckedSelect(lua_State* L) {
  lua_settop(L, 3);
  lua_newtable(L);
  const int entries = lua_gettop(L);
  for (int side = 1; side <= 2; ++side) {
    if (lua_type(L, side) == LUA_TTABLE && SubstituteSide(L, side, entries) != 0) return lua_error(L);
  }
  lua_pushvalue(L, lua_upvalueindex(1));
  for (int i = 1; i <= 3; ++i) lua_pushvalue(L, i);
  lua_call(L, 3, 3);
  MapBack(L, entries + 1, entries);
  MapBack(L, entries + 2, entries);
  return 3;
}

void WrapSelect(lua_State* L) {
  lua_getfield(L, -1, "select");
  if (lua_type(L, -1) != LUA_TFUNCTION || lua_tocfunction(L, -1) == &CheckedSelect) {
    lua_pop(L, 1);
    return;
  }
  lua_pushcclosure(L, &CheckedSelect, 1);
  lua_setfield(L, -2, "select");
}

// With the table holding `key` on top: replaces table[key] by a closure of `function` over the
// member and the check, unless it is no function or already a checked form.
void Wrap(lua_State* L, const char* key, const MemberCheck* check) {
  lua_getfield(L, -1, key);
  if (lua_type(L, -1) != LUA_TFUNCTION || lua_tocfunction(L, -1) == &CheckedMember) {
    lua_pop(L, 1);
    return;
  }
  lua_pushlightuserdata(L, const_cast<MemberCheck*>(check));
  lua_pushcclosure(L, &CheckedMember, 2);
  lua_setfield(L, -2, key);
}

// Replaces setfd in every class of the group; the classes' methods table is on no stack slot.
void WrapSetFd(lua_State* L, const Group& group) {
  // The group's metatables, as keys.
  lua_newtable(L);
  const int metatables = lua_gettop(L);
  for (int i = 0; i < group.classCount; ++i) {
    lua_getfield(L, LUA_REGISTRYINDEX, group.classes[i]);
    if (lua_type(L, -1) == LUA_TTABLE) {
      lua_pushboolean(L, 1);
      lua_rawset(L, metatables);
    } else {
      lua_pop(L, 1);
    }
  }
  for (int i = 0; i < group.classCount; ++i) {
    lua_getfield(L, LUA_REGISTRYINDEX, group.classes[i]);
    if (lua_type(L, -1) == LUA_TTABLE) {
      lua_getfield(L, -1, "__index");
      if (lua_type(L, -1) == LUA_TTABLE) {
        lua_getfield(L, -1, "setfd");
        lua_getfield(L, -2, "getfd");
        const bool wrappable = lua_type(L, -2) == LUA_TFUNCTION && lua_tocfunction(L, -2) != &CheckedSetFd &&
                               lua_type(L, -1) == LUA_TFUNCTION;
        if (wrappable) {
          // setfd, getfd -> setfd, metatables, getfd, name
          lua_pushvalue(L, metatables);
          lua_insert(L, -2);
          lua_pushstring(L, group.name);
          lua_pushcclosure(L, &CheckedSetFd, 4);
          lua_setfield(L, -2, "setfd");
        } else {
          lua_pop(L, 2);
        }
      }
      lua_pop(L, 1);
    }
    lua_pop(L, 1);
  }
  lua_pop(L, 1);
}

void WrapClasses(lua_State* L, const Group& group) {
  for (int i = 0; i < group.classCount; ++i) {
    lua_getfield(L, LUA_REGISTRYINDEX, group.classes[i]);
    if (lua_type(L, -1) == LUA_TTABLE) {
      lua_getfield(L, -1, "__index");
      if (lua_type(L, -1) == LUA_TTABLE) {
        for (int c = 0; c < group.checkCount; ++c) Wrap(L, group.checks[c]->member, group.checks[c]);
      }
      lua_pop(L, 1);
    }
    lua_pop(L, 1);
  }
  WrapSetFd(L, group);
}

}  // namespace

int OpenCheckedSocketCore(lua_State* L) {
  lua_pushcfunction(L, &luaopen_socket_core);
  lua_insert(L, 1);
  lua_call(L, lua_gettop(L) - 1, 1);
  // The library's opener fills its module table and class tables anew each time it runs.
  if (lua_type(L, -1) == LUA_TTABLE) {
    Wrap(L, kSkip.member, &kSkip);
    WrapSelect(L);
  }
  for (const Group& group : kGroups) WrapClasses(L, group);
  return 1;
}

}  // namespace bridge
