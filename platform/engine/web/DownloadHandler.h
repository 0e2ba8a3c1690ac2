#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

namespace engine {

// Receives the body of a web request, on the main thread, in the frame's completion phase. The
// asset layer derives its texture and bundle handlers from it: they take the bytes and decode in
// Complete. Returning false from ReceiveData or Complete fails the request with the result
// `WebResult::DataError` and the handler's GetError text.
//
// Every handler has a body limit, which the request enforces whatever the handler does: a declared
// length above it is refused as soon as the head of the answer is in, before a byte of the body is
// read, and a body that grows past it is cut there (both DataError). A request that needs more
// than the default names its own limit (WebRequest::SetBodyLimit, or a handler made with one).
class DownloadHandler {
 public:
  // Enough for every reply, text and small file the client fetches with the default handler;
  // bundles, videos and the like name their own.
  static constexpr std::uint64_t kDefaultBodyLimit = 16ull * 1024 * 1024;

  explicit DownloadHandler(std::uint64_t bodyLimit = kDefaultBodyLimit) : bodyLimit_(bodyLimit) {}
  virtual ~DownloadHandler();

  std::uint64_t GetBodyLimit() const noexcept { return bodyLimit_; }
  void SetBodyLimit(std::uint64_t bytes) noexcept { bodyLimit_ = bytes; }

  // The announced length of the body, when the response has one (before the first ReceiveData).
  // False refuses the body before any of it is taken, as a false ReceiveData does.
  virtual bool OnContentLength(std::uint64_t length);
  virtual bool ReceiveData(std::span<const std::uint8_t> bytes) = 0;
  // After the whole body of a successful (2xx) response.
  virtual bool Complete();
  // After a failed transfer (network error, HTTP error, abort, dispose): drop partial results.
  virtual void Abandon();

  // The bytes kept, when this kind keeps them (the buffer); empty otherwise.
  virtual const std::vector<std::uint8_t>& GetData() const;
  std::string GetText() const;
  virtual std::string GetError() const;

 private:
  std::uint64_t bodyLimit_;
};

// Keeps the body in memory (the default handler of every request).
class DownloadHandlerBuffer : public DownloadHandler {
 public:
  explicit DownloadHandlerBuffer(std::uint64_t bodyLimit = kDefaultBodyLimit) : DownloadHandler(bodyLimit) {}

  bool OnContentLength(std::uint64_t length) override;
  bool ReceiveData(std::span<const std::uint8_t> bytes) override;
  const std::vector<std::uint8_t>& GetData() const override { return data_; }

 private:
  std::vector<std::uint8_t> data_;
};

// Writes the body to a file as it arrives, so that nothing but a chunk is held in memory. The file
// is replaced only when the whole body of a successful response has arrived (temporary file in the
// same folder, fsync, rename); a failed request leaves an existing file untouched. The folder is
// created when missing.
class DownloadHandlerFile : public DownloadHandler {
 public:
  explicit DownloadHandlerFile(std::filesystem::path path, std::uint64_t bodyLimit = kDefaultBodyLimit);
  ~DownloadHandlerFile() override;

  // An empty body then fails the request ("nothing to write to <path>") instead of making an empty
  // file, for caches that would take an empty file for a cached item.
  void RefuseEmptyBody() noexcept { refuseEmpty_ = true; }

  bool ReceiveData(std::span<const std::uint8_t> bytes) override;
  bool Complete() override;
  void Abandon() override;
  std::string GetError() const override { return error_; }
  const std::filesystem::path& GetPath() const { return path_; }

 private:
  bool Open();
  void CloseAndRemoveTemp();

  std::filesystem::path path_;
  std::filesystem::path temp_;
  int fd_ = -1;
  bool refuseEmpty_ = false;
  std::uint64_t written_ = 0;
  std::string error_;
};

}  // namespace engine
