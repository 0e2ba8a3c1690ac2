#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "platform/engine/Object.h"
#include "platform/engine/ui/Color.h"

namespace engine::UI {

// The software rasteriser: draws every canvas of the current player (rectangles, sprites,
// textures, text from the glyph atlas; colours, canvas group alphas and selectable tints) over an
// opaque black screen of the screen's size. It also feeds the engine's read-screen call
// (Texture2D::ReadPixels).
class ScreenCapture {
 public:
  // Lays the canvases out first; rows from the bottom up. Canvases drawn by a camera component that
  // is disabled or inactive are left out.
  static std::vector<Color32> Render(int& width, int& height);
  // The canvases that the view (a camera) draws, not overlays, into an image of that size.
  static std::vector<Color32> RenderView(const Object& view, int width, int height);
  // The screen as a PNG file, written atomically; false (and logged) on failure.
  static bool WritePng(const std::filesystem::path& path);
  // Makes Texture2D::ReadPixels read the rendered screen (done when the toolkit starts).
  static void InstallScreenSource();
  // Makes cameras with a target texture draw the canvases they show into it (done when the toolkit
  // starts).
  static void InstallViewDrawer();
  // Graphics whose material uses the shader of that name draw in grey (its luma); an empty name,
  // the default, draws none so. The app names its grey shader at start-up.
  static void SetGrayShader(std::string shaderName);
};

}  // namespace engine::UI
