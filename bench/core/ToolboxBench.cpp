// The emoji matcher over 64 KB of mixed chat text against a plain UTF-8 decode pass over the same
// bytes, and the number converter's abbreviation of 1,000 amounts against fmt::format("{}") of them.
// Compare each pair's time per iteration.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "core/text/FormatUtil.h"
#include "core/text/OrvaneNumberConverter.h"
#include "core/text/Utf8Reader.h"

namespace {

// Latin and CJK chat lines with an emoji in every fourth line.
std::string ChatText() {
  const std::vector<std::string> lines = {
      "good game, again? ", "\xE5\xA5\xBD\xE7\x89\x8C\xE5\x95\x8A ", "nice hand 123 #2 ",
      "gg \xF0\x9F\x98\x80\xF0\x9F\x91\x8D\xF0\x9F\x8F\xBD ",
  };
  std::string text;
  for (std::size_t i = 0; text.size() < 64 * 1024; ++i) text += lines[i % lines.size()];
  return text;
}

void Utf8DecodeBaseline(benchmark::State& state) {
  const std::string text = ChatText();
  for (auto _ : state) {
    char32_t sum = 0;
    for (std::size_t pos = 0; pos < text.size();) sum += club::Utf8Reader::Next(text, pos);
    benchmark::DoNotOptimize(sum);
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(text.size()));
}
BENCHMARK(Utf8DecodeBaseline);

void ContainsEmojiNone(benchmark::State& state) {
  // The worst case of the test: no emoji, so the whole text is walked.
  std::string text = ChatText();
  text = club::FormatUtil::RemoveEmoji(text);
  for (auto _ : state) benchmark::DoNotOptimize(club::FormatUtil::ContainsEmoji(text));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(text.size()));
}
BENCHMARK(ContainsEmojiNone);

void RemoveEmoji(benchmark::State& state) {
  const std::string text = ChatText();
  for (auto _ : state) benchmark::DoNotOptimize(club::FormatUtil::RemoveEmoji(text));
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations()) * static_cast<std::int64_t>(text.size()));
}
BENCHMARK(RemoveEmoji);

std::vector<std::int64_t> Amounts() {
  std::vector<std::int64_t> amounts;
  std::int64_t value = 7;
  for (int i = 0; i < 1000; ++i) {
    amounts.push_back(i % 2 == 0 ? value : -value);
    value = value * 37 % 1'000'000'000'000'000 + i;
  }
  return amounts;
}

void FormatBaseline(benchmark::State& state) {
  const std::vector<std::int64_t> amounts = Amounts();
  for (auto _ : state) {
    for (std::int64_t amount : amounts) benchmark::DoNotOptimize(fmt::format("{}", amount));
  }
}
BENCHMARK(FormatBaseline);

void ConvertTo(benchmark::State& state) {
  const std::vector<std::int64_t> amounts = Amounts();
  for (auto _ : state) {
    for (std::int64_t amount : amounts) benchmark::DoNotOptimize(club::OrvaneNumberConverter::ConvertTo(amount, 3));
  }
}
BENCHMARK(ConvertTo);

}  // namespace
