#pragma once

#include <string>
#include <vector>

#include "platform/engine/math/Matrix4x4.h"
#include "platform/engine/Ref.h"
#include "platform/engine/assets/Geometry.h"
#include "platform/engine/assets/Material.h"
#include "platform/engine/assets/Mesh.h"
#include "platform/engine/assets/RenderTexture.h"

namespace engine {

// Where in a camera's drawing a command buffer runs.
enum class CameraEvent { BeforeForwardOpaque, AfterForwardOpaque, BeforeForwardAlpha, AfterForwardAlpha, AfterEverything };

// A named list of drawing commands that a camera runs at a point of its drawing. Here the commands
// are recorded only (nothing is drawn), so that their order and arguments can be checked.
class CommandBuffer {
 public:
  enum class Kind { SetRenderTarget, ClearRenderTarget, DrawMesh };
  struct Command {
    Kind kind = Kind::SetRenderTarget;
    Ref<RenderTexture> target;
    bool clearDepth = false;
    bool clearColor = false;
    Color backgroundColor;
    Ref<Mesh> mesh;
    Matrix4x4 matrix = Matrix4x4::Identity();
    Ref<Material> material;
    int subMeshIndex = 0;
    int shaderPass = 0;
  };

  std::string name;

  void SetRenderTarget(RenderTexture* target);
  void ClearRenderTarget(bool clearDepth, bool clearColor, Color backgroundColor);
  void DrawMesh(Mesh* mesh, const Matrix4x4& matrix, Material* material, int subMeshIndex = 0, int shaderPass = 0);
  // Empties the list; the buffer may be recorded again.
  void Clear() { commands_.clear(); }
  void Release() { Clear(); }

  const std::vector<Command>& GetCommands() const noexcept { return commands_; }

 private:
  std::vector<Command> commands_;
};

}  // namespace engine
