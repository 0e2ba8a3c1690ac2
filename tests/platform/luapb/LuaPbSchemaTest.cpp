// Loading descriptor sets: a file loaded again replaces the old one, a failed load changes
// nothing, clearing makes a new schema; and pb.io's files.

#include "LuaTestState.h"

#include "platform/luapb/LuaPb.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <iterator>
#include <string>
#include <utility>

namespace luapb::test {
namespace {

namespace fs = std::filesystem;

// Nothing is escaped, so the text must hold no single quote, backslash or line break.
std::string Quoted(const std::string& text) {
  return "'" + text + "'";
}

TEST(LuaPbSchema, LoadingAFileAgainReplacesIt) {
  LuaTestState lua;
  // The number after true is the file size plus one, which is the 1-based position just past the
  // last byte.
  EXPECT_EQ(lua.LoadFixture("reload_v1"),
            "true, " + std::to_string(fs::file_size(FixturePath("reload_v1")) + 1));
  // 08 is field 1 as a varint (1 << 3 | 0) and 01 its value. For an unknown type pb.type returns
  // no values at all, so the output ends after the hex text.
  EXPECT_EQ(lua.Run("return hex(pb.encode('reload.Thing', {a = 1})), pb.type('reload.Added')"), R"("0801")");
  EXPECT_EQ(lua.LoadFixture("reload_v2").substr(0, 4), "true");
  // Field a is now a string: 0a is field 1 with a length (1 << 3 | 2), 01 the length and 78 the
  // letter x; 10 02 is field b. The old integer form of a must be gone for this to encode.
  EXPECT_EQ(lua.Run("return hex(pb.encode('reload.Thing', {a = 'x', b = 2})), pb.type('reload.Added')"),
            R"("0a01781002", ".reload.Added", "Added", "message")");
  // Two fields, not three: the old definition of a was replaced and not kept beside the new one.
  EXPECT_EQ(lua.Run("local n = 0; for _ in pb.fields('reload.Thing') do n = n + 1 end; return n"), "2");
  // And back again: the type that only v2 defined is gone with it.
  EXPECT_EQ(lua.LoadFixture("reload_v1").substr(0, 4), "true");
  // The Lua string holds the bytes 08 05, field 1 with value 5, so a is an integer again. Counting
  // with select tells no result (0) from a single nil (1).
  EXPECT_EQ(lua.Run("return pb.decode('reload.Thing', '\\8\\5'), select('#', pb.type('reload.Added'))"),
            "{a=5}, 0");
}

TEST(LuaPbSchema, LoadingTheSameSetTwiceChangesNothing) {
  LuaTestState lua;
  // The count is compared with itself across two loads, so adding types to the fixture does not
  // break the test.
  const std::string count = "local n = 0; for _ in pb.types() do n = n + 1 end; return n";
  ASSERT_EQ(lua.LoadFixture("conformance").substr(0, 4), "true");
  const std::string once = lua.Run(count);
  ASSERT_EQ(lua.LoadFixture("conformance").substr(0, 4), "true");
  EXPECT_EQ(lua.Run(count), once);
}

TEST(LuaPbSchema, FailedLoadKeepsTheCurrentTypes) {
  LuaTestState lua;
  ASSERT_EQ(lua.LoadFixture("reload_v1").substr(0, 4), "true");
  // Replacement goes by file: conflict.proto defines the same type under another file name, so
  // this is a clash and not a reload. The backslashes before the inner quotes come from the dump.
  EXPECT_EQ(
      lua.LoadFixture("conflict"),
      R"(false, "pb.loadfile: conflict.proto: reload.Thing: \"reload.Thing\" is already defined in file \"reload.proto\".")");
  EXPECT_EQ(lua.Run("return hex(pb.encode('reload.Thing', {a = 1}))"), R"("0801")");
}

TEST(LuaPbSchema, ImportsMustBeLoaded) {
  LuaTestState lua;
  EXPECT_EQ(lua.LoadFixture("conformance_alone"),
            R"(false, "pb.loadfile: conformance.proto: imports \"common.proto\", which is not loaded")");
  // The refused file must leave none of its types behind.
  EXPECT_EQ(lua.Run("return select('#', pb.type('conf.Holder'))"), "0");
  // Once the import is there (from an earlier set), the set without imports loads.
  ASSERT_EQ(lua.LoadFixture("conformance").substr(0, 4), "true");
  EXPECT_EQ(lua.LoadFixture("conformance_alone").substr(0, 4), "true");
  // Only nanos was set; seconds=i64(0) is filled in by decode.
  EXPECT_EQ(lua.Run("return pb.decode('conf.Holder', pb.encode('conf.Holder', {stamp = {nanos = 1}})).stamp"),
            "{nanos=1, seconds=i64(0)}");
}

TEST(LuaPbSchema, ClearedTypeComesBackWithItsFile) {
  LuaTestState lua;
  ASSERT_EQ(lua.LoadFixture("reload_v1").substr(0, 4), "true");
  ASSERT_EQ(lua.LoadFixture("legacy").substr(0, 4), "true");
  lua.Run("pb.clear('reload.Thing'); pb.clear('legacy.Old')");
  EXPECT_EQ(lua.Run("return select('#', pb.type('reload.Thing')), select('#', pb.type('legacy.Old'))"),
            "0, 0");
  ASSERT_EQ(lua.LoadFixture("reload_v1").substr(0, 4), "true");
  // A known type yields three results: full name, short name and kind. Loading one file restores
  // its own cleared type and leaves the one from the other file cleared.
  EXPECT_EQ(lua.Run("return select('#', pb.type('reload.Thing')), select('#', pb.type('legacy.Old'))"),
            "3, 0");
}

TEST(LuaPbSchema, OpenersShareOneStateAndRegisterTheirModules) {
  LuaTestState lua;
  ASSERT_EQ(lua.LoadFixture("legacy").substr(0, 4), "true");
  // Opening again (as require would after the host's direct call) keeps the loaded types.
  lua_State* L = lua.get();
  // The opener is called as a C function with one result, the module table, which is then kept as
  // a global to compare with the first.
  lua_pushcfunction(L, luaopen_pb);
  lua_call(L, 0, 1);
  lua_setglobal(L, "again");
  // The second opening makes a new table and require now returns that one, yet it still knows
  // legacy.Old, so the loaded types do not live in the module table.
  EXPECT_EQ(lua.Run("return again ~= pb, require('pb') == again, again.type('legacy.Old')"),
            R"(true, true, ".legacy.Old", "Old", "message")");
  EXPECT_EQ(lua.Run("return type(require('pb.io').dump), type(require('pb.conv').encode_sint32), "
                    "type(require('pb.buffer').pack), type(require('pb.slice').unpack)"),
            R"("function", "function", "function", "function")");
}

class LuaPbIo : public ::testing::Test {
 protected:
  test_support::TempDir temp_;
  // Initialised from temp_, so it must be declared after it. Members are destroyed in reverse
  // order, so the Lua state closes before the temporary directory object goes.
  const fs::path dir_ = temp_.Path();
  LuaTestState lua_;
};

TEST_F(LuaPbIo, DumpWritesAtomicallyAndReadReadsBack) {
  const std::string file = (dir_ / "saved.bin").string();
  // All arguments after the path are joined: three bytes from the string, including a zero, and
  // two from the buffer, so five are read back.
  EXPECT_EQ(lua_.Run("return pbio.dump(" + Quoted(file) + ", 'ab\\0', buffer.new('cd'))"), "true");
  EXPECT_EQ(lua_.Run("return pbio.read(" + Quoted(file) + ")"), R"("ab\000cd")");
  // A shorter text over an existing file checks that the old contents are replaced whole, with no
  // tail left.
  EXPECT_EQ(lua_.Run("return pbio.dump(" + Quoted(file) + ", 'new')"), "true");
  EXPECT_EQ(lua_.Run("return pbio.read(" + Quoted(file) + ")"), R"("new")");
  // Only the file itself: no temporary left beside it.
  EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 1);
}

TEST_F(LuaPbIo, FailuresAreReportedAsNilAndMessage) {
  const std::string missing = (dir_ / "no" / "such.bin").string();
  EXPECT_EQ(lua_.Run("return pbio.read(" + Quoted(missing) + ")"),
            "nil, \"pb.io.read: cannot open '" + missing + "': No such file or directory\"");
  // The message speaks of a file beside the target because dump first creates a temporary one in
  // the same directory, and here that directory does not exist.
  EXPECT_EQ(lua_.Run("return pbio.dump(" + Quoted(missing) + ", 'x')"),
            "nil, \"pb.io.dump: cannot create a file beside '" + missing + "': No such file or directory\"");
  // A wrong argument type raises an error, unlike a failed file operation, hence the pcall. The ~
  // in the raw string delimiter is needed because the expected text itself contains a closing
  // parenthesis followed by a quote.
  EXPECT_EQ(
      lua_.Run("return pcall(pbio.dump, 'x', {})"),
      R"~(false, "bad argument #2 to 'pb.io.dump' (string, pb.buffer or pb.slice expected, got table)")~");
}

// The system's file calls end a path at its first zero byte: "x\0y" would write "x". Refused.
TEST_F(LuaPbIo, PathsWithAZeroByteAreRefused) {
  const std::string cut = (dir_ / "x").string();
  // Each pair holds the expression to call and the name its error message uses; they differ for
  // pbio, which is just the tests' global for the pb.io module.
  for (const auto& [function, name] : std::initializer_list<std::pair<const char*, const char*>>{
           {"pbio.dump", "pb.io.dump"}, {"pbio.read", "pb.io.read"}, {"pb.loadfile", "pb.loadfile"}}) {
    EXPECT_EQ(lua_.Run(std::string("return pcall(") + function + ", " + Quoted(cut) + " .. '\\0y', 'data')"),
              std::string("false, \"bad argument #1 to '") + name + "' (the path holds a zero byte)\"");
  }
  // Had the path been cut at the zero byte, dump would have created this file.
  EXPECT_FALSE(fs::exists(cut));
}

}  // namespace
}  // namespace luapb::test
