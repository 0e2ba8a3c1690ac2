#include "platform/engine/assets/Graphics.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <span>
#include <vector>

#include "platform/engine/assets/Material.h"
#include "platform/engine/assets/RenderTexture.h"
#include "platform/engine/assets/Shader.h"
#include "platform/engine/assets/Texture2D.h"

namespace engine {

namespace {

// The texels of a texture of either kind, rows from the bottom up; empty when it has none of the
// size it claims.
std::span<const Color32> TexelsOf(const Texture& texture) {
  std::span<const Color32> texels;
  if (const auto* texture2D = dynamic_cast<const Texture2D*>(&texture)) texels = texture2D->GetTexels();
  if (const auto* render = dynamic_cast<const RenderTexture*>(&texture)) texels = render->GetTexels();
  const auto expected = static_cast<std::size_t>(texture.GetWidth()) * static_cast<std::size_t>(texture.GetHeight());
  if (expected == 0 || texels.size() != expected) return {};
  return texels;
}

// The first and one-past-last texel whose centre lies in [from, to) of a side of `size` texels.
std::pair<int, int> CoveredTexels(float from, float to, int size) {
  const float limit = static_cast<float>(size) + 1.0f;
  const float first = std::ceil(std::clamp(from, -1.0f, limit) - 0.5f);
  const float last = std::ceil(std::clamp(to, -1.0f, limit) - 0.5f);
  return {std::max(0, static_cast<int>(first)), std::min(size, static_cast<int>(last))};
}

// Nearest-texel copy of the whole source into the "_DrawRect" rectangle of the target.
void DrawIconRender(const Texture& source, RenderTexture& target, const Material& material) {
  const Vector4 rect = material.GetVector("_DrawRect");
  if (!std::isfinite(rect.x) || !std::isfinite(rect.y) || !std::isfinite(rect.z) || !std::isfinite(rect.w)) return;
  const int width = target.GetWidth();
  const int height = target.GetHeight();
  // Held to a range whose extent stays finite (a far edge only stretches the picture).
  const auto texels = [](float coordinate, int side) {
    const float limit = static_cast<float>(Texture2D::kMaxSide);
    return std::clamp(coordinate * static_cast<float>(side), -limit, limit);
  };
  const float x0 = texels(rect.x, width);
  const float x1 = texels(rect.z, width);
  const float y0 = texels(rect.y, height);
  const float y1 = texels(rect.w, height);
  if (!(x1 > x0) || !(y1 > y0)) return;
  std::span<const Color32> from = TexelsOf(source);
  if (from.empty()) return;
  // A texture drawn into itself reads its content from before the draw.
  std::vector<Color32> own;
  if (&source == &target) {
    own.assign(from.begin(), from.end());
    from = own;
  }
  const int sourceWidth = source.GetWidth();
  const int sourceHeight = source.GetHeight();
  const auto [firstX, endX] = CoveredTexels(x0, x1, width);
  const auto [firstY, endY] = CoveredTexels(y0, y1, height);
  std::span<Color32> to = target.GetTexels();
  for (int y = firstY; y < endY; ++y) {
    const float v = (static_cast<float>(y) + 0.5f - y0) / (y1 - y0);
    const int sy = std::clamp(static_cast<int>(std::clamp(v, 0.0f, 1.0f) * static_cast<float>(sourceHeight)), 0,
                              sourceHeight - 1);
    for (int x = firstX; x < endX; ++x) {
      const float u = (static_cast<float>(x) + 0.5f - x0) / (x1 - x0);
      const int sx = std::clamp(static_cast<int>(std::clamp(u, 0.0f, 1.0f) * static_cast<float>(sourceWidth)), 0,
                                sourceWidth - 1);
      to[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)] =
          from[static_cast<std::size_t>(sy) * static_cast<std::size_t>(sourceWidth) + static_cast<std::size_t>(sx)];
    }
  }
}

std::map<std::string, Graphics::ShaderDraw, std::less<>>& ShaderDraws() {
  static std::map<std::string, Graphics::ShaderDraw, std::less<>> draws = {
      {Graphics::IconRenderShader, &DrawIconRender}};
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
