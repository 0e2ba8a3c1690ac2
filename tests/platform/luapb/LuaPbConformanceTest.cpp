// The exact Lua result of each pb call, one case per row. Each case runs in a fresh state with the
// conformance (proto3, importing common.proto) and legacy (proto2) schemas loaded. Wire bytes in
// the expectations were checked against libprotobuf's own serialisation.

#include "LuaTestState.h"

#include <gtest/gtest.h>

#include <ostream>

namespace luapb::test {
namespace {

// A row pairs Lua source with the exact text its results must print as, and the test body below
// turns each row into a test of its own. GoogleTest copies the rows out of the table, loads
// nothing itself, and hands one copy at a time to the body, which prepares a Lua state, runs the
// source and compares the text. The three members are filled by position and share one type, so
// swapping two of them still compiles and shows up only as a failing row. They point at string
// literals, which live for the whole program, so a copied row stays valid and nothing has to be
// freed.
struct Case {
  const char* name;
  // Raw literals leave backslashes for Lua to read. Lua's decimal escapes take up to three digits,
  // so "\18\1x" is the bytes 18, 1 and 'x', but a digit placed right after a short escape would
  // join it. A zero byte must be written as an escape such as "\0", because a real one would end
  // this C string. Lua cuts a call in the middle of a return list to one value, or pads it with
  // nil, while the last call gives all its results. That is why EnumLookups sees nil for "NOPE" in
  // mid-list and needs select("#", ...) to show that nothing was returned.
  const char* chunk;
  // Returned values are joined by a comma and a space, with table keys in sorted order, so the
  // text does not depend on Lua's traversal order. A gap in an array switches to explicit indexes,
  // as in {"numbers", 3, "int32", [5]="packed"}, where the fourth value is nil. Doubles show up to
  // 17 significant digits, so 0.1 reads 0.10000000000000001; 64-bit values read i64(...) or
  // u64(...), which tells them from plain numbers; unprintable bytes become three-digit escapes.
  // An error that leaves the chunk reads "error: " and its message, while one caught by pcall is
  // an ordinary quoted string.
  const char* expected;
};

// GoogleTest finds this function by argument-dependent lookup, so it has to stay in the same
// namespace as Case and keep this signature, with the stream passed as a pointer. Without it the
// parameter would be printed as the raw bytes of three pointers, which say nothing about the row
// and can differ from run to run. Only the name is written, since the mismatch itself already
// shows the actual and expected text, and chunks can span several lines.
void PrintTo(const Case& c, std::ostream* out) {
  *out << c.name;
}

// Adjacent literals are joined as they stand, so a split expectation needs ", " at the end of each
// piece but the last. The ~ delimiter is needed because messages contain )" themselves. Hex starts
// with a tag, field number times 8 plus wire type: 18 is field 3 as a varint, and -1 in an int32
// follows as ten bytes because it is sign-extended to 64 bits, while sint32 zigzags it to 01.
// Error offsets count from zero over the whole input, nested parts included: in "\10\4\8\1\18\5"
// offset 5 is the inner length byte. Maps with several entries are compared after decoding, since
// their written order is not fixed.
const Case kCases[] = {
    // Missing scalars: proto3 fills in zeros, proto2 leaves fields out; pb.defaults lists them.
    {"Proto3MissingScalarsDecodeAsZero", R"~(return pb.decode("conf.Scalars", ""))~",
     R"~({f_bool=false, f_bytes="", f_color="COLOR_UNSET", f_double=0, f_fixed32=0, f_fixed64=u64(0), f_float=0, )~"
     R"~(f_int32=0, f_int64=i64(0), f_sfixed32=0, f_sfixed64=i64(0), f_sint32=0, f_sint64=i64(0), f_string="", )~"
     R"~(f_uint32=0, f_uint64=u64(0)})~"},
    {"DecodeWithoutBytesGivesDefaults", R"~(return pb.decode("conf.Item"), pb.decode("conf.Item", nil))~",
     R"~({id=0, name=""}, {id=0, name=""})~"},
    {"Proto3ZeroValuesAreNotWritten",
     R"~(return hex(pb.encode("conf.Scalars", {f_int32 = 0, f_string = "", f_bool = false, f_color = "COLOR_UNSET",
                                              f_int64 = i64(0), f_double = 0, f_bytes = ""})))~",
     R"~("")~"},
    {"NegativeZeroIsWritten", R"~(return hex(pb.encode("conf.Scalars", {f_double = -1 / math.huge})))~",
     R"~("090000000000000080")~"},
    {"Proto3OptionalKeepsPresence",
     R"~(return hex(pb.encode("conf.Holder", {maybe = 0})), pb.decode("conf.Holder", "").maybe,
               pb.decode("conf.Holder", unhex("5000")).maybe)~",
     R"~("5000", nil, 0)~"},
    {"Proto2MissingFieldsStayAbsent", R"~(return pb.decode("legacy.Old", ""))~", R"~({})~"},
    {"Proto2Defaults", R"~(return pb.defaults("legacy.Old"))~",
     R"~({big=i64(-9000000000), count=7, level="HIGH", name="anon", on=true, ratio=0.5, raw="a\001b"})~"},
    {"Proto3Defaults",
     R"~(local d = pb.defaults("conf.Item"); d.id = 9; return d, pb.defaults("conf.Item"))~",
     R"~({id=9, name=""}, {id=0, name=""})~"},
    {"Proto2ExplicitValuesAreWritten", R"~(return hex(pb.encode("legacy.Old", {name = "", count = 0})))~",
     R"~("12001800")~"},
    {"Proto2RequiredIsNotEnforced",
     R"~(return hex(pb.encode("legacy.Old", {})), pb.decode("legacy.Old", unhex("1801")))~",
     R"~("", {count=1})~"},

    // Scalars: the wire form of each type, and the Lua value it decodes to.
    {"ScalarWireForms",
     R"~(local function e(t) return hex(pb.encode("conf.Scalars", t)) end
        return e{f_int32 = -1}, e{f_sint32 = -1}, e{f_uint32 = 4294967295}, e{f_fixed32 = 1}, e{f_float = 1.5},
               e{f_bool = true}, e{f_string = "hi"}, e{f_uint64 = u64("18446744073709551615")}, e{f_fixed64 = u64(1)},
               e{f_sfixed64 = -2}, e{f_sint64 = i64("-9223372036854775808")})~",
     R"~("18ffffffffffffffffff01", "3801", "28ffffffff0f", "4d01000000", "150000c03f", "6801", "72026869", )~"
     R"~("30ffffffffffffffffff01", "510100000000000000", "61feffffffffffffff", "40ffffffffffffffffff01")~"},
    {"ScalarRoundTrip",
     R"~(local t = {f_double = 0.1, f_float = 0.25, f_int32 = -7, f_int64 = i64(-8), f_uint32 = 9, f_uint64 = u64(10),
                   f_sint32 = -11, f_sint64 = i64(-12), f_fixed32 = 13, f_fixed64 = u64(14), f_sfixed32 = -15,
                   f_sfixed64 = i64(-16), f_bool = true, f_string = "s", f_bytes = "b", f_color = "RED"}
        return pb.decode("conf.Scalars", pb.encode("conf.Scalars", t)))~",
     R"~({f_bool=true, f_bytes="b", f_color="RED", f_double=0.10000000000000001, f_fixed32=13, f_fixed64=u64(14), )~"
     R"~(f_float=0.25, f_int32=-7, f_int64=i64(-8), f_sfixed32=-15, f_sfixed64=i64(-16), f_sint32=-11, )~"
     R"~(f_sint64=i64(-12), f_string="s", f_uint32=9, f_uint64=u64(10)})~"},
    {"FloatIsRoundedToSinglePrecision",
     R"~(return pb.decode("conf.Scalars", pb.encode("conf.Scalars", {f_float = 0.1})).f_float)~",
     R"~(0.10000000149011612)~"},
    {"NumericStringsAreNumbers",
     R"~(local t = pb.decode("conf.Scalars", pb.encode("conf.Scalars", {f_int32 = "12", f_double = "0x10", f_uint32 = " 7 "}))
        return t.f_int32, t.f_double, t.f_uint32)~",
     R"~(12, 16, 7)~"},
    {"NumberIntoStringField", R"~(return hex(pb.encode("conf.Scalars", {f_string = 12})))~",
     R"~("72023132")~"},
    {"WrongScalarTypes",
     R"~(local function e(t) local ok, err = pcall(pb.encode, "conf.Scalars", t); return err end
        return e{f_string = {}}, e{f_bool = 1}, e{f_int32 = "x"}, e{f_double = true}, e{f_int64 = {}})~",
     R"~("pb.encode: field 'f_string' (string): string expected, got table", )~"
     R"~("pb.encode: field 'f_bool' (bool): boolean expected, got number", )~"
     R"~("pb.encode: field 'f_int32' (int32): number expected, got string", )~"
     R"~("pb.encode: field 'f_double' (double): number expected, got boolean", )~"
     R"~("pb.encode: field 'f_int64' (int64): number expected, got table")~"},
    {"IntegerRanges",
     R"~(local function e(t) local ok, err = pcall(pb.encode, "conf.Scalars", t); return err end
        return e{f_int32 = 1.5}, e{f_int32 = 2^31}, e{f_uint32 = -1}, e{f_uint64 = -1}, e{f_uint64 = i64(-1)},
               e{f_int64 = u64("9223372036854775808")}, e{f_int64 = 2^63}, e{f_int32 = 0/0}, e{f_int64 = "99999999999999999999"})~",
     R"~("pb.encode: field 'f_int32' (int32): number has no integer representation", )~"
     R"~("pb.encode: field 'f_int32' (int32): number out of range", )~"
     R"~("pb.encode: field 'f_uint32' (uint32): number out of range", )~"
     R"~("pb.encode: field 'f_uint64' (uint64): number out of range", )~"
     R"~("pb.encode: field 'f_uint64' (uint64): number out of range", )~"
     R"~("pb.encode: field 'f_int64' (int64): number out of range", )~"
     R"~("pb.encode: field 'f_int64' (int64): number out of range", )~"
     R"~("pb.encode: field 'f_int32' (int32): number has no integer representation", )~"
     R"~("pb.encode: field 'f_int64' (int64): number out of range")~"},
    {"IntegerExtremes",
     R"~(local t = pb.decode("conf.Scalars", pb.encode("conf.Scalars", {f_int32 = -2^31, f_uint32 = 2^32 - 1,
            f_sint32 = 2^31 - 1, f_sfixed32 = -2^31}))
        return t.f_int32, t.f_uint32, t.f_sint32, t.f_sfixed32)~",
     R"~(-2147483648, 4294967295, 2147483647, -2147483648)~"},

    // Enums: encoded from a name or a number, decoded to the name (a number when unknown).
    {"EnumByNameOrNumber",
     R"~(return hex(pb.encode("conf.Scalars", {f_color = "GREEN"})), hex(pb.encode("conf.Scalars", {f_color = 2})),
               hex(pb.encode("conf.Scalars", {f_color = "BLUE"})))~",
     R"~("800102", "800102", "8001fdffffffffffffffff01")~"},
    {"EnumDecodesToName",
     R"~(return pb.decode("conf.Scalars", unhex("8001fdffffffffffffffff01")).f_color,
               pb.decode("conf.Scalars", unhex("80012a")).f_color)~",
     R"~("BLUE", 42)~"},
    {"UnknownEnumName", R"~(return pb.encode("conf.Scalars", {f_color = "PURPLE"}))~",
     R"~(error: pb.encode: field 'f_color' (.conf.Color): unknown enum name 'PURPLE')~"},
    {"RepeatedEnums",
     R"~(return pb.decode("conf.Holder", pb.encode("conf.Holder", {colors = {"RED", -3, 7}})).colors)~",
     R"~({"RED", "BLUE", 7})~"},
    {"Proto2ClosedEnumUnknownNumber", R"~(return pb.decode("legacy.Old", unhex("7005")).closed)~", R"~(5)~"},
    {"EnumLookups",
     R"~(return pb.enum("conf.Color", "BLUE"), pb.enum("conf.Color", -3), pb.enum(".conf.Color", 2),
               pb.enum("conf.Color", "NOPE"), pb.enum("conf.Color", 9), pb.enum("conf.Color", 1.5),
               pb.enum("conf.Nope", 1), pb.enum("conf.Item", 1), select("#", pb.enum("conf.Color", "NOPE")))~",
     R"~(-3, "BLUE", "GREEN", nil, nil, nil, nil, nil, 0)~"},
    {"EnumLookupBadArgument", R"~(return pb.enum("conf.Color", {}))~",
     R"~(error: bad argument #2 to 'pb.enum' (string or number expected, got table))~"},

    // 64-bit fields: the bridge's signed and unsigned values, exact beyond 2^53.
    {"Int64BeyondDoublePrecision",
     R"~(local t = pb.decode("conf.Scalars", pb.encode("conf.Scalars", {f_int64 = "9007199254740993",
            f_uint64 = "18446744073709551615", f_sfixed64 = i64("-9223372036854775808")}))
        return t.f_int64, t.f_uint64, t.f_sfixed64, t.f_int64 + 1, t.f_int64 == i64("9007199254740993"))~",
     R"~(i64(9007199254740993), u64(18446744073709551615), i64(-9223372036854775808), i64(9007199254740994), true)~"},
    {"Int64FromNumbersAndValues",
     R"~(local t = pb.decode("conf.Scalars", pb.encode("conf.Scalars", {f_int64 = 2^53, f_uint64 = i64(5), f_sint64 = u64(6)}))
        return t.f_int64, t.f_uint64, t.f_sint64, type(t.f_int64))~",
     R"~(i64(9007199254740992), u64(5), i64(6), "userdata")~"},
    {"Int64ValuesInOtherNumberFields",
     R"~(local t = pb.decode("conf.Scalars", pb.encode("conf.Scalars", {f_int32 = i64(-3), f_double = u64(8)}))
        return t.f_int32, t.f_double)~",
     R"~(-3, 8)~"},
    {"RepeatedSint64", R"~(return hex(pb.encode("conf.Holder", {deltas = {-1, i64(1)}})),
                              pb.decode("conf.Holder", unhex("4a020102")).deltas)~",
     R"~("4a020102", {i64(-1), i64(1)})~"},

    // Bytes and strings: any bytes, kept exactly.
    {"BytesKeepEveryByte",
     R"~(local s = "\0\1\255"; local t = pb.decode("conf.Scalars", pb.encode("conf.Scalars", {f_bytes = s}))
        return hex(pb.encode("conf.Scalars", {f_bytes = s})), t.f_bytes == s, #t.f_bytes)~",
     R"~("7a030001ff", true, 3)~"},
    {"StringsAreNotCheckedForUtf8", R"~(return pb.decode("conf.Scalars", unhex("7202ff00")).f_string)~",
     R"~("\255\000")~"},

    // Repeated fields: arrays; proto3 packs scalars, both forms decode.
    {"PackedRepeated", R"~(return hex(pb.encode("conf.Holder", {numbers = {1, 2, 300}, ratios = {0.5}})))~",
     R"~("1a040102ac02920108000000000000e03f")~"},
    {"UnpackedRepeated", R"~(return hex(pb.encode("conf.Holder", {unpacked = {1, 2}})))~",
     R"~("800101800102")~"},
    {"BothRepeatedFormsDecode",
     R"~(local t = pb.decode("conf.Holder", unhex("820102 0102" .. "1801 1802" .. "1a02 0304"))
        return t.unpacked, t.numbers)~",
     R"~({1, 2}, {1, 2, 3, 4})~"},
    {"EmptyRepeatedWritesNothing",
     R"~(return hex(pb.encode("conf.Holder", {numbers = {}, items = {}, tags = {}})))~", R"~("")~"},
    {"RepeatedMessagesAndStrings",
     R"~(local bytes = pb.encode("conf.Holder", {items = {{id = 1}, {name = "x"}}, tags = {"a", ""}})
        return hex(bytes), pb.decode("conf.Holder", bytes))~",
     R"~("1202080112031201782201612200", {items={{id=1, name=""}, {id=0, name="x"}}, tags={"a", ""}})~"},
    {"RepeatedElementErrorsNameTheIndex",
     R"~(local function e(t) local ok, err = pcall(pb.encode, "conf.Holder", t); return err end
        return e{items = {{id = 1}, "x"}}, e{items = {{id = 1}, {id = "x"}}}, e{numbers = 5}, e{numbers = {1, true}})~",
     R"~("pb.encode: field 'items[2]' (.conf.Item): table expected, got string", )~"
     R"~("pb.encode: field 'items[2].id' (int32): number expected, got string", )~"
     R"~("pb.encode: field 'numbers' (int32): table expected, got number", )~"
     R"~("pb.encode: field 'numbers[2]' (int32): number expected, got boolean")~"},
    {"Proto2RepeatedAndPacked",
     R"~(return hex(pb.encode("legacy.Old", {values = {1, 2}})), hex(pb.encode("legacy.Old", {packed_values = {1, 2}})))~",
     R"~("48014802", "52020102")~"},

    // Maps: Lua tables keyed by the key value; 64-bit keys as decimal strings.
    {"MapStringToInt",
     R"~(return hex(pb.encode("conf.Holder", {scores = {a = 1}})), hex(pb.encode("conf.Holder", {scores = {z = 0}})),
               pb.decode("conf.Holder", pb.encode("conf.Holder", {scores = {a = 1, b = 0, c = -2}})).scores)~",
     R"~("2a050a01611001", "2a050a017a1000", {a=1, b=0, c=-2})~"},
    {"MapInt64KeysAreDecimalStrings",
     R"~(return pb.decode("conf.Holder", pb.encode("conf.Holder", {by_id = {[5] = {name = "five"},
            ["9007199254740993"] = {id = 1}, [i64(-7)] = {}}})).by_id)~",
     R"~({["-7"]={id=0, name=""}, ["5"]={id=0, name="five"}, ["9007199254740993"]={id=1, name=""}})~"},
    {"MapUnsigned64",
     R"~(return pb.decode("conf.Holder", pb.encode("conf.Holder", {big = {["18446744073709551615"] = u64(3)}})).big)~",
     R"~({["18446744073709551615"]=u64(3)})~"},
    {"MapBoolKeys",
     R"~(return pb.decode("conf.Holder", pb.encode("conf.Holder", {flags = {[true] = "yes", [false] = ""}})).flags)~",
     R"~({[false]="", [true]="yes"})~"},
    {"MapEntryMissingKeyOrValue",
     R"~(return pb.decode("conf.Holder", unhex("2a00")).scores, pb.decode("conf.Holder", unhex("2a030a0161")).scores,
               pb.decode("conf.Holder", unhex("3202 0800")).by_id, pb.decode("conf.Holder", unhex("3200")).by_id)~",
     R"~({[""]=0}, {a=0}, {["0"]={id=0, name=""}}, {["0"]={id=0, name=""}})~"},
    {"MapLaterEntryWins",
     R"~(return pb.decode("conf.Holder", unhex("2a050a01611001" .. "2a050a01611002")).scores)~",
     R"~({a=2})~"},
    {"MapErrorsNameKeyOrValue",
     R"~(local function e(t) local ok, err = pcall(pb.encode, "conf.Holder", t); return err end
        return e{scores = {a = "x"}}, e{by_id = {x = {}}}, e{by_id = {[1] = 5}}, e{by_id = {[1] = {id = {}}}}, e{scores = 1})~",
     R"~("pb.encode: field 'scores.value' (int32): number expected, got string", )~"
     R"~("pb.encode: field 'by_id.key' (int64): number expected, got string", )~"
     R"~("pb.encode: field 'by_id.value' (.conf.Item): table expected, got number", )~"
     R"~("pb.encode: field 'by_id.value.id' (int32): number expected, got table", )~"
     R"~("pb.encode: field 'scores' (.conf.Holder.ScoresEntry): table expected, got number")~"},

    // Unknown fields: skipped on decode, whatever their wire type; unknown table keys are ignored.
    {"UnknownFieldsAreSkipped",
     R"~(return pb.decode("conf.Item", unhex("0805" .. "a00601" .. "a9060102030405060708" .. "b20602" .. "6869" ..
                                          "bd0601020304" .. "c3060801c406" .. "120178")))~",
     R"~({id=5, name="x"})~"},
    {"UnknownFieldsAreNotKeptOnReencode",
     R"~(return hex(pb.encode("conf.Item", pb.decode("conf.Item", unhex("0805" .. "a00601")))))~",
     R"~("0805")~"},
    {"UnknownTableKeysAreIgnored", R"~(return hex(pb.encode("conf.Item", {id = 1, bogus = 2, [3] = 4})))~",
     R"~("0801")~"},
    {"FieldsAreRawlyRead",
     R"~(local t = setmetatable({}, {__index = function() error("no metamethods") end}); return hex(pb.encode("conf.Item", t)))~",
     R"~("")~"},

    // Nested messages: tables; a message field seen twice merges; oneofs keep the last member.
    {"NestedMessages",
     R"~(return pb.decode("conf.Holder", pb.encode("conf.Holder", {item = {id = 7}, stamp = {seconds = 3},
            child = {child = {tags = {"deep"}}}})))~",
     R"~({child={child={tags={"deep"}}}, item={id=7, name=""}, stamp={nanos=0, seconds=i64(3)}})~"},
    {"MessageSeenTwiceMerges", R"~(return pb.decode("conf.Holder", unhex("0a020801" .. "0a03120178")).item)~",
     R"~({id=1, name="x"})~"},
    {"OneofLastMemberWins",
     R"~(return pb.decode("conf.Holder", unhex("5a0161" .. "6005")), pb.decode("conf.Holder", unhex("6005" .. "6a020801")))~",
     R"~({code=5}, {detail={id=1, name=""}})~"},
    {"OneofMembersAreAllWrittenWhenSet",
     R"~(local bytes = pb.encode("conf.Holder", {text = "a", code = 5}); return hex(bytes), pb.decode("conf.Holder", bytes))~",
     R"~("5a01616005", {code=5})~"},
    {"DecodeIntoGivenTable",
     R"~(local t = {keep = 1, id = 2}; local r = pb.decode("conf.Item", "\8\3", t); return r == t, t)~",
     R"~(true, {id=3, keep=1, name=""})~"},
    {"DecodeFromBufferAndSlice",
     R"~(local b = buffer.new("\8\3"); local s = slice.new("\18\1x")
        return pb.decode("conf.Item", b), pb.decode("conf.Item", s))~",
     R"~({id=3, name=""}, {id=0, name="x"})~"},
    {"EncodeIntoBuffer",
     R"~(local b = buffer.new("!"); local r = pb.encode("conf.Item", {id = 1}, b)
        local ok, err = pcall(pb.encode, "conf.Item", {id = "x"}, b)
        return r == b, b:result(), ok, err, b:result())~",
     R"~(true, "!\008\001", false, "pb.encode: field 'id' (int32): number expected, got string", "!\008\001")~"},
    {"Proto2Group",
     R"~(local bytes = pb.encode("legacy.Old", {extra = {x = 5}}); return hex(bytes), pb.decode("legacy.Old", bytes))~",
     R"~("5b60055c", {extra={x=5}})~"},
    {"TableThatContainsItself", R"~(local t = {}; t.child = t; return pb.encode("conf.Holder", t))~",
     R"~(error: pb.encode: message nesting too deep (does a table contain itself?))~"},
    {"NinetyNineLevelsDecode",
     R"~(local s = ""; for i = 1, 98 do s = buffer.pack("vs", 122, s) end
        local t, depth = pb.decode("conf.Holder", s), 1
        while t.child do t, depth = t.child, depth + 1 end
        return depth)~",
     R"~(99)~"},

    // Malformed input: a Lua error naming the offset, never a crash.
    {"TruncatedVarint", R"~(return pb.decode("conf.Item", "\8"))~",
     R"~(error: pb.decode: truncated data at offset 1)~"},
    {"OverlongVarint", R"~(return pb.decode("conf.Item", "\8" .. ("\255"):rep(10) .. "\1"))~",
     R"~(error: pb.decode: invalid varint at offset 1)~"},
    {"LengthBeyondEnd", R"~(return pb.decode("conf.Item", "\18\5ab"))~",
     R"~(error: pb.decode: truncated data at offset 1)~"},
    {"TruncatedFixed", R"~(return pb.decode("conf.Scalars", "\9\1\2\3"))~",
     R"~(error: pb.decode: truncated data at offset 1)~"},
    {"WireTypeMismatch", R"~(return pb.decode("conf.Item", "\10\1x"))~",
     R"~(error: pb.decode: field 'id' (int32) expects varint data, got length-delimited at offset 0)~"},
    {"InvalidWireType", R"~(return pb.decode("conf.Item", "\15"))~",
     R"~(error: pb.decode: invalid wire type 7 at offset 0)~"},
    {"FieldNumberZero", R"~(return pb.decode("conf.Item", "\0\1"))~",
     R"~(error: pb.decode: invalid field number 0 at offset 0)~"},
    {"UnexpectedEndGroup", R"~(return pb.decode("conf.Item", "\8\1\12"))~",
     R"~(error: pb.decode: unexpected end of group 1 at offset 2)~"},
    {"UnterminatedGroup", R"~(return pb.decode("conf.Item", "\163\6\8\1"))~",
     R"~(error: pb.decode: missing end of group 100 at offset 4)~"},
    {"MismatchedEndGroup", R"~(return pb.decode("conf.Item", "\163\6\172\6"))~",
     R"~(error: pb.decode: unexpected end of group 101 at offset 2)~"},
    {"TruncatedPackedElement", R"~(return pb.decode("conf.Holder", "\26\1\128\1"))~",
     R"~(error: pb.decode: truncated data at offset 2)~"},
    {"TruncatedMapEntry", R"~(return pb.decode("conf.Holder", "\42\3\10\5a"))~",
     R"~(error: pb.decode: truncated data at offset 3)~"},
    {"TruncatedNestedMessage", R"~(return pb.decode("conf.Holder", "\10\4\8\1\18\5"))~",
     R"~(error: pb.decode: truncated data at offset 5)~"},
    {"NestingTooDeep",
     R"~(local s = ""; for i = 1, 150 do s = buffer.pack("vs", 122, s) end; return pb.decode("conf.Holder", s))~",
     R"~(error: pb.decode: message nesting too deep at offset 286)~"},
    {"GroupNestingTooDeep", R"~(return pb.decode("conf.Item", ("\163\6"):rep(200)))~",
     R"~(error: pb.decode: message nesting too deep at offset 198)~"},
    {"BadArguments",
     R"~(local function e(...) local ok, err = pcall(...); return err end
        return e(pb.decode, "conf.Item", {}), e(pb.decode, "conf.Nope", ""), e(pb.encode, "conf.Color", {}),
               e(pb.encode, "conf.Item", "x"), e(pb.decode, 5, ""), e(pb.decode, "conf.Item", "", 1), e(pb.encode, "conf.Item", {}, 1))~",
     R"~("bad argument #2 to 'pb.decode' (string, pb.buffer or pb.slice expected, got table)", )~"
     R"~("bad argument #1 to 'pb.decode' (type 'conf.Nope' not found)", )~"
     R"~("bad argument #1 to 'pb.encode' (type 'conf.Color' is not a message)", )~"
     R"~("bad argument #2 to 'pb.encode' (table expected, got string)", )~"
     R"~("bad argument #1 to 'pb.decode' (string expected, got number)", )~"
     R"~("bad argument #3 to 'pb.decode' (table expected, got number)", )~"
     R"~("bad argument #3 to 'pb.encode' (pb.buffer expected, got number)")~"},

    // Type questions.
    {"TypeLookups",
     R"~(return {pb.type("conf.Holder")}, {pb.type(".conf.Color")}, {pb.type("conf.Holder.ScoresEntry")},
               select("#", pb.type("nope")))~",
     R"~({".conf.Holder", "Holder", "message"}, {".conf.Color", "Color", "enum"}, )~"
     R"~({".conf.Holder.ScoresEntry", "ScoresEntry", "map"}, 0)~"},
    {"FieldLookups",
     R"~(return {pb.field("conf.Holder", "numbers")}, {pb.field("conf.Holder", 13)}, {pb.field("legacy.Old", "count")},
               {pb.field("legacy.Old", "id")}, {pb.field("conf.Holder", "scores")}, {pb.field("conf.Holder", "maybe")},
               {pb.field("legacy.Old", "extra")}, select("#", pb.field("conf.Holder", "nope")),
               select("#", pb.field("conf.Holder", 99)), select("#", pb.field("conf.Nope", 1)))~",
     R"~({"numbers", 3, "int32", [5]="packed"}, {"detail", 13, ".conf.Item", [5]="optional", [6]="choice", [7]=0}, )~"
     R"~({"count", 3, "int32", "7", "optional"}, {"id", 1, "int32", [5]="required"}, )~"
     R"~({"scores", 5, ".conf.Holder.ScoresEntry", [5]="repeated"}, {"maybe", 10, "int32", [5]="optional"}, )~"
     R"~({"extra", 11, ".legacy.Old.Extra", [5]="optional"}, 0, 0, 0)~"},
    {"FieldsInDeclarationOrder",
     R"~(local out = {}
        for name, number, type, default, label in pb.fields("legacy.Old") do out[#out + 1] = name .. ":" .. number end
        local none = 0; for _ in pb.fields("conf.Nope") do none = none + 1 end
        return table.concat(out, " "), none)~",
     R"~("id:1 name:2 count:3 level:4 on:5 ratio:6 big:7 raw:8 values:9 packed_values:10 extra:11 plain:13 closed:14", 0)~"},
    {"TypesListsEveryType",
     R"~(local out = {}
        for name, base, kind in pb.types() do if name:find("^%.conf") then out[#out + 1] = name .. "/" .. kind end end
        return table.concat(out, " "))~",
     R"~(".conf.Color/enum .conf.Holder/message .conf.Holder.BigEntry/map .conf.Holder.ByIdEntry/map )~"
     R"~(.conf.Holder.FlagsEntry/map .conf.Holder.ScoresEntry/map .conf.Item/message .conf.Scalars/message")~"},

    // Clearing: one type, or all of them.
    {"ClearOneType",
     R"~(pb.clear("conf.Item")
        return select("#", pb.type("conf.Item")), select(2, pcall(pb.decode, "conf.Item", "")),
               pb.decode("conf.Holder", pb.encode("conf.Holder", {item = {id = 1}})).item)~",
     R"~(0, "bad argument #1 to 'pb.decode' (type 'conf.Item' not found)", {id=1, name=""})~"},
    {"ClearAll",
     R"~(pb.clear(); local n = 0; for _ in pb.types() do n = n + 1 end
        return n, select("#", pb.type("conf.Holder")), pcall(pb.encode, "legacy.Old", {}))~",
     R"~(0, 0, false, "bad argument #1 to 'pb.encode' (type 'legacy.Old' not found)")~"},
    {"IteratorOutlivesClear",
     R"~(local next_type = pb.types(); pb.clear(); local n = 0; for name in next_type do n = n + 1 end; return n > 5)~",
     R"~(true)~"},
    {"LoadReturnValues",
     R"~(local ok, err = pb.load("garbage"); local ok2, pos = pb.load(""); return ok, err, ok2, pos,
            pb.loadfile("/nonexistent/x.pb"))~",
     R"~(false, "pb.load: not a valid serialized FileDescriptorSet", true, 1, false, )~"
     R"~("pb.loadfile: cannot open '/nonexistent/x.pb': No such file or directory")~"},

    // pb.buffer, pb.slice, pb.conv.
    {"BufferPack",
     R"~(local b = buffer.new(); b:pack("i", -1); b:pack("(vv)", 1, 2); b:pack("xyfF", 1, -1, 1.5, 2)
        return hex(buffer.pack("vvs", 1, 300, "ab")), #b, b:len(), b:tohex(1, 11), b:result(-20) == b:result(14),
               hex(buffer.pack("jJuUIXYdqbbc", -1, i64(-2), 3, u64("18446744073709551615"), -1, 1, -1, -1, -1, true, false, "!")))~",
     R"~("01ac02026162", 33, 33, "ff ff ff ff ff ff ff ff ff 01 02", true, )~"
     R"~("010303ffffffffffffffffff01ffffffffffffffffff010100000000000000ffffffffffffffffffffffffffffffffffffffff010021")~"},
    {"BufferErrors",
     R"~(local function e(...) local ok, err = pcall(...); return err end
        local b = buffer.new("keep")
        return e(buffer.pack, "u", -1), e(buffer.pack, "v"), e(buffer.pack, "z", 1), e(buffer.pack, "(v", 1),
               e(buffer.pack, "v)", 1), e(b.pack, b, "vu", 1, "x"), b:result(), e(buffer.new, {}), e(b.len, "x"))~",
     R"~("bad argument #2 to 'pb.buffer.pack' (number out of range)", )~"
     R"~("bad argument #2 to 'pb.buffer.pack' (value expected, got no value)", )~"
     R"~("pb.buffer.pack: invalid format character 'z'", "pb.buffer.pack: unclosed '(' in format", )~"
     R"~("pb.buffer.pack: unmatched ')' in format", "bad argument #4 to 'pb.buffer.pack' (number expected, got string)", )~"
     R"~("keep", "bad argument #1 to 'pb.buffer.new' (string, pb.buffer or pb.slice expected, got table)", )~"
     R"~("bad argument #1 to 'pb.buffer.len' (pb.buffer expected, got string)")~"},
    {"BufferReset", R"~(local b = buffer.new("abc"); b:reset("x", "y"); return b:result(), tostring(b))~",
     R"~("xy", "pb.buffer: 2 bytes")~"},
    {"SliceUnpack",
     R"~(local s = slice.new(unhex("0896011202686900")); local a = {s:unpack("vvvs")}
        return a, s:unpack("@b"), s:unpack("v"), s:unpack("*v", 1), s:unpack("+@", -1), #s)~",
     R"~({8, 150, 18, "hi"}, 8, nil, 8, 1, 8)~"},
    {"SliceFixedAndSigned",
     R"~(local s = slice.new(buffer.pack("xyfFXYqdijuIJU", 1, -1, 1.5, 2.5, u64(3), -4, 5, 6, -7, -8, 9, -10, -11, 12))
        return s:unpack("xyfFXYqdijuIJU"))~",
     R"~(1, -1, 1.5, 2.5, u64(3), i64(-4), u64(5), 6, -7, -8, 9, i64(-10), i64(-11), u64(12))~"},
    {"SliceLargeVarintStaysExact",
     R"~(local s = slice.new(buffer.pack("vvc", 2^53, u64("9007199254740993"), "xyz")); return s:unpack("vvc", 2))~",
     R"~(9007199254740992, u64(9007199254740993), "xy")~"},
    {"SliceEnterLeave",
     R"~(local s = slice.new(pb.encode("conf.Holder", {item = {id = 5}, tags = {"t"}}))
        local tag = s:unpack("v"); s:enter()
        local inner = {s:unpack("vv")}; local level = s:level()
        local item = pb.decode("conf.Item", slice.new(s:result()))
        local _, back = s:leave()
        return tag, inner, level, item, back, {s:unpack("vs")}, s:enter(1, 2):len(), s:tohex())~",
     R"~(10, {8, 5}, 2, {id=5, name=""}, 1, {34, "t"}, 2, "0a 02")~"},
    {"SliceErrors",
     R"~(local function e(...) local ok, err = pcall(...); return err end
        local s = slice.new("\128")
        return e(s.unpack, s, "v"), e(s.unpack, s, "s"), e(s.enter, s), e(s.unpack, s, "*", 5),
               e(slice.new("\5ab").unpack, slice.new("\5ab"), "s"), e(s.unpack, s, "!"), e(slice.unpack, {}, "v"))~",
     R"~("pb.slice.unpack: truncated data at offset 0", "pb.slice.unpack: truncated data at offset 0", )~"
     R"~("pb.slice.enter: truncated data at offset 0", "bad argument #3 to 'pb.slice.unpack' (number out of range)", )~"
     R"~("pb.slice.unpack: truncated data at offset 0", "pb.slice.unpack: invalid format character '!'", )~"
     R"~("bad argument #1 to 'pb.slice.unpack' (pb.slice expected, got table)")~"},
    {"SliceRange", R"~(local s = slice.new("abcdef", 2, -2); return s:result(), #s, tostring(s))~",
     R"~("bcde", 4, "pb.slice: level 1, position 1 of 4")~"},
    {"Conv",
     R"~(return conv.encode_sint32(-1), conv.decode_sint32(3), conv.encode_uint32(-1), conv.encode_int32(4294967295),
               conv.encode_float(1.5), conv.decode_float(1069547520), conv.encode_double(1),
               conv.decode_double(u64("4607182418800017408")), conv.encode_sint64(i64(-1)), conv.decode_sint64(1),
               conv.decode_sint64(u64("18446744073709551615")))~",
     R"~(1, -2, 4294967295, -1, 1069547520, 1.5, u64(4607182418800017408), 1, u64(1), i64(-1), i64(-9223372036854775808))~"},
    {"ConvErrors",
     R"~(local function e(...) local ok, err = pcall(...); return err end
        return e(conv.encode_sint32, 2^31), e(conv.decode_float, "x"), e(conv.encode_double, {}))~",
     R"~("bad argument #1 to 'pb.conv.encode_sint32' (number out of range)", )~"
     R"~("bad argument #1 to 'pb.conv.decode_float' (number expected, got string)", )~"
     R"~("bad argument #1 to 'pb.conv.encode_double' (number expected, got table)")~"},
};

// Adds nothing to the base class, which supplies GetParam() and makes the suite usable with
// TEST_P. The Lua state is a local of the test body rather than a member here, so there is no
// set-up or tear-down order to keep, and nothing passes from one row to the next through the
// fixture. GoogleTest builds a new fixture object for every row in any case; state shared between
// rows would have to be static, and would make results depend on which rows run and in what order,
// for instance under a filter or with shuffling.
class LuaPbConformance : public ::testing::TestWithParam<Case> {};

// Runs once per row, in three steps whose order matters: create the state, load both schemas, then
// run the chunk, since the chunks look message types up by name. Rows about failures take the same
// path as the others, because an error raised in Lua comes back as text instead of ending the
// test. For TruncatedVarint the input is the single byte 8, the tag of field 1 as a varint; the
// value should start at offset 1, where the data has ended, so the row expects "error: pb.decode:
// truncated data at offset 1" and passes on exactly that.
TEST_P(LuaPbConformance, GivesTheExactLuaResult) {
  // Chunks change what later chunks would see, so the state cannot be shared. ClearAll empties the
  // type registry and expects pb.types to list nothing, after which any row that decodes conf.Item
  // in the same state would get "type 'conf.Item' not found"; ClearOneType removes just that type,
  // and globals set by a chunk would linger too. Being a local, the state ends with this body,
  // also when an ASSERT below returns early. The price is loading both schemas again for each row,
  // which buys rows that can be run alone, reordered or inserted anywhere.
  LuaTestState lua;
  // Only the first four characters are compared, because a successful load returns more than the
  // flag: LoadReturnValues shows pb.load giving true and a position, and that position varies with
  // the schema's size. A failed load starts with "fals" and so cannot match, and substr from
  // position 0 is valid on a shorter or empty string too. ASSERT leaves the body at once, so a
  // schema that fails to load is reported here with the text it returned, rather than as a
  // puzzling "type not found" difference further down.
  ASSERT_EQ(lua.LoadFixture("conformance").substr(0, 4), "true");
  // The second load has to add to the first and not replace it, since conf rows run after it and
  // still find their types. Both schemas are present even for rows that use one of them, and some
  // rows count on that: ClearAll checks that conf.Holder and legacy.Old are both gone after a
  // single pb.clear(), and TypesListsEveryType keeps only names matching "^%.conf" because
  // pb.types also lists the types of other packages. A new type in the conf package therefore
  // changes that row's expected text, while one added to the legacy package does not.
  ASSERT_EQ(lua.LoadFixture("legacy").substr(0, 4), "true");
  // The whole text must match, including spaces, key order and the wording of errors, so rewording
  // a message in the bridge means updating the rows that quote it. Limits are pinned the same way.
  // NestingTooDeep wraps a message 150 times; the outer 86 wrappers have three-byte headers, as
  // their contents exceed 127 bytes, and the inner ones two. Its offset 286 is 86 times 3 plus 14
  // times 2, so decoding stops after the hundredth header. The expectation ends at its first zero
  // byte, which is why a zero byte in a result must appear as \000.
  EXPECT_EQ(lua.Run(GetParam().chunk), GetParam().expected);
}

// Ties the table to the test; without an instantiation the body above would have no rows to run.
// ValuesIn takes the length from the array's type, so a row added to the table becomes a test with
// no count to update, and it copies the rows, so the tests do not refer back to the array. "Table"
// is the prefix of each test's full name and would have to differ from that of any second
// instantiation of this suite.
INSTANTIATE_TEST_SUITE_P(Table, LuaPbConformance, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& info) {
                           // Replaces GoogleTest's default suffix, which is the row's index. With
                           // indexes, inserting a row near the top would renumber all the rows
                           // after it, so a failure called /12 today could mean another case
                           // tomorrow, and saved filters would quietly select the wrong test. The
                           // function must return a std::string, so the C string is converted
                           // here, which also means the name pointer may not be null.
                           return std::string(info.param.name);
                         });

}  // namespace
}  // namespace luapb::test
