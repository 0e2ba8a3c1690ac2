/*
 * Compresses and expands whole buffers with liblzma, taking all the input at once and growing the
 * output vector as needed. Both directions run the same loop: offer the free tail of the vector,
 * call lzma_code, work out how much was produced, and stop at the end of the stream. On failure
 * the output is left empty and the reason is kept in lastError_.
 */
#include "platform/archive/LzmaCodec.h"

#include <lzma.h>

#include <algorithm>
#include <utility>

namespace archives {
namespace {

// Enough for a dictionary of the largest preset (64 MiB) with room to spare; a header asking for
// more is refused instead of allocated.
constexpr std::uint64_t kDecoderMemoryLimit = std::uint64_t{256} << 20;
constexpr std::size_t kOutputStep = std::size_t{64} << 10;

// Releases liblzma's internal state on every way out of a function. Copying is barred because two
// copies would end the same state twice.
class Stream {
 public:
  Stream() = default;
  Stream(const Stream&) = delete;
  Stream& operator=(const Stream&) = delete;
  ~Stream() { lzma_end(&stream_); }
  lzma_stream* operator->() { return &stream_; }
  lzma_stream* Get() { return &stream_; }

 private:
  // This initial value lets lzma_end run even when setting up the coder failed.
  lzma_stream stream_ = LZMA_STREAM_INIT;
};

const char* CodeText(lzma_ret code) {
  switch (code) {
    case LZMA_MEM_ERROR: return "out of memory";
    case LZMA_MEMLIMIT_ERROR: return "the stream needs more memory than allowed";
    case LZMA_FORMAT_ERROR: return "not LZMA data";
    case LZMA_OPTIONS_ERROR: return "unsupported LZMA options";
    case LZMA_DATA_ERROR: return "damaged LZMA data";
    // All input is handed over at once and there is always room for output, so a decoder that can
    // make no progress has run out of input.
    case LZMA_BUF_ERROR: return "truncated LZMA data";
    default: return "LZMA error";
  }
}

}  // namespace

bool LzmaCodec::Fail(std::string text) {
  lastError_ = std::move(text);
  return false;
}

bool LzmaCodec::Compress(std::span<const std::uint8_t> input, std::vector<std::uint8_t>& output,
                         int level) {
  // The output is cleared before the input is read, so the input must not be a view of the same
  // vector.
  output.clear();
  lastError_.clear();
  lzma_options_lzma options;
  // The range is tested before the cast, which would turn a negative level into a huge preset
  // number. lzma_lzma_preset returns true on failure.
  if (level < 0 || level > 9 || lzma_lzma_preset(&options, static_cast<std::uint32_t>(level))) {
    return Fail("LZMA level must be 0 to 9, not " + std::to_string(level));
  }
  Stream stream;
  if (const lzma_ret code = lzma_alone_encoder(stream.Get(), &options); code != LZMA_OK) {
    return Fail(CodeText(code));
  }
  // The stream rarely grows past its input by more than a small fraction.
  output.resize(input.size() + input.size() / 16 + 1024);
  stream->next_in = input.data();
  stream->avail_in = input.size();
  std::size_t produced = 0;
  for (;;) {
    // Growing may move the buffer, so next_out is set again from the produced count on each turn.
    if (produced == output.size()) output.resize(output.size() + kOutputStep);
    stream->next_out = output.data() + produced;
    stream->avail_out = output.size() - produced;
    const lzma_ret code = lzma_code(stream.Get(), LZMA_FINISH);
    produced = output.size() - stream->avail_out;
    if (code == LZMA_STREAM_END) break;
    if (code != LZMA_OK) {
      output.clear();
      return Fail(CodeText(code));
    }
  }
  output.resize(produced);
  return true;
}

bool LzmaCodec::Decompress(std::span<const std::uint8_t> input, std::vector<std::uint8_t>& output,
                           std::size_t maxOutputBytes) {
  output.clear();
  lastError_.clear();
  Stream stream;
  if (const lzma_ret code = lzma_alone_decoder(stream.Get(), kDecoderMemoryLimit);
      code != LZMA_OK) {
    return Fail(CodeText(code));
  }
  stream->next_in = input.data();
  stream->avail_in = input.size();
  // Grow by what arrives rather than trusting the size in the header.
  output.resize(std::min(maxOutputBytes, std::max(kOutputStep, input.size() * 2)));
  std::size_t produced = 0;
  for (;;) {
    if (produced == output.size()) {
      // With a limit of 0 this branch is taken on the first turn.
      if (output.size() >= maxOutputBytes) {
        // Full: only the end of the stream may follow.
        std::uint8_t probe = 0;
        // The decoder may still have to read the end of the stream without giving more bytes. An
        // untouched probe at LZMA_STREAM_END means the data fits the limit exactly; a filled one
        // means at least one byte too many.
        lzma_ret code = LZMA_OK;
        do {
          stream->next_out = &probe;
          stream->avail_out = 1;
          code = lzma_code(stream.Get(), LZMA_FINISH);
        } while (code == LZMA_OK && stream->avail_out == 1);
        if (code == LZMA_STREAM_END && stream->avail_out == 1) break;
        output.clear();
        if (code == LZMA_OK || code == LZMA_STREAM_END) {
          return Fail("LZMA data larger than " + std::to_string(maxOutputBytes) + " bytes");
        }
        return Fail(CodeText(code));
      }
      // Doubles up to the limit: with a limit of 100000, a full buffer of 65536 grows to 100000,
      // not 131072.
      output.resize(std::min(maxOutputBytes, output.size() * 2));
    }
    stream->next_out = output.data() + produced;
    stream->avail_out = output.size() - produced;
    // With LZMA_FINISH, input that ends early gives LZMA_BUF_ERROR once no progress is possible.
    const lzma_ret code = lzma_code(stream.Get(), LZMA_FINISH);
    produced = output.size() - stream->avail_out;
    if (code == LZMA_STREAM_END) break;
    if (code != LZMA_OK) {
      output.clear();
      return Fail(CodeText(code));
    }
  }
  output.resize(produced);
  return true;
}

}  // namespace archives
