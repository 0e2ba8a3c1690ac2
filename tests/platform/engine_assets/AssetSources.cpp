#include "tests/platform/engine_assets/AssetSources.h"

#include <fstream>
#include <iterator>
#include <stdexcept>

#include "platform/engine/assets/PngCodec.h"

namespace assets_test {

void AssetSources::Write(const std::string& path, std::string_view text) const {
  WriteBytes(path, std::vector<std::uint8_t>(text.begin(), text.end()));
}

void AssetSources::WriteBytes(const std::string& path, const std::vector<std::uint8_t>& bytes) const {
  WriteAll(root_ / path, bytes);
}

void AssetSources::WritePng(const std::string& path, int width, int height) const {
  std::vector<engine::Color32> pixels;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) pixels.push_back(Pattern(x, y));
  }
  WriteBytes(path, engine::PngCodec::Encode(width, height, pixels, true));
}

void AssetSources::WriteWav(const std::string& path, int frequency, int samples) const {
  std::vector<std::uint8_t> b;
  auto u32 = [&](std::uint32_t v) {
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<std::uint8_t>(v >> (8 * i)));
  };
  auto u16 = [&](std::uint16_t v) {
    b.push_back(static_cast<std::uint8_t>(v));
    b.push_back(static_cast<std::uint8_t>(v >> 8));
  };
  const std::uint32_t dataSize = static_cast<std::uint32_t>(samples) * 2;
  b.insert(b.end(), {'R', 'I', 'F', 'F'});
  u32(36 + dataSize);
  b.insert(b.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
  u32(16);
  u16(1);
  u16(1);
  u32(static_cast<std::uint32_t>(frequency));
  u32(static_cast<std::uint32_t>(frequency) * 2);
  u16(2);
  u16(16);
  b.insert(b.end(), {'d', 'a', 't', 'a'});
  u32(dataSize);
  b.resize(b.size() + dataSize, 0);
  WriteBytes(path, b);
}

std::vector<std::uint8_t> ReadAll(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + path.string());
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteAll(const std::filesystem::path& path, const std::vector<std::uint8_t>& bytes) {
  std::filesystem::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  if (!out) throw std::runtime_error("cannot write " + path.string());
}

}  // namespace assets_test
