#include "assets/BundleFileStream.h"

#include "core/AppConfig.h"

namespace club {

class BundleFileStream::FileBuf : public BundleStreamBuf {
 public:
  FileBuf(const std::string& path, std::ios_base::openmode mode) : BundleStreamBuf(Key()) {
    // Never for writing: the stream only reads, whatever mode is asked for.
    const std::ios_base::openmode readMode =
        std::ios_base::in | std::ios_base::binary | (mode & std::ios_base::ate);
    file_.open(path, readMode);
  }
  bool IsOpen() const { return file_.is_open(); }
  void Close() { file_.close(); }

 protected:
  std::streamsize ReadAt(std::uint64_t position, char* buffer, std::streamsize count) override {
    if (!file_.is_open()) return 0;
    if (file_.pubseekpos(static_cast<off_type>(position), std::ios_base::in) == pos_type(off_type(-1))) return 0;
    return file_.sgetn(buffer, count);
  }
  std::int64_t SourceSize() override {
    if (!file_.is_open()) return -1;
    const pos_type end = file_.pubseekoff(0, std::ios_base::end, std::ios_base::in);
    return end == pos_type(off_type(-1)) ? -1 : static_cast<std::int64_t>(off_type(end));
  }

 private:
  std::filebuf file_;
};

BundleFileStream::BundleFileStream(const std::string& path, std::ios_base::openmode mode)
    : std::istream(nullptr), path_(path), buffer_(std::make_unique<FileBuf>(path, mode)) {
  rdbuf(buffer_.get());
  if (!buffer_->IsOpen()) setstate(std::ios_base::failbit);
}

BundleFileStream::~BundleFileStream() { rdbuf(nullptr); }

std::uint8_t BundleFileStream::Key() { return AppConfig::BundleFileKey; }

bool BundleFileStream::IsOpen() const { return buffer_->IsOpen(); }

void BundleFileStream::Close() { buffer_->Close(); }

}  // namespace club
