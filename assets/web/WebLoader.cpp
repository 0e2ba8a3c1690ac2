/*
 * Runs one download as a coroutine and keeps the finished request, from which the accessors decode
 * a view the first time it is asked for. A flag per view records the attempt, and DropBody clears
 * the flags together with the request. Running the loader again first discards the earlier
 * download.
 */
#include "assets/web/WebLoader.h"

#include "platform/engine/Console.h"
#include "platform/engine/assets/AssetStore.h"
#include "platform/engine/assets/AudioClip.h"
#include "platform/engine/assets/Texture2D.h"
#include "platform/engine/assets/WebAssetRequests.h"

namespace club {

WebLoader::WebLoader() {
  engine::Console::LogWarning("----new WebLoader");
}

engine::Task WebLoader::LoadRoutine() {
  // The coroutine receives a shared pointer to the loader, so the loader cannot be destroyed while
  // the download or the wait after it is running.
  return Run(std::static_pointer_cast<WebLoader>(shared_from_this()));
}

engine::Task WebLoader::Run(std::shared_ptr<WebLoader> self) {
  if (self->request_ != nullptr) {
    // Unload has to come before DropBody, which clears the bundle from views_ and would leave
    // nothing to unload.
    self->Unload(false);
    self->DropBody();
  }
  std::shared_ptr<engine::WebRequest> request = engine::WebRequest::Get(self->Path);
  request->SetTimeout(TimeoutSeconds);
  // The body may be a bundle: held to the bundle limit.
  request->SetBodyLimit(engine::DownloadHandlerAssetBundle::kMaxBundleBytes);
  // Stored before sending so that Progress and Request can see it at once. The local pointer keeps
  // the request alive if Reset clears the member during the wait.
  self->request_ = request;
  try {
    request->SendWebRequest();
  } catch (const std::exception& error) {
    engine::Console::LogError("WebLoader: " + self->Path + " could not be sent: " + error.what());
  }
  // A request that could not be sent is not awaited; it is not done either, so it ends with the
  // error set below.
  if (request->IsSent()) co_await request;
  std::string error = request->GetError();
  if (!request->IsDone()) error = "Request not sent";
  self->Finish(std::move(error));
  co_await engine::WaitForSeconds{1.0f};
  self->AutoRelease = true;
  self->TryRelease();
}

engine::AssetBundle* WebLoader::Bundle() {
  if (!BodyReady() || !request_->GetError().empty()) return nullptr;
  if (!bundleDecoded_) {
    // Set before decoding, so a body that is no bundle is tried once and later calls return the
    // stored null.
    bundleDecoded_ = true;
    views_.SetBundle(engine::AssetBundle::LoadFromMemory(request_->GetData()));
  }
  return views_.Bundle();
}

void WebLoader::Unload(bool unloadAllLoadedObjects) {
  views_.Unload(unloadAllLoadedObjects);
}

engine::Texture2D* WebLoader::Texture() {
  if (!BodyReady()) return nullptr;
  if (!textureDecoded_) {
    textureDecoded_ = true;
    auto texture = std::make_shared<engine::Texture2D>(2, 2);
    // If decoding fails, the local shared pointer frees the blank 2x2 texture and texture_ stays
    // null. On success the asset store takes ownership, which is why DropBody has to destroy the
    // texture explicitly.
    if (texture->LoadImage(request_->GetData()))
      texture_ = engine::AssetStore::Instance().Adopt(std::move(texture));
  }
  return texture_.Get();
}

engine::AudioClip* WebLoader::Audio() {
  if (!BodyReady()) return nullptr;
  if (!audioDecoded_) {
    audioDecoded_ = true;
    engine::AudioClip::Format format;
    if (engine::AudioClip::ReadWavFormat(request_->GetData(), format)) {
      audio_ = engine::AssetStore::Instance().Adopt(
          std::make_shared<engine::AudioClip>(Path, format, request_->GetData(), ".wav"));
    }
  }
  return audio_.Get();
}

std::string WebLoader::Text() {
  return BodyReady() ? request_->GetText() : std::string();
}

engine::Object* WebLoader::InstantiateMainAsset() {
  // Called for its side effect: it decodes the bundle into views_, which the next line reads.
  Bundle();
  return views_.InstantiateMainAsset();
}

std::vector<engine::Object*> WebLoader::GetAllAssets() {
  Bundle();
  return views_.GetAllAssets();
}

engine::Object* WebLoader::LoadAsset(std::string_view name) {
  return LoadAsset(name, nullptr);
}

engine::Object* WebLoader::LoadAsset(std::string_view name, const engine::TypeInfo* type) {
  return Bundle() != nullptr ? views_.LoadAsset(name, type) : nullptr;
}

void WebLoader::Reset() {
  BaseLoader::Reset();
  Unload(UnloadAllOnRelease);
  DropBody();
}

// Pointers obtained earlier from Texture or Audio must not be used after this. Clearing the flags
// lets the next download be decoded afresh.
void WebLoader::DropBody() {
  if (engine::Texture2D* texture = texture_.Get()) engine::Destroy(texture);
  if (engine::AudioClip* audio = audio_.Get()) engine::Destroy(audio);
  texture_.Reset();
  audio_.Reset();
  textureDecoded_ = audioDecoded_ = bundleDecoded_ = false;
  views_.SetBundle(nullptr);
  views_.Forget();
  if (request_ != nullptr) request_->Dispose();
  request_.reset();
}

}  // namespace club
