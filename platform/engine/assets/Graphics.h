#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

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
  // A full-screen copy: the source's texels scaled to the target's size, sampled by the source's
  // filter mode (point: nearest texel; bilinear and trilinear: the four nearest, weighted). The
  // source is a 2D texture or a created render texture; source and target may be the same. False,
  // and nothing drawn, without a source or target.
  static bool Blit(Texture* source, RenderTexture* target);
  // One pass of the material's shader: recorded (GetRecordedPasses), but no shader runs; the
  // target gets the plain copy above in its place. False, and nothing recorded, without a source,
  // target or material.
  static bool Blit(Texture* source, RenderTexture* target, Material* material, int pass);

  // A material pass as Blit recorded it.
  struct RecordedPass {
    int sourceId = 0;  // instance ids
    int targetId = 0;
    int targetWidth = 0;
    int targetHeight = 0;
    int materialId = 0;
    int pass = 0;
  };
  // The latest kRecordedPasses material passes, oldest first.
  static constexpr std::size_t kRecordedPasses = 256;
  static std::vector<RecordedPass> GetRecordedPasses();
  static void ClearRecordedPasses();

  // Adds or replaces the software draw of a shader name (an empty draw removes it).
  static void SetShaderDraw(std::string shaderName, ShaderDraw draw);
  static bool HasShaderDraw(std::string_view shaderName);
};

}  // namespace engine
