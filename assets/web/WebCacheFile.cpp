/*
 * Shared helpers of the web caches: file names, folder and file handling, and texture requests
 * with common limits. A caller sends a request, waits for it, takes the texture, asks OverBudget
 * if there was none, and only then disposes of the request. File errors are logged and reported as
 * false instead of thrown, so a cache that cannot write still shows its pictures.
 */
#include "assets/web/WebCacheFile.h"

#include <exception>
#include <system_error>

#include "core/crypto/Md5.h"
#include "platform/engine/AtomicFileWriter.h"
#include "platform/engine/Console.h"
#include "platform/engine/assets/DecodeBudget.h"
#include "platform/engine/assets/WebAssetRequests.h"
#include "platform/engine/web/WebRequest.h"

namespace club {

std::string WebCacheFile::UrlFileName(std::string_view url) { return Md5::Hex(url); }

std::string WebCacheFile::LoggedUrl(std::string_view url) {
  // Cuts at the first "?" or "#", so "a.png?x=1#top" is logged as "a.png". With neither,
  // find_first_of gives npos and the whole URL stays.
  return std::string(url.substr(0, url.find_first_of("?#")));
}

bool WebCacheFile::EnsureFolder(const std::filesystem::path& folder) {
  std::error_code error;
  // The error_code overloads do not throw on a file system error; a failed check counts as a
  // missing folder and creation is tried, parents included.
  if (std::filesystem::is_directory(folder, error)) return true;
  std::filesystem::create_directories(folder, error);
  if (error) {
    engine::Console::LogError("cannot create the cache folder " + folder.string() + ": " + error.message());
    return false;
  }
  return true;
}

bool WebCacheFile::Exists(const std::filesystem::path& file) {
  std::error_code error;
  // False also for a folder of that name and when the check itself fails, so the caller treats the
  // item as not cached.
  return std::filesystem::is_regular_file(file, error);
}

bool WebCacheFile::Save(const std::filesystem::path& file, std::span<const std::uint8_t> bytes,
                        std::string_view owner) {
  if (bytes.empty()) {
    engine::Console::LogError(std::string(owner) + " SaveFile : nothing to write to " + file.string());
    return false;
  }
  try {
    engine::AtomicFileWriter::Write(file, bytes);
    return true;
  } catch (const std::exception& error) {
    engine::Console::LogError(std::string(owner) + " SaveFile : " + error.what());
    return false;
  }
}

void WebCacheFile::Discard(const std::filesystem::path& file, std::string_view owner) {
  std::error_code error;
  // Removing a file that is already gone sets no error; the error text appears only when the file
  // is still there and cannot be deleted.
  std::filesystem::remove(file, error);
  engine::Console::LogWarning(std::string(owner) + " : the cached file " + file.filename().string() +
                              (error ? " does not decode and cannot be removed: " + error.message()
                                     : " does not decode; it is fetched again"));
}

namespace {

std::shared_ptr<engine::DecodeBudget>& SharedBudget() {
  // The heap object is never deleted, so the budget stays valid for requests that end during
  // program exit. Each handler also gets its own share of the pointer.
  static auto* budget = new std::shared_ptr<engine::DecodeBudget>(
      std::make_shared<engine::DecodeBudget>(WebCacheFile::kDecodeBudgetBytes));
  return *budget;
}

}  // namespace

engine::DecodeBudget& WebCacheFile::ImageDecodeBudget() {
  return *SharedBudget();
}

std::shared_ptr<engine::WebRequest> WebCacheFile::NewTextureRequest(const std::string& url) {
  std::shared_ptr<engine::WebRequest> request = engine::WebRequest::Get(url);
  auto handler = std::make_shared<engine::DownloadHandlerTexture>(true);
  handler->SetPixelLimit(kMaxImagePixels);
  handler->SetDecodeBudget(SharedBudget());
  request->SetDownloadHandler(std::move(handler));
  return request;
}

std::shared_ptr<engine::WebRequest> WebCacheFile::SendTextureRequest(const std::string& url) {
  std::shared_ptr<engine::WebRequest> request = NewTextureRequest(url);
  request->SendWebRequest();
  return request;
}

// The path is made absolute because in a relative one the first folder would be read as the host
// part of the URL.
std::shared_ptr<engine::WebRequest> WebCacheFile::SendFileTextureRequest(const std::filesystem::path& file) {
  // A file of an earlier run is held to the same limits as a download.
  std::shared_ptr<engine::WebRequest> request =
      NewTextureRequest("file://" + std::filesystem::absolute(file).string());
  // Must come before sending, since a new texture request accepts only HTTP and HTTPS.
  request->AllowFileUrl();
  request->SendWebRequest();
  return request;
}

engine::Texture2D* WebCacheFile::TakeTexture(const engine::WebRequest& request, std::string_view owner) {
  if (request.GetResult() == engine::WebResult::Success) {
    // A successful request can still carry no texture; it then falls through to the log line, with
    // "no texture" when the request has no error text.
    if (engine::Texture2D* texture = engine::DownloadHandlerTexture::GetContent(request)) return texture;
  }
  const std::string error = request.GetError().empty() ? "no texture" : request.GetError();
  engine::Console::Log(std::string(owner) + " : " + error + " " + LoggedUrl(request.GetUrl()));
  return nullptr;
}

bool WebCacheFile::OverBudget(const engine::WebRequest& request) {
  const auto* handler =
      dynamic_cast<const engine::DownloadHandlerTexture*>(request.GetDownloadHandler().get());
  // A request without a handler, or with one of another kind, makes the cast null and counts as
  // not over budget.
  return handler != nullptr && handler->IsOverBudget();
}

}  // namespace club
