/*
 * Turns a clip name into an asset path, loads it asynchronously and hands the result to the
 * caller's callback. Failures take the same way as successes, with a null clip, so a caller waits
 * for one signal only. The name and the caller's arguments travel with the request and come back
 * unchanged.
 */
#include "assets/video/VideoLoader.h"

#include <exception>

#include "assets/loaders/AssetLoader.h"
#include "assets/loaders/GuardedCall.h"
#include "assets/loaders/ResourcesSetting.h"
#include "platform/engine/Console.h"
#include "platform/engine/assets/VideoClip.h"

namespace club {

namespace {

// Calls go through here so that an empty callback is skipped; calling an empty std::function would
// throw.
void Deliver(const VideoLoader::VideoLoadedCallback& callback, const std::string& name,
             engine::VideoClip* clip, const std::vector<std::any>& args) {
  if (!callback) return;
  GuardedCall(
      engine::LogType::Warning, [&] { return "VideoLoader: the callback of " + name + " failed"; },
      [&] { callback(name, clip, args); });
}

}  // namespace

std::string VideoLoader::ClipPath(const std::string& name) {
  std::string path = ResourcesSetting::VedioFolder + "/" + name;
  // Without a loader the path simply has no suffix.
  AssetLoader* loader = AssetLoader::HasInstance() ? AssetLoader::Instance() : nullptr;
  if (loader != nullptr && loader->isEditorMode) path += ResourcesSetting::VedioClipSuffix;
  return path;
}

void VideoLoader::LoadVideoClip(const std::string& name, VideoLoadedCallback callback,
                                std::vector<std::any> args) {
  AssetLoader* loader = AssetLoader::Instance();
  if (loader == nullptr) {
    engine::Console::LogWarning("load video clip failed." + name);
    // Here the callback runs before LoadVideoClip returns, so callers must not count on a later
    // call.
    Deliver(callback, name, nullptr, args);
    return;
  }
  loader->LoadAsync<engine::VideoClip>(ClipPath(name), GetGameObject(),
                                       AssetLoadCallback([name, callback, args](AssetLoadRequest* done) {
                                         auto* clip = dynamic_cast<engine::VideoClip*>(done->Asset());
                                         // The cast gives null for a missing asset and for one of
                                         // another type alike.
                                         if (clip == nullptr) {
                                           engine::Console::LogWarning("load video clip failed." + name);
                                           Deliver(callback, name, nullptr, args);
                                           return;
                                         }
                                         // Renamed before delivery, so the callback already sees
                                         // the requested name on the clip.
                                         clip->SetName(name);
                                         Deliver(callback, name, clip, args);
                                         engine::Console::LogWarning("video asset is not managed yet!");
                                       }),
                                       -65);
}

}  // namespace club
