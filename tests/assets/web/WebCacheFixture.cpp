#include "tests/assets/web/WebCacheFixture.h"

#include <algorithm>
#include <chrono>
#include <fstream>
#include <iterator>
#include <thread>

#include "platform/engine/math/Color.h"
#include "platform/engine/LaunchSettings.h"
#include "platform/engine/assets/PngCodec.h"

namespace club::test {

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
  WriteBytes(Site() / path.substr(1), bytes);
  return server.Url(path);
}

std::string WebCacheFixture::ServePng(const std::string& path, int width, int height) {
  return Serve(path, Png(width, height));
}

bool WebCacheFixture::TickUntil(const std::function<bool()>& done, int seconds) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
  while (!done() && std::chrono::steady_clock::now() < deadline) {
    player.Tick(1, 1.0 / 64);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return done();
}

void WebCacheFixture::Frames(int count) {
  player.Tick(count, 1.0 / 64);
}

std::vector<std::string> WebCacheFixture::FileNames(const std::filesystem::path& folder) {
  std::vector<std::string> names;
  std::error_code error;
  for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
    if (it->is_regular_file()) names.push_back(it->path().filename().string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

std::vector<std::uint8_t> WebCacheFixture::ReadBytes(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WebCacheFixture::WriteBytes(const std::filesystem::path& file, const std::vector<std::uint8_t>& bytes) {
  std::filesystem::create_directories(file.parent_path());
  std::ofstream(file, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

std::vector<std::uint8_t> WebCacheFixture::Png(int width, int height) {
  const std::vector<engine::Color32> pixels(static_cast<std::size_t>(width * height), {10, 20, 30, 255});
  return engine::PngCodec::Encode(width, height, pixels, true);
}

bool WebCacheFixture::DecodesAsPng(const std::filesystem::path& file) {
  return engine::PngCodec::Decode(ReadBytes(file)).has_value();
}

}  // namespace club::test
