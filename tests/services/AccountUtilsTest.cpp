// The account SDK's static helpers: gzip (checked against the real gzip tool), the wall clock,
// the registry of static operations and the device facts.
#include <gtest/gtest.h>

#include <any>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <stdexcept>
#include <typeinfo>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/engine/Engine.h"
#include "platform/engine/LaunchSettings.h"
#include "platform/java/JavaRuntime.h"
#include "core/native/UnityPluginTools.h"
#include "services/account/YQUtils.h"
#include "tests/support/TempDir.h"

namespace club {
namespace {

using Bytes = YQUtils::Bytes;

Bytes BytesOf(const std::string& text) { return Bytes(text.begin(), text.end()); }

// The generator is seeded and std::mt19937 is fully specified by the standard, so a given count
// and seed yield the same bytes on each run and a failure can be repeated. The cast keeps the low
// 8 bits of each 32-bit draw.
Bytes RandomBytes(std::size_t count, unsigned seed) {
  std::mt19937 random(seed);
  Bytes bytes(count);
  for (auto& byte : bytes) byte = static_cast<std::uint8_t>(random());
  return bytes;
}

void WriteFile(const std::filesystem::path& path, const Bytes& bytes) {
  // Binary mode stops newline translation, which would damage compressed data. The stream closes
  // when the function returns, so the file is complete before a shell command opens it.
  std::ofstream out(path, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// What the shell command writes to its standard output; the test fails when it exits with an error.
Bytes Output(const std::string& command) {
  Bytes output;
  FILE* pipe = popen(command.c_str(), "r");
  // ASSERT_* needs a void function, so this one records the failure and returns the empty output
  // itself.
  if (pipe == nullptr) {
    ADD_FAILURE() << "cannot run " << command;
    return output;
  }
  // Chunks are appended by the count that fread reports, since the data may hold zero bytes and
  // cannot be treated as a C string. A count of 0 ends the loop.
  char chunk[4096];
  while (std::size_t n = std::fread(chunk, 1, sizeof chunk, pipe)) output.insert(output.end(), chunk, chunk + n);
  // pclose waits for the command to end and gives its wait status, which is 0 only after a normal
  // exit with code 0.
  EXPECT_EQ(pclose(pipe), 0) << command;
  return output;
}

// A value of a host type that the variant holds boxed (null for another type).
template <class T>
const T* BoxedAs(const bridge::Variant& value) {
  // The type has to be compared before the cast, because static_cast checks nothing. The match is
  // exact: a related or convertible type gives null as well. The pointer refers to the boxed
  // object itself, so it must not outlive that object.
  const auto* boxed = std::get_if<bridge::Variant::Boxed>(&value.GetStorage());
  if (boxed == nullptr || *boxed->type != typeid(T)) return nullptr;
  return static_cast<const T*>(boxed->value.get());
}

struct Sample {
  const char* name;
  Bytes bytes;
};

// Random bytes hardly shrink, so the third sample makes a packed input of about its own 10000
// bytes. The 300000 equal bytes pack into very little, so a short input has to yield a long
// output. Both the round trip and the gzip tool test run over these samples.
std::vector<Sample> Samples() {
  return {{"empty", {}},
          {"short", BytesOf("hello, club")},
          {"random, longer than one read", RandomBytes(10000, 7)},
          {"repetitive, many reads of output", Bytes(300000, 'a')}};
}

TEST(YQUtilsGZip, RoundTripsEmptyShortAndLongInputs) {
  for (const Sample& sample : Samples()) {
    const Bytes packed = YQUtils::GZipCompress(sample.bytes);
    // A gzip header without optional fields takes 10 bytes and the trailer 8, which gives 18 even
    // for the empty sample. The ASSERT also guards the indexing below.
    ASSERT_GE(packed.size(), 18u) << sample.name;  // header and trailer at least
    EXPECT_EQ(packed[0], 0x1f) << sample.name;
    EXPECT_EQ(packed[1], 0x8b) << sample.name;
    // The result is an optional, so this holds only if a value is present and equal. For the empty
    // sample an empty vector must come back, not nullopt.
    EXPECT_EQ(YQUtils::GZipDecompress(packed), sample.bytes) << sample.name;
  }
}

// A small input that inflates past the bound gives nothing instead of filling the memory; one
// exactly at the bound reads whole.
TEST(YQUtilsGZip, OutputIsBounded) {
  const Bytes atLimit(YQUtils::kMaxDecompressedBytes, 0);
  const Bytes packed = YQUtils::GZipCompress(atLimit);
  // Shows that the packed input is small, so a bound on the input size alone would not catch it;
  // the produced bytes have to be counted.
  ASSERT_LT(packed.size(), 128u * 1024);
  EXPECT_EQ(YQUtils::GZipDecompress(packed), atLimit);
  // The first member fills the bound exactly and the second adds one byte, so the bound must hold
  // for the sum of the members and not for each one separately.
  Bytes twoMembers = packed;
  const Bytes oneMore = YQUtils::GZipCompress(Bytes(1, 0));
  twoMembers.insert(twoMembers.end(), oneMore.begin(), oneMore.end());
  EXPECT_EQ(YQUtils::GZipDecompress(twoMembers), std::nullopt);
  EXPECT_EQ(YQUtils::GZipDecompress(YQUtils::GZipCompress(Bytes(YQUtils::kMaxDecompressedBytes + 1, 0))),
            std::nullopt);
}

TEST(YQUtilsGZip, CorruptTruncatedAndForeignInputGiveNothing) {
  // Random data stays almost uncompressed, so the packed form is roughly 6000 bytes long and its
  // middle lies well inside the data, away from header and trailer.
  const Bytes input = RandomBytes(6000, 3);
  const Bytes packed = YQUtils::GZipCompress(input);
  Bytes flipped = packed;
  // XOR with a nonzero value is certain to change the byte, whatever it was.
  flipped[packed.size() / 2] ^= 0x55;
  Bytes badChecksum = packed;
  // The last 8 bytes are the CRC-32 followed by the length, 4 bytes each. Offsets size-8 to size-5
  // hold the checksum, so size-6 is its third byte and the data before it stays intact.
  badChecksum[packed.size() - 6] ^= 0x01;  // the CRC-32 of the trailer
  Bytes trailing = packed;
  trailing.insert(trailing.end(), {'j', 'u', 'n', 'k'});
  const struct {
    const char* name;
    Bytes bytes;
  } cases[] = {
      {"not gzip", BytesOf("plain text, not gzip data at all")},
      {"zlib data, not gzip", {0x78, 0x9c, 0x03, 0x00, 0x00, 0x00, 0x00, 0x01}},
      {"the magic alone", {0x1f, 0x8b}},
      {"header only", Bytes(packed.begin(), packed.begin() + 10)},
      {"cut in the data", Bytes(packed.begin(), packed.begin() + static_cast<std::ptrdiff_t>(packed.size() / 2))},
      {"trailer missing", Bytes(packed.begin(), packed.end() - 8)},
      {"one byte short", Bytes(packed.begin(), packed.end() - 1)},
      {"a data byte changed", flipped},
      {"checksum wrong", badChecksum},
      {"bytes after the member", trailing},
  };
  // Comparing with nullopt keeps a refused input apart from one that validly unpacks to zero
  // bytes. A partial result, such as the readable half of the cut stream, would fail here too.
  for (const auto& c : cases) EXPECT_EQ(YQUtils::GZipDecompress(c.bytes), std::nullopt) << c.name;
  // An empty stream reads nothing at the first read: no bytes, not a failure.
  EXPECT_EQ(YQUtils::GZipDecompress(Bytes{}), Bytes{});
}

// The output is what the gzip tool reads, and what the tool writes is read back, members one after
// the other included (as `cat a.gz b.gz` makes them).
TEST(YQUtilsGZip, TheGzipToolReadsOurOutputAndWeReadItsOutput) {
  test_support::TempDir dir;
  for (const Sample& sample : Samples()) {
    // The same file names serve each pass. Opening an ofstream truncates the file, so the short
    // packed form of the repetitive sample leaves no tail of the longer random one behind it.
    const auto ours = dir.Path() / "ours.gz";
    WriteFile(ours, YQUtils::GZipCompress(sample.bytes));
    EXPECT_EQ(Output("gzip -d -c " + ours.string()), sample.bytes) << sample.name;

    const auto plain = dir.Path() / "plain.bin";
    WriteFile(plain, sample.bytes);
    // With -c the tool writes to standard output and leaves plain.bin in place; -9 asks for its
    // strongest compression.
    const Bytes theirs = Output("gzip -c -9 " + plain.string());
    EXPECT_EQ(YQUtils::GZipDecompress(theirs), sample.bytes) << sample.name;
  }
  const auto first = dir.Path() / "first.bin";
  const auto second = dir.Path() / "second.bin";
  WriteFile(first, RandomBytes(5000, 1));
  WriteFile(second, BytesOf("and a second member"));
  const auto joined = dir.Path() / "joined.gz";
  // Both gzip runs write to the one pipe in turn, so the captured output is two complete members
  // back to back.
  WriteFile(joined, Output("gzip -c " + first.string() + "; gzip -c " + second.string()));
  const Bytes both = Output("cat " + first.string() + " " + second.string());
  EXPECT_EQ(Output("gzip -d -c " + joined.string()), both);
  EXPECT_EQ(YQUtils::GZipDecompress(Output("cat " + joined.string())), both);
}

TEST(YQUtilsClock, NowMillisecondsFollowsTheEngineWallClock) {
  engine::Player player;
  using namespace std::chrono;
  const system_clock::time_point start = sys_days{year{2026} / 12 / 31} + hours{1} + milliseconds{250};
  player.SetWallClockStart(start);
  const std::int64_t expected = duration_cast<milliseconds>(start.time_since_epoch()).count();
  EXPECT_EQ(YQUtils::NowMilliseconds(), expected);
  // Three frames of 0.5 s move the clock by 1.5 s, hence the 1500 ms added below.
  player.Tick(3, 0.5);
  EXPECT_EQ(YQUtils::NowMilliseconds(), expected + 1500);
  // Before 1970 the count is negative, truncated toward zero (the 1.5 s ticked so far included).
  player.SetWallClockStart(system_clock::time_point{} - milliseconds{1500} - microseconds{2500});
  // The start lies 1502.5 ms before the epoch and 1500 ms have been ticked, which leaves -2.5 ms.
  // Truncation gives -2, where rounding down would give -3.
  EXPECT_EQ(YQUtils::NowMilliseconds(), -2);
}

class YQUtilsInvokeStatic : public ::testing::Test {
 protected:
  // The registry is static and outlives a test, and the operations registered below hold
  // references to locals of the test body. Clearing it here, which happens even after a failed
  // ASSERT, keeps them from being called by a later test.
  ~YQUtilsInvokeStatic() override { YQUtils::ClearStaticOperations(); }
};

// Only registered operations are callable; the name is matched exactly, the first registered of
// a name wins, and the operation's failure reaches the caller.
TEST_F(YQUtilsInvokeStatic, CallsOnlyRegisteredOperationsByExactName) {
  std::vector<std::vector<std::any>> calls;
  int second = 0;
  YQUtils::RegisterStatic("Game.Tools", "Reset", [&calls](const std::vector<std::any>& arguments) {
    calls.push_back(arguments);
  });
  YQUtils::RegisterStatic("Game.Tools", "Reset", [&second](const std::vector<std::any>&) { ++second; });
  YQUtils::RegisterStatic("Game.Tools", "Fail", [](const std::vector<std::any>&) {
    throw std::runtime_error("the operation failed");
  });

  // Each pair misses the registered names in one way: unknown type, unknown operation, different
  // letter case in either part, empty names, or the type without its prefix. All of them must be
  // ignored without an exception.
  const struct {
    const char* type;
    const char* operation;
  } nothing[] = {{"Game.Missing", "Reset"}, {"Game.Tools", "Missing"}, {"game.tools", "Reset"},
                 {"Game.Tools", "reset"},   {"", ""},                   {"Tools", "Reset"}};
  for (const auto& c : nothing) {
    EXPECT_NO_THROW(YQUtils::InvokeStatic(c.type, c.operation, {std::any(1)})) << c.type << "." << c.operation;
  }
  EXPECT_TRUE(calls.empty());

  // std::any gives a value back only as its exact type. The text is wrapped in std::string because
  // a bare literal would be stored as const char* and the any_cast below would throw.
  YQUtils::InvokeStatic("Game.Tools", "Reset", {std::any(7), std::any(std::string("seven"))});
  ASSERT_EQ(calls.size(), 1u);
  ASSERT_EQ(calls[0].size(), 2u);
  EXPECT_EQ(std::any_cast<int>(calls[0][0]), 7);
  EXPECT_EQ(std::any_cast<std::string>(calls[0][1]), "seven");
  EXPECT_EQ(second, 0) << "the first operation of the name is the one called";

  EXPECT_THROW(YQUtils::InvokeStatic("Game.Tools", "Fail", {}), std::runtime_error);
  YQUtils::ClearStaticOperations();
  // The same names worked a moment ago, so the unchanged count below shows that clearing removed
  // them.
  YQUtils::InvokeStatic("Game.Tools", "Reset", {});
  EXPECT_EQ(calls.size(), 1u);
}

// The 25 device facts in their order, under the one outer key, from the engine's facts, the
// Android tools' free disk size and the screen.
TEST(YQUtilsDeviceInfo, TwentyFiveFactsInOrderInsideTheOuterDictionary) {
  engine::Player player;
  engine::LaunchSettings::SetSettings({{"FreeDiskMegabytes", 2048},
                                       {"GraphicsDeviceName", "Adreno 650"},
                                       {"GraphicsDeviceType", 11},
                                       {"ProcessorCount", 8},
                                       {"ProcessorType", "ARM64"},
                                       {"BatteryLevel", 0.5},
                                       {"BatteryStatus", 1}});
  // This state is static, so it is reset before the facts are read and again at the end of the
  // test.
  java::JavaRuntime::Reset();
  com::Tarvos::plugin::tools::UnityPluginTools::ResetForTests();
  engine::SystemInfo::SetSystemMemorySize(3072);
  engine::SystemInfo::SetDeviceModel("Test Phone");
  engine::Screen::SetResolution(1080, 2400);

  const std::shared_ptr<bridge::ObjectDictionary> info = YQUtils::DeviceInfo();
  ASSERT_EQ(info->GetCount(), 1);
  const auto outer = info->items.find(YQUtils::kDeviceInfoKey);
  ASSERT_NE(outer, info->items.end());
  // The inner dictionary is boxed as a shared_ptr, so that exact type must be asked for. The
  // result is a pointer to a shared_ptr, which is why it is dereferenced twice below.
  const auto* inner = BoxedAs<std::shared_ptr<bridge::ObjectDictionary>>(outer->second);
  ASSERT_NE(inner, nullptr);
  const bridge::ObjectDictionary& facts = **inner;
  // The exact count also keeps the index of the loop below inside the 25 keys.
  ASSERT_EQ(facts.GetCount(), 25);
  std::size_t index = 0;
  for (const auto& [key, value] : facts.items) EXPECT_EQ(key, YQUtils::kDeviceInfoKeys[index++]);

  // The written return type keeps this a reference; a deduced one would copy the variant. The
  // found entry is used without a check, so the key must be present.
  const auto at = [&facts](std::size_t i) -> const bridge::Variant& {
    return facts.items.find(YQUtils::kDeviceInfoKeys[i])->second;
  };
  const auto number = [&at](std::size_t i) { return *at(i).GetIf<double>(); };
  const auto text = [&at](std::size_t i) { return *at(i).GetIf<std::string>(); };
  EXPECT_EQ(number(0), 0);
  EXPECT_EQ(text(1), "Adreno 650");
  EXPECT_EQ(*BoxedAs<engine::GraphicsDeviceType>(at(2)), engine::GraphicsDeviceType::OpenGLES3);
  EXPECT_EQ(text(3), engine::SystemInfo::GetGraphicsDeviceVendor());
  EXPECT_EQ(text(5), engine::SystemInfo::GetGraphicsDeviceVersion());
  EXPECT_EQ(*at(7).GetIf<bool>(), false);
  EXPECT_EQ(number(9), 16384);
  EXPECT_EQ(*BoxedAs<engine::NPOTSupport>(at(10)), engine::NPOTSupport::Full);
  EXPECT_EQ(number(11), 8);
  EXPECT_EQ(text(13), "ARM64");
  EXPECT_EQ(*at(17).GetIf<bool>(), true);
  EXPECT_EQ(number(19), 3072);
  // The free disk size is held as a 64-bit integer, unlike the memory size above, which is held as
  // a double.
  EXPECT_EQ(*at(20).GetIf<std::int64_t>(), 2048);
  EXPECT_EQ(number(21), 0.5);
  EXPECT_EQ(*BoxedAs<engine::BatteryStatus>(at(22)), engine::BatteryStatus::Charging);
  EXPECT_EQ(text(23), "Test Phone");
  EXPECT_EQ(text(24), "1080x2400");
  // This compares the pointers, not the contents. The first dictionary is still held, so its
  // address cannot be reused.
  EXPECT_NE(YQUtils::DeviceInfo(), info) << "a new dictionary at every call";

  engine::LaunchSettings::SetSettings(nlohmann::json::object());
  java::JavaRuntime::Reset();
  com::Tarvos::plugin::tools::UnityPluginTools::ResetForTests();
}

}  // namespace
}  // namespace club
