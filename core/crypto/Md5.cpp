/*
 * Computes MD5 through OpenSSL's EVP interface and gives it as hex text. An object goes one way:
 * the constructor starts the digest, Update feeds it, and FinishHex closes it. The static helpers
 * run that whole sequence on an object of their own, FileHex with a buffer of 65536 bytes, so a
 * file's size does not decide the memory used.
 */
#include "core/crypto/Md5.h"

#include <openssl/evp.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <stdexcept>
#include <vector>

#include "platform/engine/Utf8.h"

namespace club {

Md5::Md5() : context_(EVP_MD_CTX_new()) {
  if (context_ == nullptr || EVP_DigestInit_ex(context_, EVP_md5(), nullptr) != 1) {
    // The destructor does not run when a constructor throws, so the context is freed here; freeing
    // null does nothing.
    EVP_MD_CTX_free(context_);
    throw std::runtime_error("MD5 is not available");
  }
}

Md5::~Md5() { EVP_MD_CTX_free(context_); }

void Md5::Update(std::span<const std::uint8_t> bytes) {
  if (!bytes.empty()) EVP_DigestUpdate(context_, bytes.data(), bytes.size());
}

void Md5::Update(std::string_view text) {
  if (!text.empty()) EVP_DigestUpdate(context_, text.data(), text.size());
}

std::string Md5::FinishHex(bool upperCase) {
  unsigned char digest[EVP_MAX_MD_SIZE];
  unsigned int length = 0;
  if (EVP_DigestFinal_ex(context_, digest, &length) != 1) throw std::runtime_error("MD5 digest failed");
  const char* digits = upperCase ? "0123456789ABCDEF" : "0123456789abcdef";
  std::string hex;
  hex.reserve(length * 2);
  for (unsigned int i = 0; i < length; ++i) {
    // High half first: byte 0xAF becomes "af", or "AF" in upper case.
    hex.push_back(digits[digest[i] >> 4]);
    hex.push_back(digits[digest[i] & 0x0F]);
  }
  return hex;
}

std::string Md5::Hex(std::string_view bytes, bool upperCase) {
  Md5 md5;
  md5.Update(bytes);
  return md5.FinishHex(upperCase);
}

std::string Md5::FileHex(const std::filesystem::path& path) {
  // Only a regular file has an end: a device (/dev/zero) or a pipe would be read for ever.
  std::error_code error;
  // The overload with an error code does not throw: a missing path passes both checks below and
  // fails at fopen, whose errno gives the reason.
  const std::filesystem::file_status status = std::filesystem::status(path, error);
  if (std::filesystem::is_directory(status)) {
    throw std::runtime_error("Access to the path '" + engine::Excerpt(path.native()) + "' is denied (a folder).");
  }
  if (std::filesystem::exists(status) && !std::filesystem::is_regular_file(status)) {
    throw std::runtime_error("Access to the path '" + engine::Excerpt(path.native()) +
                             "' is denied (not a regular file).");
  }
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "rb"), &std::fclose);
  if (!file) {
    throw std::runtime_error("Could not open file '" + engine::Excerpt(path.native()) + "': " + std::strerror(errno));
  }
  Md5 md5;
  std::vector<std::uint8_t> buffer(1 << 16);
  for (;;) {
    const std::size_t read = std::fread(buffer.data(), 1, buffer.size(), file.get());
    md5.Update(std::span<const std::uint8_t>(buffer.data(), read));
    // A short read means the end or a failure, and only ferror tells which. A file of exactly
    // 65536 bytes needs a second read, which returns 0 bytes and adds nothing.
    if (read < buffer.size()) {
      if (std::ferror(file.get())) {
        throw std::runtime_error("Could not read file '" + path.string() + "': " + std::strerror(errno));
      }
      break;
    }
  }
  return md5.FinishHex();
}

}  // namespace club
