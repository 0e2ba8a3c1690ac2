#include "platform/engine/assets/Graphics.h"

#include <map>

#include "platform/engine/assets/Material.h"
#include "platform/engine/assets/RenderTexture.h"
#include "platform/engine/assets/Shader.h"

namespace engine {

namespace {

std::map<std::string, Graphics::ShaderDraw, std::less<>>& ShaderDraws() {
  static std::map<std::string, Graphics::ShaderDraw, std::less<>> draws;
  return draws;
}

}  // namespace

bool Graphics::Blit(Texture* source, RenderTexture* target, Material* material) {
  if (!IsAlive(source) || !IsAlive(target) || !IsAlive(material)) return false;
  const Shader* shader = material->GetShader();
  if (!IsAlive(shader)) return false;
  const auto& draws = ShaderDraws();
  const auto it = draws.find(shader->GetName());
  if (it == draws.end()) return false;
  if (!target->Create()) return false;
  it->second(*source, *target, *material);
  target->MarkChanged();
  return true;
}

void Graphics::SetShaderDraw(std::string shaderName, ShaderDraw draw) {
  if (draw) {
    ShaderDraws()[std::move(shaderName)] = std::move(draw);
  } else {
    ShaderDraws().erase(shaderName);
  }
}

bool Graphics::HasShaderDraw(std::string_view shaderName) {
  return ShaderDraws().count(shaderName) != 0;
}

}  // namespace engine
