/*
 * Runs the load of a single bundle file as a coroutine and reports the outcome through Finish,
 * with an empty text for success. The loaded bundle goes into views_, which answers the asset
 * queries and does the unloading.
 */
#include "assets/bundles/BundleLoader.h"

#include <memory>

#include "assets/bundles/BundleFileStream.h"
#include "assets/bundles/BundleNames.h"
#include "assets/loaders/ResourcePaths.h"
#include "core/app/AppConfig.h"
#include "platform/engine/Console.h"

namespace club {

namespace {

constexpr const char* kFailed = "BundleLoad Failed";

}  // namespace

BundleLoader::BundleLoader() {
  engine::Console::LogWarning("----new BundleLoader");
}

engine::Task BundleLoader::LoadRoutine() {
  // The coroutine takes a shared pointer to the loader, which keeps it alive across both waits.
  return Run(std::static_pointer_cast<BundleLoader>(shared_from_this()));
}

engine::Task BundleLoader::Run(std::shared_ptr<BundleLoader> self) {
  if (!BundleNames::IsSafeRelativePath(self->Path)) {
    engine::Console::LogError("BundleLoader: refused the path \"" + self->Path +
                              "\": it must stay inside the bundle folder");
    self->Finish(kFailed);
  } else {
    const std::string fullPath = ResourcePaths::PersistentBundleDir() + self->Path;
    std::shared_ptr<engine::AssetBundleCreateRequest> request;
    if (fullPath.find(".bundle") != std::string::npos && AppConfig::BundleEncrypted) {
      auto stream = std::make_shared<BundleFileStream>(fullPath);
      if (!stream->IsOpen() || stream->GetLength() == 0) {
        // The request stays null here, so the code below skips the wait and finishes with kFailed.
        engine::Console::LogError("BundleLoader: the bundle file \"" + fullPath + "\" is missing or empty");
      } else {
        request = engine::AssetBundle::LoadFromStreamAsync(std::move(stream));
      }
    } else {
      request = engine::AssetBundle::LoadFromFileAsync(fullPath);
    }
    if (request != nullptr) co_await request;
    engine::AssetBundle* bundle = request != nullptr ? request->GetAssetBundle() : nullptr;
    self->views_.SetBundle(bundle);
    self->Finish(bundle != nullptr ? std::string() : std::string(kFailed));
  }
  // Failed and refused loads wait here as well, so a caller has the same time to read their
  // outcome.
  co_await engine::WaitForSeconds{1.0f};
  self->AutoRelease = self->Path.find("shader") == std::string::npos;
  self->TryRelease();
}

void BundleLoader::Unload(bool unloadAllLoadedObjects) {
  views_.Unload(unloadAllLoadedObjects);
}

void BundleLoader::Reset() {
  BaseLoader::Reset();
  // UnloadAllOnRelease is read after the base class has reset its part.
  Unload(UnloadAllOnRelease);
}

}  // namespace club
