// Loading a 20 MB sheet group and 1,000,000 keyed lookups, against a plain std::unordered_map of
// the same keys and record bodies filled from the same file.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <unordered_map>
#include <vector>

#include "config/SheetConfigStore.h"
#include "tests/config/GroupFileWriter.h"

namespace {

constexpr std::size_t kRecords = 200'000;
constexpr std::size_t kBodySize = 96;  // with the index: a little over 20 MB
constexpr std::size_t kLookups = 1'000'000;
constexpr std::string_view kSheet = "sheet_name_default_key_int";

struct Fixture {
  std::filesystem::path file;
  std::vector<std::uint32_t> lookups;
  std::size_t bytes = 0;

  Fixture() {
    club::test::SheetGroupLayout layout{"xmlsheet_group.dat", {{std::string(kSheet), false, {}}}, {"PBItem"}, {}};
    std::mt19937 random(7);
    for (std::size_t i = 0; i < kRecords; ++i) {
      layout.sheets[0].entries.push_back(
          club::test::Key(static_cast<std::uint32_t>(i * 3 + 1), static_cast<int>(i)));
      std::string body(kBodySize, '\0');
      for (char& c : body) c = static_cast<char>('a' + random() % 26);
      layout.records.push_back({0, std::move(body)});
    }
    const std::string bytesOut = club::test::WriteSheetGroup(layout).bytes;
    bytes = bytesOut.size();
    file =
        std::filesystem::temp_directory_path() / ("club-bench-tables-" + std::to_string(::getpid()) + ".dat");
    std::ofstream(file, std::ios::binary)
        .write(bytesOut.data(), static_cast<std::streamsize>(bytesOut.size()));
    std::uniform_int_distribution<std::size_t> pick(0, kRecords - 1);
    for (std::size_t i = 0; i < kLookups; ++i)
      lookups.push_back(static_cast<std::uint32_t>(pick(random) * 3 + 1));
  }
  ~Fixture() { std::filesystem::remove(file); }
};

Fixture& Shared() {
  static Fixture fixture;
  return fixture;
}

std::shared_ptr<std::istream> Open() {
  return std::make_shared<std::ifstream>(Shared().file, std::ios::binary);
}

// The baseline: every record body of the file in a hash map by key.
std::unordered_map<std::uint32_t, std::string> LoadMap() {
  club::SheetConfigStore store;
  store.Load(Open());
  std::unordered_map<std::uint32_t, std::string> map;
  map.reserve(kRecords);
  std::ifstream in(Shared().file, std::ios::binary);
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

void BM_LoadGroup(benchmark::State& state) {
  for (auto _ : state) {
    club::SheetConfigStore store;
    benchmark::DoNotOptimize(store.Load(Open()));
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * Shared().bytes));
}
BENCHMARK(BM_LoadGroup)->Unit(benchmark::kMillisecond);

void BM_LoadUnorderedMapBaseline(benchmark::State& state) {
  for (auto _ : state) {
    std::unordered_map<std::uint32_t, std::string> map;
    map.reserve(kRecords);
    std::ifstream in(Shared().file, std::ios::binary);
    std::string all((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // The same file, parsed by position: every record body into the map.
    const std::size_t entries = 2 + 18 + 2 + 4 + 2 + std::string(kSheet).size() + 4;
    for (std::size_t i = 0; i < kRecords; ++i) {
      const std::size_t entry = entries + i * 8;
      std::uint32_t key;
      std::int32_t offset;
      std::memcpy(&key, all.data() + entry, 4);
      std::memcpy(&offset, all.data() + entry + 4, 4);
      map.emplace(key, all.substr(static_cast<std::size_t>(offset) + 6, kBodySize));
    }
    benchmark::DoNotOptimize(map);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * Shared().bytes));
}
BENCHMARK(BM_LoadUnorderedMapBaseline)->Unit(benchmark::kMillisecond);

void BM_RawLookups(benchmark::State& state) {
  club::SheetConfigStore store;
  store.Load(Open());
  std::string typeName;
  for (auto _ : state) {
    for (std::uint32_t key : Shared().lookups)
      benchmark::DoNotOptimize(store.GetRecordBytes(kSheet, key, typeName));
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * kLookups));
}
BENCHMARK(BM_RawLookups)->Unit(benchmark::kMillisecond);

void BM_IndexLookups(benchmark::State& state) {
  club::SheetConfigStore store;
  store.Load(Open());
  const club::IntKeySheet* sheet = store.FindIntSheet(kSheet);
  std::vector<std::int32_t> offsets;
  for (auto _ : state) {
    for (std::uint32_t key : Shared().lookups) {
      offsets.clear();
      benchmark::DoNotOptimize(sheet->FindOffsets(key, offsets));
    }
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * kLookups));
}
BENCHMARK(BM_IndexLookups)->Unit(benchmark::kMillisecond);

void BM_UnorderedMapLookupsBaseline(benchmark::State& state) {
  const auto map = LoadMap();
  for (auto _ : state) {
    for (std::uint32_t key : Shared().lookups) {
      std::string body = map.find(key)->second;  // a copy, as the raw read hands out a new buffer
      benchmark::DoNotOptimize(body);
    }
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * kLookups));
}
BENCHMARK(BM_UnorderedMapLookupsBaseline)->Unit(benchmark::kMillisecond);

void BM_UnorderedMapFindBaseline(benchmark::State& state) {
  const auto map = LoadMap();
  for (auto _ : state) {
    for (std::uint32_t key : Shared().lookups) benchmark::DoNotOptimize(map.find(key));
  }
  state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * kLookups));
}
BENCHMARK(BM_UnorderedMapFindBaseline)->Unit(benchmark::kMillisecond);

}  // namespace
