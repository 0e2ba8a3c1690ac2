#pragma once

#include <filesystem>
#include <vector>

#include "platform/engine/ui/Color.h"

namespace engine::UI {

// The software rasteriser: draws every canvas of the current player (rectangles, sprites,
// textures, text from the glyph atlas; colours, canvas group alphas and selectable tints) over an
// opaque black screen of the screen's size. It also feeds the engine's read-screen call
// (Texture2D::ReadPixels).
class ScreenCapture {
 public:
  // Lays the canvases out first; rows from the bottom up.
  static std::vector<Color32> Render(int& width, int& height);
  // The screen as a PNG file, written atomically; false (and logged) on failure.
  static bool WritePng(const std::filesystem::path& path);
  // Makes Texture2D::ReadPixels read the rendered screen (done when the toolkit starts).
  static void InstallScreenSource();
};

}  // namespace engine::UI
