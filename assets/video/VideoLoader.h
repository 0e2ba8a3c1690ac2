#pragma once

#include <any>
#include <functional>
#include <string>
#include <vector>

#include "core/app/MonoBehaviourSingle.h"

namespace engine {
class VideoClip;
}

namespace club {

// Loads video clips by name through the asset loader (single instance).
class VideoLoader : public TessorEngine::Utility::MonoBehaviourSingle<VideoLoader> {
 public:
  // The clip is null when the load failed.
  using VideoLoadedCallback = std::function<void(const std::string& vedioName, engine::VideoClip* gObj,
                                                 const std::vector<std::any>& args)>;

  // "Assets/Arts/vedio/<name>", with ".mp4" in editor mode; the callback comes with the named clip,
  // or with none after a failed load.
  void LoadVideoClip(const std::string& name, VideoLoadedCallback callback, std::vector<std::any> args);
  static std::string ClipPath(const std::string& name);
};

}  // namespace club
