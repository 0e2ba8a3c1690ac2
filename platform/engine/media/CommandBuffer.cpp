/*
 * Records drawing commands by appending one entry per call, in call order; each entry starts from
 * the defaults and sets only the fields of its own kind, so whoever reads the list must look at
 * the kind first.
 */
#include "platform/engine/media/CommandBuffer.h"

namespace engine {

void CommandBuffer::SetRenderTarget(RenderTexture* target) {
  Command command;
  command.kind = Kind::SetRenderTarget;
  command.target = target;
  commands_.push_back(std::move(command));
}

void CommandBuffer::ClearRenderTarget(bool clearDepth, bool clearColor, Color backgroundColor) {
  Command command;
  command.kind = Kind::ClearRenderTarget;
  command.clearDepth = clearDepth;
  command.clearColor = clearColor;
  command.backgroundColor = backgroundColor;
  commands_.push_back(std::move(command));
}

void CommandBuffer::DrawMesh(Mesh* mesh, const Matrix4x4& matrix, Material* material, int subMeshIndex,
                             int shaderPass) {
  Command command;
  command.kind = Kind::DrawMesh;
  command.mesh = mesh;
  // Copied by value, so later changes to the caller's matrix do not reach the recorded command.
  command.matrix = matrix;
  command.material = material;
  command.subMeshIndex = subMeshIndex;
  command.shaderPass = shaderPass;
  commands_.push_back(std::move(command));
}

}  // namespace engine
