// Hostile bytes and hostile timing: decode never crashes on damaged input, and a finaliser that
// loads, clears or encodes in the middle of another call leaves that call sound.

#include "LuaTestState.h"

#include <gtest/gtest.h>

namespace luapb::test {
namespace {

TEST(LuaPbRobustness, DamagedBytesGiveATableOrADecodeError) {
  LuaTestState lua;
  ASSERT_EQ(lua.LoadFixture("conformance").substr(0, 4), "true");
  ASSERT_EQ(lua.LoadFixture("legacy").substr(0, 4), "true");
  // Every prefix, every byte replaced by a few values, and pseudo-random strings, for a message
  // that uses every wire type.
  EXPECT_EQ(lua.Run(R"(
        local samples = {
          {"conf.Holder", pb.encode("conf.Holder", {item = {id = 7, name = "seven"}, numbers = {1, -2, 300},
              scores = {k = -5}, by_id = {["-1"] = {id = 3}}, colors = {"RED", -3}, deltas = {i64(-1)}, maybe = 0,
              detail = {id = 1}, stamp = {seconds = -1}, child = {child = {tags = {"deep"}}}, ratios = {0.5}})},
          {"conf.Scalars", pb.encode("conf.Scalars", {f_double = 1, f_float = 2, f_int64 = -3, f_fixed32 = 4,
              f_fixed64 = 5, f_sfixed32 = 6, f_string = "x", f_bytes = "y", f_color = 2})},
          {"legacy.Old", pb.encode("legacy.Old", {id = 1, extra = {x = 2}, values = {3}, packed_values = {4, 5}})},
        }
        local decoded, failed = 0, 0
        local function try(name, bytes)
          local ok, result = pcall(pb.decode, name, bytes)
          if ok then
            assert(type(result) == "table")
            decoded = decoded + 1
          else
            assert(tostring(result):find("^pb%.decode: "), tostring(result))
            failed = failed + 1
          end
        end
        for _, sample in ipairs(samples) do
          local name, bytes = sample[1], sample[2]
          for n = 0, #bytes do try(name, bytes:sub(1, n)) end
          for i = 1, #bytes do
            for _, b in ipairs{0, 1, 0x7f, 0x80, 0xff, bytes:byte(i) + 8} do
              try(name, bytes:sub(1, i - 1) .. string.char(b % 256) .. bytes:sub(i + 1))
            end
          end
        end
        local seed = 12345
        local function rand(n) seed = (seed * 1103515245 + 12345) % 2147483648; return seed % n end
        for _ = 1, 2000 do
          local chars = {}
          for i = 1, rand(40) do chars[i] = string.char(rand(256)) end
          try("conf.Holder", table.concat(chars))
        end
        return decoded > 100 and failed > 100
    )"),
            "true");
}

TEST(LuaPbRobustness, FinalisersThatReloadOrEncodeDuringACallAreHarmless) {
  LuaTestState lua;
  ASSERT_EQ(lua.LoadFixture("conformance").substr(0, 4), "true");
  // Finalisers run inside allocations, so they fire in the middle of encode and decode, where
  // they clear and reload the schema and encode on their own.
  EXPECT_EQ(lua.Run("set = pbio.read('" + FixturePath("conformance") + "')" + R"(
        local fired = 0
        local function arm()
          local p = newproxy(true)
          getmetatable(p).__gc = function()
            fired = fired + 1
            assert(pb.encode("conf.Item", {id = fired}) ~= nil)
            pb.clear()
            assert(pb.load(set))
          end
        end
        collectgarbage("setpause", 10)
        local source = {items = {}, scores = {}, child = {tags = {"x", "y"}}}
        for i = 1, 40 do source.items[i] = {id = i, name = ("n"):rep(i)}; source.scores["k" .. i] = i end
        local bytes = pb.encode("conf.Holder", source)
        for round = 1, 200 do
          for _ = 1, 5 do arm() end
          local t = pb.decode("conf.Holder", bytes)
          assert(#t.items == 40 and t.items[40].name == ("n"):rep(40) and t.scores.k7 == 7)
          assert(#pb.encode("conf.Holder", t) == #bytes)
        end
        collectgarbage("collect")
        collectgarbage("setpause", 200)
        return fired > 100
    )"),
            "true");
}

}  // namespace
}  // namespace luapb::test
