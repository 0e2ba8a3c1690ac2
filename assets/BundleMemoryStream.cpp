#include "assets/BundleMemoryStream.h"

#include <algorithm>

#include "core/AppConfig.h"

namespace club {

class BundleMemoryStream::MemoryBuf : public BundleStreamBuf {
 public:
  explicit MemoryBuf(std::vector<std::uint8_t> bytes) : BundleStreamBuf(Key()), bytes_(std::move(bytes)) {}
  std::size_t Size() const { return bytes_.size(); }

 protected:
  std::streamsize ReadAt(std::uint64_t position, char* buffer, std::streamsize count) override {
    if (position >= bytes_.size() || count <= 0) return 0;
    const std::size_t take = std::min<std::size_t>(static_cast<std::size_t>(count), bytes_.size() - position);
    std::copy_n(bytes_.data() + position, take, reinterpret_cast<std::uint8_t*>(buffer));
    return static_cast<std::streamsize>(take);
  }
  std::int64_t SourceSize() override { return static_cast<std::int64_t>(bytes_.size()); }

 private:
  std::vector<std::uint8_t> bytes_;
};

BundleMemoryStream::BundleMemoryStream(std::vector<std::uint8_t> bytes)
    : std::istream(nullptr), buffer_(std::make_unique<MemoryBuf>(std::move(bytes))) {
  rdbuf(buffer_.get());
}

BundleMemoryStream::~BundleMemoryStream() { rdbuf(nullptr); }

std::uint8_t BundleMemoryStream::Key() { return AppConfig::BundleMemoryKey; }

std::size_t BundleMemoryStream::Size() const { return buffer_->Size(); }

}  // namespace club
