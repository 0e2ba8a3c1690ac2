#pragma once

#include <array>
#include <filesystem>
#include <string>

#include "platform/engine/Instantiate.h"
#include "platform/engine/MonoBehaviour.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Task.h"
#include "platform/engine/Transform.h"

namespace club {

// A debug overlay with three buttons that write the screen as PNG files in three ways: the
// engine's capture, a read of the screen at the end of the frame, and a second camera rendered
// into a texture.
class ScreenshotTest : public engine::MonoBehaviour {
 public:
  // The second camera's transform.
  engine::Ref<engine::Transform> CameraTrans;
  // The targets of the three methods, set when the component starts: the data folder followed by
  // "\ScreenShot\ScreenShot1.png" and so on (the backslashes are folder separators).
  std::array<std::string, 3> screenshotPaths;

  // The screen into the file, like the first method.
  void Capture(const std::string& path);
  // The file a path of this component names (backslashes become folder separators).
  static std::filesystem::path ToFilePath(const std::string& path);

  std::shared_ptr<engine::Component> Clone() const override { return CloneOf(*this); }
  void RemapReferences(const engine::CloneMap& map) override { CameraTrans = map.Remap(CameraTrans); }

 protected:
  void Start() override;
  void OnGUI() override;

 private:
  engine::Task ReadScreenAtEndOfFrame(std::string path);
  engine::Task RenderCameraAtEndOfFrame(std::string path);
};

}  // namespace club
