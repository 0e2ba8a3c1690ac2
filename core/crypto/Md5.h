#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <string_view>

struct evp_md_ctx_st;

namespace club {

// MD5 digests as hex text, of bytes given in pieces or of a whole file read in pieces.
class Md5 {
 public:
  // Throws std::runtime_error when the digest is not available.
  Md5();
  ~Md5();
  Md5(const Md5&) = delete;
  Md5& operator=(const Md5&) = delete;

  void Update(std::span<const std::uint8_t> bytes);
  void Update(std::string_view text);
  // 32 hex digits; the digest cannot be updated afterwards.
  std::string FinishHex(bool upperCase = false);

  static std::string Hex(std::string_view bytes, bool upperCase = false);
  // Throws std::runtime_error naming the file when it is no regular file (a folder, a device, a
  // pipe) or cannot be opened or read.
  static std::string FileHex(const std::filesystem::path& path);

 private:
  evp_md_ctx_st* context_;
};

}  // namespace club
