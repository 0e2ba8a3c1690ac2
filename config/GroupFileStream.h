#pragma once

#include <istream>
#include <memory>
#include <streambuf>
#include <string>

namespace club {

// A binary input stream over a file descriptor it owns. Group files are opened through it so that
// the group can map the very file it reads (the standard file stream does not show its
// descriptor); everything else reads it like any std::istream.
class GroupFileStream : public std::istream {
 public:
  // The opened stream; nullptr when the file is not a regular file or cannot be opened for reading
  // (`why`, when given, then says which; see engine::RegularFile).
  static std::shared_ptr<GroupFileStream> Open(const std::string& path, std::string* why = nullptr);

  explicit GroupFileStream(int descriptor);
  GroupFileStream(const GroupFileStream&) = delete;
  GroupFileStream& operator=(const GroupFileStream&) = delete;
  ~GroupFileStream() override;

  // -1 once closed.
  int Descriptor() const { return buffer_.descriptor; }
  bool IsOpen() const { return buffer_.descriptor >= 0; }
  void Close();

 private:
  // Reads ahead in blocks; a seek drops what was read ahead.
  struct DescriptorBuffer : std::streambuf {
    static constexpr std::size_t kBlock = 8192;

    int descriptor = -1;
    char block[kBlock];

    int_type underflow() override;
    pos_type seekoff(off_type offset, std::ios_base::seekdir direction, std::ios_base::openmode which) override;
    pos_type seekpos(pos_type position, std::ios_base::openmode which) override;
    void Close();
  };

  DescriptorBuffer buffer_;
};

}  // namespace club
