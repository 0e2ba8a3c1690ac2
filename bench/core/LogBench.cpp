// Lines per second into the file log (queue, writer thread, flush once the writer has caught up)
// against plain buffered writes of the same lines to a file, in the same run.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/log/LogFileWriter.h"
#include "core/log/LogManager.h"

namespace {

constexpr int LinesPerIteration = 10000;
const std::string Text = "GameSocketClient: received frame 4711 of 312 bytes from the gateway";

std::filesystem::path Folder() {
  static const std::filesystem::path folder = [] {
    std::filesystem::path path = std::filesystem::temp_directory_path() / "club_log_bench";
    std::filesystem::create_directories(path);
    return path;
  }();
  return folder;
}

std::vector<std::string> Lines() {
  std::vector<std::string> lines;
  for (int i = 0; i < LinesPerIteration; ++i) {
    lines.push_back(club::LogManager::FormatLine(club::LogManager::PLOG_LEVEL_LOG, Text));
  }
  return lines;
}

// The baseline: the formatted lines through stdio's buffer, flushed once at the end.
void BM_PlainBufferedWrite(benchmark::State& state) {
  const std::vector<std::string> lines = Lines();
  const std::filesystem::path path = Folder() / "plain.log";
  for (auto _ : state) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    for (const std::string& line : lines) std::fwrite(line.data(), 1, line.size(), file);
    std::fflush(file);
    std::fclose(file);
  }
  state.SetItemsProcessed(state.iterations() * LinesPerIteration);
}
BENCHMARK(BM_PlainBufferedWrite)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same ready lines through the file log, until the writer has written all of them.
void BM_FileLogWrite(benchmark::State& state) {
  const std::vector<std::string> lines = Lines();
  const std::filesystem::path base = Folder() / "filelog";
  for (auto _ : state) {
    club::LogFileWriter writer;
    writer.Open(base);
    for (const std::string& line : lines) writer.Write(line);
    writer.Close();
  }
  state.SetItemsProcessed(state.iterations() * LinesPerIteration);
}
BENCHMARK(BM_FileLogWrite)->Unit(benchmark::kMillisecond)->UseRealTime();

// What a log call costs end to end: the time stamp and level formatted, queued and written.
void BM_LogManagerWriteLine(benchmark::State& state) {
  const std::filesystem::path base = Folder() / "manager";
  auto shared = std::make_shared<club::LogManager::Shared>();
  for (auto _ : state) {
    auto writer = std::make_shared<club::LogFileWriter>();
    writer->Open(base);
    shared->SetWriter(writer);
    for (int i = 0; i < LinesPerIteration; ++i) shared->WriteLine(club::LogManager::PLOG_LEVEL_LOG, Text);
    writer->Close();
  }
  state.SetItemsProcessed(state.iterations() * LinesPerIteration);
}
BENCHMARK(BM_LogManagerWriteLine)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
