#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <span>
#include <vector>

namespace engine {

// A readable, seekable byte stream that bundles are read through. The system derives its own
// streams from these (the file stream that restores a bundle file's keyed first byte). Bundles read
// every byte of a stream at most once in order for the header, then seek to the entries they load.
class Stream {
 public:
  Stream() = default;
  Stream(const Stream&) = delete;
  Stream& operator=(const Stream&) = delete;
  virtual ~Stream();

  // Reads up to buffer.size() bytes at the current position and advances; 0 at the end or once
  // closed. I/O errors throw std::runtime_error.
  virtual std::size_t Read(std::span<std::uint8_t> buffer) = 0;
  // False for a position beyond the end or on a closed stream.
  virtual bool Seek(std::uint64_t position) = 0;
  virtual std::uint64_t GetPosition() const = 0;
  virtual std::uint64_t GetLength() const = 0;
  virtual void Close() = 0;
  virtual bool IsOpen() const = 0;

  // Reads exactly buffer.size() bytes; false when the stream ends first.
  bool ReadExactly(std::span<std::uint8_t> buffer);
};

// A read-only file.
class FileStream : public Stream {
 public:
  // Opens an existing regular file (see RegularFile); check IsOpen().
  explicit FileStream(const std::filesystem::path& path);
  ~FileStream() override;

  std::size_t Read(std::span<std::uint8_t> buffer) override;
  bool Seek(std::uint64_t position) override;
  std::uint64_t GetPosition() const override { return position_; }
  std::uint64_t GetLength() const override { return length_; }
  void Close() override;
  bool IsOpen() const override { return fd_ >= 0; }

 private:
  int fd_ = -1;
  std::uint64_t position_ = 0;
  std::uint64_t length_ = 0;
};

// A stream over bytes in memory (it owns them).
class MemoryStream : public Stream {
 public:
  explicit MemoryStream(std::vector<std::uint8_t> bytes);

  std::size_t Read(std::span<std::uint8_t> buffer) override;
  bool Seek(std::uint64_t position) override;
  std::uint64_t GetPosition() const override { return position_; }
  std::uint64_t GetLength() const override { return bytes_.size(); }
  void Close() override;
  bool IsOpen() const override { return open_; }

 private:
  std::vector<std::uint8_t> bytes_;
  std::size_t position_ = 0;
  bool open_ = true;
};

}  // namespace engine
