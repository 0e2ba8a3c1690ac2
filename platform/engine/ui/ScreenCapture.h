#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "platform/engine/math/Color.h"
#include "platform/engine/Object.h"
#include "platform/engine/math/Vector.h"
#include "platform/engine/ui/Color.h"

namespace engine {
class Material;
}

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
  // The screen as a PNG file, written as OutputFile writes; false (and logged) on failure.
  static bool WritePng(const std::filesystem::path& path);
  // Makes Texture2D::ReadPixels read the rendered screen (done when the toolkit starts).
  static void InstallScreenSource();
  // Makes cameras with a target texture draw the canvases they show into it (done when the toolkit
  // starts).
  static void InstallViewDrawer();
  // Graphics whose material uses the shader of that name draw in grey (its luma); an empty name,
  // the default, draws none so. The app names its grey shader at start-up.
  static void SetGrayShader(std::string shaderName);

  // What a shader makes of one pixel of a graphic drawn with it: gets the pixel's point in the
  // local space of the graphic's canvas and the colour shaded so far (vertex colour, tint,
  // texture), and gives the colour to blend.
  using PixelShade = std::function<Color(Vector2 canvasPoint, Color shaded)>;
  // Makes the pixel shade of one graphic from the material it is drawn with (read once, before
  // its pixels). A device would run the shader; the app gives the software form of the shaders
  // it draws with whose look depends on the pixel's place.
  using PixelShader = std::function<PixelShade(const Material& material)>;
  // Adds or replaces the pixel shader of a shader name (an empty one removes it).
  static void SetPixelShader(std::string shaderName, PixelShader shader);
};

}  // namespace engine::UI
