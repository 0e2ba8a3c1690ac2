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
class DownloadHandler {
 public:
  virtual ~DownloadHandler();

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
};

// Keeps the body in memory (the default handler of every request).
class DownloadHandlerBuffer : public DownloadHandler {
 public:
  bool OnContentLength(std::uint64_t length) override;
  bool ReceiveData(std::span<const std::uint8_t> bytes) override;
  const std::vector<std::uint8_t>& GetData() const override { return data_; }

 private:
  std::vector<std::uint8_t> data_;
};

// Writes the body to a file. The file is replaced only when the whole body of a successful response
// has arrived (temporary file in the same folder, fsync, rename); a failed request leaves an
// existing file untouched. The folder is created when missing.
class DownloadHandlerFile : public DownloadHandler {
 public:
  explicit DownloadHandlerFile(std::filesystem::path path);
  ~DownloadHandlerFile() override;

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
  std::string error_;
};

}  // namespace engine
