// Keyed raw reads of a sheet group file at 20,000, 200,000 and 2,000,000 rows, against a plain
// std::unordered_map of the same keys and record bodies filled from the same file, with the same
// keys looked up in the same order. The raw read the scripts use (`BM_RawLookups`) hands the record
// over in place, as views of its body and type name that the binding copies into Lua strings. It
// is compared with a bare find (`vs_find`) that likewise tells whether the key was found and hands
// over where the found body lies, and with a find that copies the body out (`vs_find_copy`). Both
// consumers do the same with a found body (Consume: its place, its size and its first byte, where
// a copy into a Lua string starts); the raw read's also takes the type name's place. The read that
// copies the body out for host callers (`BM_RawCopyLookups`) is compared with the copying find.
// Each size's baselines run just before its raw reads. Also the load of a 20 MB group against
// filling such a map from the same bytes.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "bench/support/Baseline.h"
#include "config/GroupFileStream.h"
#include "config/SheetConfigStore.h"
#include "tests/config/GroupFileWriter.h"

namespace {

using club::bench::RecordBaseline;
using club::bench::ReportRatio;
using club::bench::TimedLoop;

constexpr std::size_t kBodySize = 96;
constexpr std::size_t kLookups = 1'000'000;
constexpr std::size_t kLoadRows = 200'000;  // with the index: a little over 20 MB
constexpr std::string_view kSheet = "sheet_name_default_key_int";

struct Fixture {
  std::size_t rows;
  std::filesystem::path file;
  std::vector<std::uint32_t> lookups;
  std::size_t bytes = 0;

  explicit Fixture(std::size_t rowCount) : rows(rowCount) {
    club::test::SheetGroupLayout layout{
        "xmlsheet_group.dat", {{std::string(kSheet), false, {}}}, {"PBItem"}, {}};
    std::mt19937 random(7);
    for (std::size_t i = 0; i < rows; ++i) {
      layout.sheets[0].entries.push_back(
          club::test::Key(static_cast<std::uint32_t>(i * 3 + 1), static_cast<int>(i)));
      std::string body(kBodySize, '\0');
      for (char& c : body) c = static_cast<char>('a' + random() % 26);
      layout.records.push_back({0, std::move(body)});
    }
    const std::string bytesOut = club::test::WriteSheetGroup(layout).bytes;
    bytes = bytesOut.size();
    file = std::filesystem::temp_directory_path() /
           ("club-bench-tables-" + std::to_string(::getpid()) + "-" + std::to_string(rows) + ".dat");
    std::ofstream(file, std::ios::binary)
        .write(bytesOut.data(), static_cast<std::streamsize>(bytesOut.size()));
    std::uniform_int_distribution<std::size_t> pick(0, rows - 1);
    for (std::size_t i = 0; i < kLookups; ++i)
      lookups.push_back(static_cast<std::uint32_t>(pick(random) * 3 + 1));
  }
  ~Fixture() { std::filesystem::remove(file); }

  std::shared_ptr<std::istream> Open() const { return club::GroupFileStream::Open(file.string()); }

  // Every record body of the file in a hash map by key.
  std::unordered_map<std::uint32_t, std::string> LoadMap() const {
    club::SheetConfigStore store;
    store.Load(Open());
    std::unordered_map<std::uint32_t, std::string> map;
    map.reserve(rows);
    std::ifstream in(file, std::ios::binary);
    std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const club::IntKeySheet* sheet = store.FindIntSheet(kSheet);
    std::vector<std::int32_t> offsets;
    for (std::uint32_t key : sheet->Keys()) {
      offsets.clear();
      sheet->FindOffsets(key, offsets);
      map.emplace(key, all.substr(static_cast<std::size_t>(offsets[0]) + 6, kBodySize));
    }
    return map;
  }
};

// One fixture at a time: the largest file and its map take a few hundred megabytes.
const Fixture& Shared(std::size_t rows) {
  static std::unique_ptr<Fixture> fixture;
  if (!fixture || fixture->rows != rows) {
    fixture.reset();
    fixture = std::make_unique<Fixture>(rows);
  }
  return *fixture;
}

// What a reader of a found body does at the least: takes its place and size and reads its first
// byte (the copy into a Lua string starts there).
inline void Consume(std::string_view body) {
  benchmark::DoNotOptimize(body.data());
  benchmark::DoNotOptimize(body.size());
  benchmark::DoNotOptimize(body.front());
}

std::string Name(const char* what, std::size_t rows) {
  return std::string(what) + "/" + std::to_string(rows);
}

void BM_LoadUnorderedMapBaseline(benchmark::State& state) {
  const Fixture& fixture = Shared(kLoadRows);
  const double seconds = TimedLoop(state, [&] {
    std::unordered_map<std::uint32_t, std::string> map;
    map.reserve(fixture.rows);
    std::ifstream in(fixture.file, std::ios::binary);
    std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The same file, parsed by position: every record body into the map.
    const std::size_t entries = 2 + 18 + 2 + 4 + 2 + std::string(kSheet).size() + 4;
    for (std::size_t i = 0; i < fixture.rows; ++i) {
      const std::size_t entry = entries + i * 8;
      std::uint32_t key;
      std::int32_t offset;
      std::memcpy(&key, all.data() + entry, 4);
      std::memcpy(&offset, all.data() + entry + 4, 4);
      map.emplace(key, all.substr(static_cast<std::size_t>(offset) + 6, kBodySize));
    }
    benchmark::DoNotOptimize(map);
  });
  RecordBaseline("load", seconds);
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * fixture.bytes));
}
BENCHMARK(BM_LoadUnorderedMapBaseline)->Unit(benchmark::kMillisecond);

void BM_LoadGroup(benchmark::State& state) {
  const Fixture& fixture = Shared(kLoadRows);
  const double seconds = TimedLoop(state, [&] {
    club::SheetConfigStore store;
    benchmark::DoNotOptimize(store.Load(fixture.Open()));
  });
  ReportRatio(state, "load", seconds, "vs_map_fill");
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * fixture.bytes));
}
BENCHMARK(BM_LoadGroup)->Unit(benchmark::kMillisecond);

void BM_UnorderedMapFindBaseline(benchmark::State& state) {
  const auto rows = static_cast<std::size_t>(state.range(0));
  const Fixture& fixture = Shared(rows);
  const auto map = fixture.LoadMap();
  const double seconds = TimedLoop(state, [&] {
    for (std::uint32_t key : fixture.lookups) {
      const auto found = map.find(key);
      const bool any = found != map.end();
      if (any) Consume(found->second);
      benchmark::DoNotOptimize(any);
    }
  });
  RecordBaseline(Name("find", rows), seconds);
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * kLookups));
}

void BM_UnorderedMapFindCopyBaseline(benchmark::State& state) {
  const auto rows = static_cast<std::size_t>(state.range(0));
  const Fixture& fixture = Shared(rows);
  const auto map = fixture.LoadMap();
  const double seconds = TimedLoop(state, [&] {
    for (std::uint32_t key : fixture.lookups) {
      std::string body = map.find(key)->second;
      benchmark::DoNotOptimize(body);
    }
  });
  RecordBaseline(Name("find_copy", rows), seconds);
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * kLookups));
}

void BM_IndexLookups(benchmark::State& state) {
  const auto rows = static_cast<std::size_t>(state.range(0));
  const Fixture& fixture = Shared(rows);
  club::SheetConfigStore store;
  store.Load(fixture.Open());
  const club::IntKeySheet* sheet = store.FindIntSheet(kSheet);
  std::vector<std::int32_t> offsets;
  const double seconds = TimedLoop(state, [&] {
    for (std::uint32_t key : fixture.lookups) {
      offsets.clear();
      benchmark::DoNotOptimize(sheet->FindOffsets(key, offsets));
    }
  });
  ReportRatio(state, Name("find", rows), seconds, "vs_find");
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * kLookups));
}

void BM_RawLookups(benchmark::State& state) {
  const auto rows = static_cast<std::size_t>(state.range(0));
  const Fixture& fixture = Shared(rows);
  club::SheetConfigStore store;
  store.Load(fixture.Open());
  auto consume = [](std::string_view body, std::string_view typeName) {
    Consume(body);
    benchmark::DoNotOptimize(typeName.data());
  };
  const double seconds = TimedLoop(state, [&] {
    for (std::uint32_t key : fixture.lookups)
      benchmark::DoNotOptimize(store.ReadRecordBytes(kSheet, key, consume));
  });
  ReportRatio(state, Name("find", rows), seconds, "vs_find");
  ReportRatio(state, Name("find_copy", rows), seconds, "vs_find_copy");
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * kLookups));
}

void BM_RawCopyLookups(benchmark::State& state) {
  const auto rows = static_cast<std::size_t>(state.range(0));
  const Fixture& fixture = Shared(rows);
  club::SheetConfigStore store;
  store.Load(fixture.Open());
  std::string typeName;
  const double seconds = TimedLoop(state, [&] {
    for (std::uint32_t key : fixture.lookups)
      benchmark::DoNotOptimize(store.GetRecordBytes(kSheet, key, typeName));
  });
  ReportRatio(state, Name("find_copy", rows), seconds, "vs_find_copy");
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * kLookups));
}

void RegisterLookups() {
  for (const std::int64_t rows : {20'000, 200'000, 2'000'000}) {
    benchmark::RegisterBenchmark("BM_UnorderedMapFindBaseline", BM_UnorderedMapFindBaseline)
        ->Arg(rows)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_UnorderedMapFindCopyBaseline", BM_UnorderedMapFindCopyBaseline)
        ->Arg(rows)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_IndexLookups", BM_IndexLookups)
        ->Arg(rows)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_RawLookups", BM_RawLookups)->Arg(rows)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_RawCopyLookups", BM_RawCopyLookups)
        ->Arg(rows)
        ->Unit(benchmark::kMillisecond);
  }
}

// Registered after the static BENCHMARK lines, so the load pair runs first.
const bool registered = (RegisterLookups(), true);

}  // namespace
