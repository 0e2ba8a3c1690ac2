/*
 * Draws three debug buttons and writes a PNG file for the one pressed. Start fills the three
 * paths, and ToFilePath turns them into usable file paths just before writing. The first method
 * hands the work to the engine's capture; the other two run as coroutines that wait for the end of
 * the frame and then share WriteReadPixels, which reads a fixed 1024 by 768 area.
 */
#include "core/scene/ScreenshotTest.h"

#include <algorithm>
#include <system_error>
#include <vector>

#include "core/log/LogHelper.h"
#include "platform/engine/Application.h"
#include "platform/engine/AtomicFileWriter.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Gui.h"
#include "platform/engine/assets/RenderTexture.h"
#include "platform/engine/assets/Texture2D.h"
#include "platform/engine/media/Camera.h"
#include "platform/engine/ui/ScreenCapture.h"

namespace club {

namespace {

constexpr int kWidth = 1024;
constexpr int kHeight = 768;
constexpr float kButtonHeight = 30;

bool MakeFolderFor(const std::filesystem::path& file) {
  std::error_code error;
  std::filesystem::create_directories(file.parent_path(), error);
  if (error) LogHelper::Error("ScreenshotTest: cannot make " + file.parent_path().string() + ": " + error.message());
  // Judged by the error code, because create_directories also returns false when the folder
  // already exists.
  return !error;
}

// The rectangle (0, 0, 1024, 768) of what ReadPixels reads (the active render target or the
// screen), as a PNG file.
void WriteReadPixels(const std::filesystem::path& file) {
  engine::Texture2D image(kWidth, kHeight, engine::TextureFormat::RGB24);
  image.ReadPixels(engine::Rect(0, 0, kWidth, kHeight), 0, 0);
  image.Apply();
  const std::vector<std::uint8_t> png = image.EncodeToPNG();
  // An empty buffer means the encoding gave nothing, so no folder or file is made.
  if (png.empty() || !MakeFolderFor(file)) return;
  try {
    engine::AtomicFileWriter::Write(file, std::span<const std::uint8_t>(png));
  } catch (const std::exception& failure) {
    LogHelper::Error("ScreenshotTest: cannot write " + file.string() + ": " + failure.what());
  }
}

}  // namespace

std::filesystem::path ScreenshotTest::ToFilePath(const std::string& path) {
  std::string file = path;
  // Outside Windows a backslash is an ordinary file name character, so without this the folders
  // would become part of one long name.
  std::replace(file.begin(), file.end(), '\\', '/');
  return std::filesystem::path(file).lexically_normal();
}

void ScreenshotTest::Start() {
  const std::string data = engine::Application::GetDataPath().string();
  for (std::size_t i = 0; i < screenshotPaths.size(); ++i) {
    // File numbers start at 1 while the array starts at 0, so screenshotPaths[0] names
    // ScreenShot1.png.
    screenshotPaths[i] = data + "\\ScreenShot\\ScreenShot" + std::to_string(i + 1) + ".png";
  }
}

void ScreenshotTest::Capture(const std::string& path) {
  const std::filesystem::path file = ToFilePath(path);
  if (MakeFolderFor(file)) engine::UI::ScreenCapture::WritePng(file);
}

void ScreenshotTest::OnGUI() {
  if (engine::Gui::Button(engine::Rect(0, 0, 200, kButtonHeight), "screenshot method 1")) {
    Capture(screenshotPaths[0]);
  }
  // The buttons are stacked at y 0, 30 and 60.
  if (engine::Gui::Button(engine::Rect(0, kButtonHeight, 200, kButtonHeight), "screenshot method 2")) {
    StartCoroutine(ReadScreenAtEndOfFrame(screenshotPaths[1]));
  }
  if (engine::Gui::Button(engine::Rect(0, 2 * kButtonHeight, 200, kButtonHeight), "screenshot method 3")) {
    engine::Camera* camera = CameraTrans ? CameraTrans->GetComponent<engine::Camera>() : nullptr;
    if (camera == nullptr) {
      LogHelper::Error("ScreenshotTest: CameraTrans has no camera");
      return;
    }
    camera->SetEnabled(true);
    // The main camera is switched off unless it is the chosen one, and this method does not switch
    // it back on.
    if (engine::Camera* main = engine::Camera::GetMain(); main != nullptr && main != camera) main->SetEnabled(false);
    StartCoroutine(RenderCameraAtEndOfFrame(screenshotPaths[2]));
  }
}

// The path is taken by value because the coroutine goes on after the caller's expression has
// ended, when a reference might no longer be valid.
engine::Task ScreenshotTest::ReadScreenAtEndOfFrame(std::string path) {
  co_await engine::WaitForEndOfFrame{};
  WriteReadPixels(ToFilePath(path));
}

engine::Task ScreenshotTest::RenderCameraAtEndOfFrame(std::string path) {
  co_await engine::WaitForEndOfFrame{};
  // Looked up again, since the transform or its camera may have gone during the wait.
  engine::Camera* camera = CameraTrans ? CameraTrans->GetComponent<engine::Camera>() : nullptr;
  if (camera == nullptr) co_return;
  engine::RenderTexture* target = engine::RenderTexture::New(kWidth, kHeight, 0);
  camera->SetTargetTexture(target);
  camera->Render();
  // ReadPixels reads the active target, so the texture must be made active before the read;
  // otherwise the screen would be read.
  engine::RenderTexture::SetActive(target);
  WriteReadPixels(ToFilePath(path));
  // The camera and the active target let go of the texture before it is destroyed.
  camera->SetTargetTexture(nullptr);
  engine::RenderTexture::SetActive(nullptr);
  engine::Destroy(target);
}

}  // namespace club
