/*
 * Gives the web cache tests a private data folder, files for the loopback server to hand out, and
 * a way to run frames until a download is done. A test usually puts a body in place with Serve,
 * passes the returned URL to a cache, waits in TickUntil and then inspects the persistent folder.
 * The PNG makers supply the bodies: one uses the engine's encoder, the other builds the file chunk
 * by chunk for sizes too large to hold as pixels.
 */
#include "tests/assets/web/WebCacheFixture.h"

#include <algorithm>
#include <chrono>
#include <fstream>
#include <iterator>
#include <thread>

#include <zlib.h>

#include "platform/engine/math/Color.h"
#include "platform/engine/LaunchSettings.h"
#include "platform/engine/assets/PngCodec.h"

namespace club::test {

// These settings are global to the process, so each test points them at its own folder before it
// touches a cache.
WebCacheFixture::WebCacheFixture() {
  engine::LaunchSettings::SetDataDir(dir.Path() / "data");
  engine::Application::SetPersistentDataPath(dir.Path() / "data" / "persistent");
  engine::Application::SetStreamingAssetsPath(dir.Path() / "data" / "streaming");
}

WebCacheFixture::~WebCacheFixture() = default;

std::filesystem::path WebCacheFixture::Persistent() const {
  return engine::Application::GetPersistentDataPath();
}

std::string WebCacheFixture::Serve(const std::string& path, const std::vector<std::uint8_t>& bytes) {
  // The leading slash must go: joining a folder with "/v/a.mp4" would discard the folder, while
  // "v/a.mp4" lands inside it.
  WriteBytes(Site() / path.substr(1), bytes);
  return server.Url(path);
}

std::string WebCacheFixture::ServePng(const std::string& path, int width, int height) {
  return Serve(path, Png(width, height));
}

// Runs at least one check even with zero seconds, and returns false on a timeout, so callers have
// to assert the result.
bool WebCacheFixture::TickUntil(const std::function<bool()>& done, int seconds) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  while (!done() && std::chrono::steady_clock::now() < deadline) {
    player.Tick(1, 1.0 / 64);
    // The pause gives the network real time to move on; frames alone only advance the engine's
    // clock.
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return done();
}

void WebCacheFixture::Frames(int count) {
  player.Tick(count, 1.0 / 64);
}

// A missing folder gives an empty list, because errors go into the error code and end the loop.
// Directory order is unspecified, hence the sort.
std::vector<std::string> WebCacheFixture::FileNames(const std::filesystem::path& folder) {
  std::vector<std::string> names;
  std::error_code error;
  for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
    if (it->is_regular_file()) names.push_back(it->path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

// A file that cannot be opened reads as empty, the same result as for an empty file.
std::vector<std::uint8_t> WebCacheFixture::ReadBytes(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WebCacheFixture::WriteBytes(const std::filesystem::path& file, const std::vector<std::uint8_t>& bytes) {
  std::filesystem::create_directories(file.parent_path());
  // The temporary stream is closed at the end of this statement, so the bytes can be read straight
  // afterwards.
  std::ofstream(file, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

std::vector<std::uint8_t> WebCacheFixture::Png(int width, int height) {
  const std::vector<engine::Color32> pixels(static_cast<std::size_t>(width * height), {10, 20, 30, 255});
  return engine::PngCodec::Encode(width, height, pixels, true);
}

namespace {

void PutChunk(std::vector<std::uint8_t>& out, const char* type, const std::vector<std::uint8_t>& data) {
  const auto size = static_cast<std::uint32_t>(data.size());
  // Lengths are stored with the high byte first: 13 becomes 0, 0, 0, 13.
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<std::uint8_t>(size >> shift));
  // The checksum covers the type and the data but not the length, so its start is noted after the
  // length is written.
  const std::size_t start = out.size();
  out.insert(out.end(), type, type + 4);
  out.insert(out.end(), data.begin(), data.end());
  const auto crc =
      static_cast<std::uint32_t>(crc32(0, out.data() + start, static_cast<uInt>(out.size() - start)));
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<std::uint8_t>(crc >> shift));
}

}  // namespace

std::vector<std::uint8_t> WebCacheFixture::CompressedPng(int width, int height) {
  std::vector<std::uint8_t> out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  std::vector<std::uint8_t> header;
  // Two sides of 4 bytes each and the 5 bytes below make the 13 bytes that IHDR requires.
  for (const int side : {width, height}) {
    for (int shift = 24; shift >= 0; shift -= 8) header.push_back(static_cast<std::uint8_t>(side >> shift));
  }
  header.insert(header.end(), {8, 0, 0, 0, 0});  // 8-bit grey, deflate, no filter, no interlace
  PutChunk(out, "IHDR", header);
  // Row by row (a filter byte and zeros), so that the test never holds the raw image.
  z_stream stream{};
  deflateInit(&stream, Z_BEST_COMPRESSION);
  std::vector<std::uint8_t> row(static_cast<std::size_t>(width) + 1, 0);
  std::vector<std::uint8_t> compressed;
  std::vector<std::uint8_t> buffer(1 << 16);
  for (int y = 0; y < height; ++y) {
    stream.next_in = row.data();
    stream.avail_in = static_cast<uInt>(row.size());
    // Only the last row asks zlib to finish; the rows before it leave the stream open, so all of
    // them form one IDAT body.
    const int flush = y + 1 == height ? Z_FINISH : Z_NO_FLUSH;
    // A full output buffer means that more may be waiting, so deflate is called again until it
    // leaves room. Only the filled part of the buffer is appended.
    do {
      stream.next_out = buffer.data();
      stream.avail_out = static_cast<uInt>(buffer.size());
      deflate(&stream, flush);
      compressed.insert(compressed.end(), buffer.data(), buffer.data() + (buffer.size() - stream.avail_out));
    } while (stream.avail_out == 0 || (flush == Z_FINISH && stream.avail_in > 0));
  }
  deflateEnd(&stream);
  PutChunk(out, "IDAT", compressed);
  PutChunk(out, "IEND", {});
  return out;
}

bool WebCacheFixture::DecodesAsPng(const std::filesystem::path& file) {
  return engine::PngCodec::Decode(ReadBytes(file)).has_value();
}

}  // namespace club::test
