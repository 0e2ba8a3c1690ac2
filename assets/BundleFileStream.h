#pragma once

#include <cstdint>
#include <fstream>
#include <istream>
#include <memory>
#include <string>

#include "assets/BundleStreamBuf.h"

namespace club {

// A bundle file read with its enciphered first byte restored (the build tools XOR the byte at
// position 0 with `Key()`). Read-only and seekable; a file that cannot be opened leaves the stream
// failed (`IsOpen` false).
class BundleFileStream : public std::istream {
 public:
  explicit BundleFileStream(const std::string& path, std::ios_base::openmode mode = std::ios_base::in);
  ~BundleFileStream() override;

  // The key of bundle files: the BundleFileKey setting.
  static std::uint8_t Key();

  bool IsOpen() const;
  void Close();
  const std::string& Path() const { return path_; }

 private:
  class FileBuf;
  std::string path_;
  std::unique_ptr<FileBuf> buffer_;
};

}  // namespace club
