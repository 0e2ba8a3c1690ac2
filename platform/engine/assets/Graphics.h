#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace engine {

class Material;
class RenderTexture;
class Texture;

// Draws with materials into render textures. A device would run the shader; here each shader that
// the app draws with has a software draw, registered by the app and looked up by the shader's
// name. Main thread only.
class Graphics {
 public:
  // Paints `source` into `target` as the shader would, with the material's values. The target's
  // surface exists when it is called.
  using ShaderDraw = std::function<void(const Texture& source, RenderTexture& target, const Material& material)>;

  // Runs the draw of the material's shader over the target (creating the target's surface when it
  // has none). False, and nothing drawn, without a source, target, material or shader, or when the
  // shader has no software draw.
  static bool Blit(Texture* source, RenderTexture* target, Material* material);

  // Adds or replaces the software draw of a shader name (an empty draw removes it).
  static void SetShaderDraw(std::string shaderName, ShaderDraw draw);
  static bool HasShaderDraw(std::string_view shaderName);
};

}  // namespace engine
