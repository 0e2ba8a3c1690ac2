/*
 * Finds packaged files under a configured folder, and copies or AES-deciphers one file into
 * another. Copy and Decipher share Stream, which owns the opening, the read loop, the temporary
 * file and the final commit; each hands it one function that turns a chunk into output and one
 * that adds what is left at the end. Failures of the system calls and of the cipher leave as
 * JavaException, with a Java exception name at the head of the text.
 */
#include "platform/java/PackagedFiles.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>
#include <vector>

#include <openssl/evp.h>

#include "platform/engine/AtomicFileWriter.h"
#include "platform/engine/LaunchSettings.h"
#include "platform/engine/RegularFile.h"
#include "platform/java/JavaValue.h"

namespace java {
namespace {

// Owns a descriptor. Copies are forbidden because two owners would close the same number twice;
// Close sets -1 so that the destructor does nothing after an early close.
class Fd {
 public:
  explicit Fd(int fd) : fd_(fd) {}
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  ~Fd() { Close(); }
  int Get() const { return fd_; }
  void Close() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
  }

 private:
  int fd_;
};

// Reads errno, so it has to be called straight after the failed system call.
[[noreturn]] void IoFailure(const std::string& what, const std::filesystem::path& path) {
  throw JavaException("java.io.IOException: " + what + " " + path.string() + ": " + std::strerror(errno));
}

// Only a regular file, read up to the size it had when opened: a FIFO, a device or a file that
// keeps growing cannot stall the copy or fill the disk.
engine::RegularFile::Descriptor OpenSource(const std::filesystem::path& source) {
  std::string why;
  engine::RegularFile::Descriptor file = engine::RegularFile::Open(source, &why);
  if (!file) throw JavaException("java.io.FileNotFoundException: " + source.string() + " (it " + why + ")");
  return file;
}

// write may take only part of the data: if it takes 600 of 1000 bytes, the loop goes on with the
// last 400.
void WriteAll(int fd, const std::uint8_t* data, std::size_t size, const std::filesystem::path& path) {
  while (size > 0) {
    ssize_t n = ::write(fd, data, size);
    if (n < 0) {
      if (errno == EINTR) continue;
      IoFailure("cannot write", path);
    }
    data += n;
    size -= static_cast<std::size_t>(n);
  }
}

ssize_t ReadSome(int fd, std::uint8_t* buffer, std::size_t size, const std::filesystem::path& path) {
  for (;;) {
    ssize_t n = ::read(fd, buffer, size);
    if (n >= 0) return n;
    if (errno != EINTR) IoFailure("cannot read", path);
  }
}

// Streams `transform` from the source into a temporary file next to the destination, then
// renames it into place; on any failure the temporary file goes and the destination stays.
template <class Transform, class Finish>
void Stream(const std::filesystem::path& source, const std::filesystem::path& destination,
            Transform&& transform, Finish&& finish) {
  // Opened before anything is made, so a missing source leaves no new folder and no temporary
  // file.
  const engine::RegularFile::Descriptor in = OpenSource(source);
  std::uint64_t left = in.Size();
  std::error_code ignored;
  if (!destination.parent_path().empty())
    std::filesystem::create_directories(destination.parent_path(), ignored);
  std::filesystem::path temp;
  try {
    temp = engine::AtomicFileWriter::MakeTempPath(destination);
  } catch (const std::exception& error) {
    throw JavaException(std::string("java.io.IOException: ") + error.what());
  }
  try {
    // No O_CREAT: the open counts on MakeTempPath having made the file already.
    Fd out(::open(temp.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC));
    if (out.Get() < 0) IoFailure("cannot open", temp);
    std::vector<std::uint8_t> buffer(1 << 20);
    std::vector<std::uint8_t> output;
    for (;;) {
      if (left == 0) break;
      ssize_t n = ReadSome(in.Get(), buffer.data(),
                           static_cast<std::size_t>(std::min<std::uint64_t>(buffer.size(), left)), source);
      if (n == 0) break;
      left -= static_cast<std::uint64_t>(n);
      output.clear();
      transform(std::span<const std::uint8_t>(buffer.data(), static_cast<std::size_t>(n)), output);
      WriteAll(out.Get(), output.data(), output.size(), temp);
    }
    output.clear();
    // Runs before Commit, so that Decipher can still refuse the length or the padding while the
    // old destination is in place.
    finish(output);
    WriteAll(out.Get(), output.data(), output.size(), temp);
    out.Close();
    engine::AtomicFileWriter::Commit(temp, destination);
  } catch (const JavaException&) {
    ::unlink(temp.c_str());
    // Passed on as it is, so a padding failure keeps its Java name. This handler must come before
    // the next one, which would catch it too and call it an IOException.
    throw;
  } catch (const std::exception& error) {
    ::unlink(temp.c_str());
    throw JavaException(std::string("java.io.IOException: ") + error.what());
  }
}

const EVP_CIPHER* CipherFor(std::size_t keySize) {
  switch (keySize) {
    case 16:
      return EVP_aes_128_cbc();
    case 24:
      return EVP_aes_192_cbc();
    case 32:
      return EVP_aes_256_cbc();
    default:
      return nullptr;
  }
}

}  // namespace

std::filesystem::path PackagedFiles::GetFolder() {
  return engine::LaunchSettings::Get<std::string>("PackagedFilesDir", "");
}

std::optional<std::filesystem::path> PackagedFiles::Resolve(const std::string& name) {
  const std::filesystem::path folder = GetFolder();
  // With an empty folder the result would be relative to the working directory. A name with a NUL
  // is refused because system calls would end the path there.
  if (folder.empty() || name.empty() || name.find('\0') != std::string::npos) return std::nullopt;
  const std::filesystem::path relative(name);
  // An absolute right-hand side makes operator/ drop the folder.
  if (relative.is_absolute() || relative.has_root_name()) return std::nullopt;
  // Compares whole components: "a..b" passes, "a/../b" does not, even though it would stay inside.
  for (const auto& part : relative) {
    if (part == "..") return std::nullopt;
  }
  return folder / relative;
}

bool PackagedFiles::Exists(const std::string& name) {
  auto path = Resolve(name);
  std::error_code error;
  return path && std::filesystem::is_regular_file(*path, error);
}

void FileTransfer::Copy(const std::filesystem::path& source, const std::filesystem::path& destination) {
  Stream(
      source, destination,
      [](std::span<const std::uint8_t> in, std::vector<std::uint8_t>& out) {
        out.assign(in.begin(), in.end());
      },
      [](std::vector<std::uint8_t>&) {});
}

void FileTransfer::Decipher(const std::filesystem::path& source, const std::filesystem::path& destination,
                            const std::vector<std::uint8_t>& key, const std::vector<std::uint8_t>& iv) {
  // Key, IV and cipher context are checked before Stream, so a bad one touches no file.
  const EVP_CIPHER* cipher = CipherFor(key.size());
  if (cipher == nullptr) {
    throw JavaException("java.security.InvalidKeyException: AES key of " + std::to_string(key.size()) +
                        " bytes");
  }
  if (iv.size() != 16) {
    throw JavaException("java.security.InvalidAlgorithmParameterException: IV of " +
                        std::to_string(iv.size()) + " bytes, not 16");
  }
  std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)> context(EVP_CIPHER_CTX_new(),
                                                                          &EVP_CIPHER_CTX_free);
  if (!context || EVP_DecryptInit_ex(context.get(), cipher, nullptr, key.data(), iv.data()) != 1) {
    throw JavaException("java.security.GeneralSecurityException: cipher set-up failed");
  }
  std::uint64_t total = 0;
  Stream(
      source, destination,
      [&](std::span<const std::uint8_t> in, std::vector<std::uint8_t>& out) {
        total += in.size();
        // OpenSSL may write up to one block more than it is given, because it holds back the last
        // whole block in case that is the padding. A first chunk of 1048576 bytes gives 1048560,
        // and the held 16 come with the next call.
        out.resize(in.size() + 16);
        int written = 0;
        if (EVP_DecryptUpdate(context.get(), out.data(), &written, in.data(), static_cast<int>(in.size())) !=
            1) {
          throw JavaException("javax.crypto.IllegalBlockSizeException: decipher failed");
        }
        out.resize(static_cast<std::size_t>(written));
      },
      [&](std::vector<std::uint8_t>& out) {
        // Padded data is at least one block long, so an empty file is refused as well. 1000 bytes
        // leave 1000 % 16 = 8 and fail; 1008 pass. Testing before the final call keeps a wrong
        // length apart from bad padding.
        if (total == 0 || total % 16 != 0) {
          throw JavaException("javax.crypto.IllegalBlockSizeException: " + std::to_string(total) +
                              " bytes are not whole AES blocks");
        }
        out.resize(16);
        int written = 0;
        // Gives the last block without its padding, 0 to 15 bytes: five padding bytes leave 11.
        if (EVP_DecryptFinal_ex(context.get(), out.data(), &written) != 1) {
          throw JavaException("javax.crypto.BadPaddingException: bad padding (wrong key or damaged file)");
        }
        out.resize(static_cast<std::size_t>(written));
      });
}

}  // namespace java
