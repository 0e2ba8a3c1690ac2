// pb against the real protoc: bytes that `protoc --encode` made decode to the expected tables and
// encode back to the same bytes; bytes that pb.encode made read back through `protoc --decode`
// exactly as protoc's own encoding of the same message does.

#include "LuaTestState.h"

#include "tests/support/FileBytes.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

// POSIX leaves it to the program to declare environ; it is handed to posix_spawn below so that
// protoc runs with the test's own environment.
extern char** environ;

namespace luapb::test {
namespace {

namespace fs = std::filesystem;

using test_support::ReadFile;

void WriteFile(const fs::path& path, const std::string& bytes) {
  // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
  // file, so a process started afterwards finds all the bytes there.
  std::ofstream(path, std::ios::binary) << bytes;
}

// Runs protoc with the arguments, feeding input on stdin; returns stdout, failing on a non-zero exit.
std::string Protoc(const std::vector<std::string>& arguments, const std::string& input) {
  const test_support::TempDir dir;
  const fs::path in = dir.Path() / "in";
  const fs::path out = dir.Path() / "out";
  WriteFile(in, input);
  // The program's path doubles as argv[0], and -I lets callers name a schema file as plain
  // "conformance.proto".
  std::vector<std::string> argv{LUAPB_PROTOC, std::string("-I") + LUAPB_PROTO_DIR};
  argv.insert(argv.end(), arguments.begin(), arguments.end());
  std::vector<char*> pointers;
  // These pointers lead into the strings held by argv, so argv must not grow or change between
  // this loop and the spawn. The argument array has to end with a null pointer.
  for (std::string& argument : argv) pointers.push_back(argument.data());
  pointers.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  // The child opens plain files as its descriptors 0 and 1. With pipes, the parent would have to
  // feed input and drain output at the same time, or both sides could block on a large message.
  // Descriptor 2 is left as it is, so protoc's complaints appear in the test's own output.
  posix_spawn_file_actions_addopen(&actions, 0, in.c_str(), O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  pid_t pid = 0;
  // posix_spawn does no PATH search, so LUAPB_PROTOC has to be a path. It returns the error number
  // itself, with 0 meaning success.
  const int spawned = posix_spawn(&pid, LUAPB_PROTOC, &actions, nullptr, pointers.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) throw std::runtime_error("cannot start protoc");
  int status = 0;
  ::waitpid(pid, &status, 0);
  // WEXITSTATUS means something only after a normal exit, hence the order of the two checks; a
  // protoc ended by a signal counts as failed too.
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) throw std::runtime_error("protoc failed");
  return ReadFile(out);
}

// Takes a message in protobuf's text format and returns its wire bytes. The type is the full name
// without a leading dot, such as "conf.Holder", and the file must declare or import it.
std::string ProtocEncode(const std::string& file, const std::string& type, const std::string& text) {
  return Protoc({"--encode=" + type, file}, text);
}

// The reverse of ProtocEncode: wire bytes in, text format out.
std::string ProtocDecode(const std::string& file, const std::string& type, const std::string& bytes) {
  return Protoc({"--decode=" + type, file}, bytes);
}

// A Lua string literal of any bytes.
std::string LuaBytes(const std::string& bytes) {
  std::string out = "\"";
  // Each byte becomes a backslash and its decimal value, so "a1" turns into "\97\49". Unpadded
  // numbers stay unambiguous because the next character is another backslash or the closing quote,
  // never a bare digit. The unsigned type matters: byte 0xff must give 255, not -1.
  for (const unsigned char c : bytes) out += "\\" + std::to_string(c);
  return out + "\"";
}

class LuaPbProtoc : public ::testing::Test {
 protected:
  void SetUp() override {
    // Only the first four characters are compared because a successful load also returns a number
    // after "true". A failed ASSERT here keeps the test body from running without its schema.
    ASSERT_EQ(lua_.LoadFixture("conformance").substr(0, 4), "true");
    ASSERT_EQ(lua_.LoadFixture("legacy").substr(0, 4), "true");
  }

  // pb.decode of the bytes, dumped.
  std::string Decode(const std::string& type, const std::string& bytes) {
    return lua_.Run("return pb.decode('" + type + "', " + LuaBytes(bytes) + ")");
  }
  // pb.encode of pb.decode of the bytes.
  std::string Reencode(const std::string& type, const std::string& bytes) {
    // Run returns printable text, not raw bytes, so the chunk leaves its result in a global that
    // is then fetched through the C API. A nil global comes back as "(no string)".
    lua_.Run("reencoded = pb.encode('" + type + "', pb.decode('" + type + "', " + LuaBytes(bytes) + "))");
    lua_getglobal(lua_.get(), "reencoded");
    std::size_t size = 0;
    // The length is asked for because encoded messages may hold zero bytes. The pointer belongs to
    // Lua, so the bytes are copied before the value is popped.
    const char* data = lua_tolstring(lua_.get(), -1, &size);
    std::string result = data != nullptr ? std::string(data, size) : std::string("(no string)");
    lua_pop(lua_.get(), 1);
    return result;
  }
  // pb.encode of the Lua table expression.
  std::string Encode(const std::string& type, const std::string& table) {
    // The table text is pasted into the chunk unquoted, so it may call the i64 and u64 helpers.
    lua_.Run("encoded = pb.encode('" + type + "', " + table + ")");
    lua_getglobal(lua_.get(), "encoded");
    std::size_t size = 0;
    const char* data = lua_tolstring(lua_.get(), -1, &size);
    std::string result = data != nullptr ? std::string(data, size) : std::string("(no string)");
    lua_pop(lua_.get(), 1);
    return result;
  }

  LuaTestState lua_;
};

// Some values are chosen to show lost precision: 9007199254740993 is 2^53 + 1, which a Lua number
// (a double) cannot hold, and the deltas are the two ends of the signed 64-bit range.
const char* const kHolderText = R"(
item { id: 7 name: "seven" }
items { id: 1 }
items { name: "x" }
numbers: [1, -2, 300]
tags: "a"
tags: ""
scores { key: "k" value: -5 }
by_id { key: 9007199254740993 value { id: 3 } }
flags { key: true value: "yes" }
colors: [RED, BLUE]
deltas: [-9223372036854775808, 9223372036854775807]
maybe: 0
text: "chosen"
stamp { seconds: -1 nanos: 999999999 }
child { child { tags: "deep" } }
unpacked: [4, 5]
big { key: 18446744073709551615 value: 1 }
ratios: [0.5, -1e+300]
)";

TEST_F(LuaPbProtoc, DecodesWhatProtocEncodes) {
  const std::string bytes = ProtocEncode("conformance.proto", "conf.Holder", kHolderText);
  // The dump sorts named keys, so the order here is not the wire order. Map keys of 64 bits arrive
  // as decimal strings, while 64-bit values arrive as i64 or u64. An item sent without a name gets
  // name="", and one sent without an id gets id=0. The long form of -1e+300 is just its 17-digit
  // printout.
  EXPECT_EQ(
      Decode("conf.Holder", bytes),
      R"({big={["18446744073709551615"]=u64(1)}, by_id={["9007199254740993"]={id=3, name=""}}, )"
      R"(child={child={tags={"deep"}}}, colors={"RED", "BLUE"}, )"
      R"(deltas={i64(-9223372036854775808), i64(9223372036854775807)}, flags={[true]="yes"}, )"
      R"(item={id=7, name="seven"}, items={{id=1, name=""}, {id=0, name="x"}}, maybe=0, numbers={1, -2, 300}, )"
      R"(ratios={0.5, -1.0000000000000001e+300}, scores={k=-5}, stamp={nanos=999999999, seconds=i64(-1)}, )"
      R"(tags={"a", ""}, text="chosen", unpacked={4, 5}})");
  // Single-entry maps keep the order fixed, so the bytes must match libprotobuf's exactly.
  EXPECT_EQ(Reencode("conf.Holder", bytes), bytes);
}

TEST_F(LuaPbProtoc, ScalarsRoundTripThroughProtoc) {
  // Text format escapes are octal and the dump's are decimal: \303\251 becomes \195\169, and \377
  // becomes \255. 32-bit values at their limits print as plain numbers, but 64-bit fields keep
  // their i64 or u64 wrapper even for a small value such as -6.
  const std::string text = R"(
f_double: -2.5 f_float: 3.25 f_int32: -2147483648 f_int64: -9223372036854775808 f_uint32: 4294967295
f_uint64: 18446744073709551615 f_sint32: -3 f_sint64: -9007199254740993 f_fixed32: 4000000000
f_fixed64: 9007199254740993 f_sfixed32: -5 f_sfixed64: -6 f_bool: true f_string: "h\303\251" f_bytes: "\000\377"
f_color: BLUE)";
  const std::string bytes = ProtocEncode("conformance.proto", "conf.Scalars", text);
  EXPECT_EQ(
      Decode("conf.Scalars", bytes),
      R"({f_bool=true, f_bytes="\000\255", f_color="BLUE", f_double=-2.5, f_fixed32=4000000000, )"
      R"(f_fixed64=u64(9007199254740993), f_float=3.25, f_int32=-2147483648, f_int64=i64(-9223372036854775808), )"
      R"(f_sfixed32=-5, f_sfixed64=i64(-6), f_sint32=-3, f_sint64=i64(-9007199254740993), f_string="h\195\169", )"
      R"(f_uint32=4294967295, f_uint64=u64(18446744073709551615)})");
  EXPECT_EQ(Reencode("conf.Scalars", bytes), bytes);
}

TEST_F(LuaPbProtoc, ProtocDecodesWhatPbEncodes) {
  struct Sample {
    const char* file;
    const char* type;
    const char* table;  // a Lua table
    const char* text;   // the same message as protoc's text format
  };
  // The Lua side deliberately varies how values are given: enums by name or number, 64-bit
  // integers as plain numbers, decimal strings or i64/u64 values. In the legacy sample, fields set
  // to 0, false or "" must still be written, as protoc writes them when the text names them.
  const Sample samples[] = {
      {"conformance.proto", "conf.Holder",
       R"({item = {id = 7, name = "seven"}, items = {{id = 1}, {name = "x"}}, numbers = {1, -2, 300}, tags = {"a", ""},
             scores = {k = -5}, by_id = {["9007199254740993"] = {id = 3}}, flags = {[true] = "yes"}, colors = {"RED", -3},
             deltas = {i64("-9223372036854775808"), 9}, maybe = 0, code = 12, stamp = {seconds = -1, nanos = 5},
             child = {child = {tags = {"deep"}}}, unpacked = {4, 5}, big = {[u64(1)] = u64("18446744073709551615")},
             ratios = {0.5, -1e300}})",
       R"(item { id: 7 name: "seven" } items { id: 1 } items { name: "x" } numbers: [1, -2, 300] tags: "a" tags: ""
            scores { key: "k" value: -5 } by_id { key: 9007199254740993 value { id: 3 } } flags { key: true value: "yes" }
            colors: [RED, BLUE] deltas: [-9223372036854775808, 9] maybe: 0 code: 12 stamp { seconds: -1 nanos: 5 }
            child { child { tags: "deep" } } unpacked: [4, 5] big { key: 1 value: 18446744073709551615 }
            ratios: [0.5, -1e300])"},
      {"conformance.proto", "conf.Scalars",
       R"({f_double = 1e-300, f_float = -0.5, f_int32 = -1, f_int64 = "9007199254740993", f_uint32 = 1, f_uint64 = 2,
             f_sint32 = -2147483648, f_sint64 = i64("9223372036854775807"), f_fixed32 = 3, f_fixed64 = 4, f_sfixed32 = -5,
             f_sfixed64 = -6, f_bool = true, f_string = "\0x", f_bytes = "\255", f_color = "GREEN"})",
       R"(f_double: 1e-300 f_float: -0.5 f_int32: -1 f_int64: 9007199254740993 f_uint32: 1 f_uint64: 2
            f_sint32: -2147483648 f_sint64: 9223372036854775807 f_fixed32: 3 f_fixed64: 4 f_sfixed32: -5 f_sfixed64: -6
            f_bool: true f_string: "\000x" f_bytes: "\377" f_color: GREEN)"},
      {"legacy.proto", "legacy.Old",
       R"({id = 1, name = "", count = 0, level = "LOW", on = false, big = i64(5), raw = "", values = {1, 2},
             packed_values = {3, 4}, extra = {x = -1}, plain = 2.5, closed = 2})",
       R"(id: 1 name: "" count: 0 level: LOW on: false big: 5 raw: "" values: [1, 2] packed_values: [3, 4]
            Extra { x: -1 } plain: 2.5 closed: HIGH)"},
  };
  for (const Sample& sample : samples) {
    SCOPED_TRACE(sample.type);
    const std::string ours = Encode(sample.type, sample.table);
    const std::string theirs = ProtocEncode(sample.file, sample.type, sample.text);
    // Comparing the decoded text first gives a readable difference when a field is wrong; the byte
    // comparison after it also catches differences in field order or packing.
    EXPECT_EQ(ProtocDecode(sample.file, sample.type, ours), ProtocDecode(sample.file, sample.type, theirs));
    EXPECT_EQ(ours, theirs);  // single-entry maps: the same bytes, field for field
  }
}

TEST_F(LuaPbProtoc, Proto2DefaultsAndGroupsFromProtoc) {
  const std::string bytes = ProtocEncode("legacy.proto", "legacy.Old", "id: 3 Extra { x: 9 } closed: LOW");
  // Fields missing from the input, such as name and count, stay out of the table instead of
  // appearing with defaults. The group written as Extra in the text format is the key extra in
  // Lua.
  EXPECT_EQ(Decode("legacy.Old", bytes), R"({closed="LOW", extra={x=9}, id=3})");
  EXPECT_EQ(Reencode("legacy.Old", bytes), bytes);
}

}  // namespace
}  // namespace luapb::test
