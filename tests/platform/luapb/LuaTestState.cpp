/*
 * Runs snippets of Lua against the pb modules and turns whatever they return into exact text that
 * a C++ test can compare. The constructor opens the libraries and modules, then loads a Lua
 * prelude that defines the dump helpers as globals. Run compiles and calls a chunk, then hands its
 * results to the prelude's dumpall on the same stack, so the prelude has to be in place before the
 * first Run. Errors from a chunk come back as prefixed text, while a failed set-up step checked in
 * the constructor throws. Globals set by one Run remain for the next.
 */
#include "LuaTestState.h"

#include "platform/bridge/Int64Value.h"
#include "platform/luapb/LuaPb.h"

#include <cstring>
#include <stdexcept>

namespace luapb::test {

namespace {

// Reaches the prelude as kind(v). Returning no result makes k nil there, so other userdata prints
// as plain "userdata".
int Int64Kind(lua_State* L) {
  const auto value = bridge::Int64Value::Get(L, 1);
  if (!value) return 0;
  lua_pushstring(L, value->IsUnsigned() ? "u64" : "i64");
  return 1;
}

// A table prints its list part first, then the remaining keys sorted by type and value, because
// pairs has no fixed order: {x=3, 1, 2} gives "{1, 2, x=3}". Whole numbers below 2^53 print
// without an exponent; other finite ones get 17 digits, enough to tell any two doubles apart. The
// depth limit ends the walk on a table that contains itself.
const char* const kPrelude = R"lua(
local kind = ...
local function quote(s)
  return '"' .. (s:gsub('[%c"\\\128-\255]', function(c)
    if c == '"' then return '\\"' elseif c == '\\' then return '\\\\' end
    return string.format('\\%03d', c:byte())
  end)) .. '"'
end
local function num(n)
  if n ~= n then return "nan" end
  if n == math.huge then return "inf" elseif n == -math.huge then return "-inf" end
  if n == math.floor(n) and math.abs(n) < 2^53 then return string.format("%.0f", n) end
  return string.format("%.17g", n)
end
local function keyless(a, b)
  local ta, tb = type(a), type(b)
  if ta ~= tb then return ta < tb end
  if ta == "number" or ta == "string" then return a < b end
  if ta == "boolean" then return (not a) and b end
  return tostring(a) < tostring(b)
end
local dump
dump = function(v, depth)
  local t = type(v)
  if t == "string" then return quote(v) end
  if t == "number" then return num(v) end
  if t == "userdata" then
    local k = kind(v)
    if k then return k .. "(" .. tostring(v) .. ")" end
    return "userdata"
  end
  if t == "table" then
    if depth > 30 then return "{...}" end
    local parts, i = {}, 1
    while rawget(v, i) ~= nil do
      parts[#parts + 1] = dump(rawget(v, i), depth + 1)
      i = i + 1
    end
    local keys = {}
    for k in pairs(v) do
      if not (type(k) == "number" and k >= 1 and k < i and k == math.floor(k)) then keys[#keys + 1] = k end
    end
    table.sort(keys, keyless)
    for _, k in ipairs(keys) do
      local name = type(k) == "string" and k:match("^[%a_][%w_]*$") and k or ("[" .. dump(k, depth + 1) .. "]")
      parts[#parts + 1] = name .. "=" .. dump(rawget(v, k), depth + 1)
    end
    return "{" .. table.concat(parts, ", ") .. "}"
  end
  if t == "function" or t == "thread" then return t end
  return tostring(v)
end
function dumpall(...)
  local parts = {}
  for i = 1, select("#", ...) do parts[i] = dump((select(i, ...)), 0) end
  return table.concat(parts, ", ")
end
function hex(s)
  return (s:gsub(".", function(c) return string.format("%02x", c:byte()) end))
end
function unhex(s)
  return (s:gsub("%s", ""):gsub("%x%x", function(h) return string.char(tonumber(h, 16)) end))
end
)lua";

}  // namespace

std::string FixturePath(const std::string& name) {
  return std::string(LUAPB_FIXTURE_DIR) + "/" + name + ".pb";
}

LuaTestState::LuaTestState() : L_(luaL_newstate()) {
  if (L_ == nullptr) throw std::runtime_error("cannot create a Lua state");
  luaL_openlibs(L_);
  // As the host does: each opener called directly, its module left on the stack, then dropped.
  luaopen_pb(L_);
  luaopen_pb_io(L_);
  luaopen_pb_conv(L_);
  luaopen_pb_buffer(L_);
  luaopen_pb_slice(L_);
  // The helpers below start from an empty stack.
  lua_settop(L_, 0);
  lua_pushcfunction(L_, bridge::Int64Value::LuaNewSigned);
  lua_setglobal(L_, "i64");
  lua_pushcfunction(L_, bridge::Int64Value::LuaNewUnsigned);
  lua_setglobal(L_, "u64");
  if (luaL_loadbuffer(L_, kPrelude, std::strlen(kPrelude), "=prelude") != 0)
    throw std::runtime_error(lua_tostring(L_, -1));
  // Pushed above the compiled prelude, the function becomes its single argument, which the first
  // line of the prelude picks up from "...".
  lua_pushcfunction(L_, Int64Kind);
  if (lua_pcall(L_, 1, 0, 0) != 0) throw std::runtime_error(lua_tostring(L_, -1));
  // Comes last because Run needs dumpall, which the prelude has just defined.
  Run("pb = require 'pb'; buffer = require 'pb.buffer'; slice = require 'pb.slice'; conv = require "
      "'pb.conv'; pbio = require 'pb.io'");
}

LuaTestState::~LuaTestState() {
  lua_close(L_);
}

std::string LuaTestState::Run(const std::string& chunk) {
  // Results are counted from the bottom of the stack, so nothing may be left there from earlier.
  lua_settop(L_, 0);
  if (luaL_loadbuffer(L_, chunk.data(), chunk.size(), "=case") != 0) {
    std::string message = std::string("compile error: ") + lua_tostring(L_, -1);
    lua_settop(L_, 0);
    return message;
  }
  // LUA_MULTRET keeps each result, including trailing nils; a chunk that returns nothing ends up
  // as an empty string.
  if (lua_pcall(L_, 0, LUA_MULTRET, 0) != 0) {
    const char* text = lua_tostring(L_, -1);
    // An error value can be a table or nil, for which lua_tostring gives null, and a std::string
    // must not be built from null.
    std::string message = std::string("error: ") + (text != nullptr ? text : "(not a string)");
    lua_settop(L_, 0);
    return message;
  }
  const int results = lua_gettop(L_);
  lua_getglobal(L_, "dumpall");
  // The function has to lie below its arguments: with results a and b, the stack goes from a, b,
  // dumpall to dumpall, a, b.
  lua_insert(L_, 1);
  if (lua_pcall(L_, results, 1, 0) != 0) {
    std::string message = std::string("dump error: ") + lua_tostring(L_, -1);
    lua_settop(L_, 0);
    return message;
  }
  // Copied before the stack is cleared, since Lua may free the string once nothing refers to it.
  std::string text = lua_tostring(L_, -1);
  lua_settop(L_, 0);
  return text;
}

std::string LuaTestState::LoadFixture(const std::string& name) {
  return Run("return pb.loadfile('" + FixturePath(name) + "')");
}

}  // namespace luapb::test
