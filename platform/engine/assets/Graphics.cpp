/*
 * Copies and draws textures into render textures on the CPU. The three-argument Blit runs the
 * software draw registered under the shader's name. The other two end in a plain copy, and the one
 * with a pass number first logs that pass. Draws and log live in function-local statics shared by
 * the whole process without a lock. Each Blit checks its inputs before it creates the target's
 * surface, writes the texels and then calls MarkChanged, which the failure paths never reach.
 */
#include "platform/engine/assets/Graphics.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <map>
#include <span>
#include <vector>

#include "platform/engine/assets/Material.h"
#include "platform/engine/assets/RenderTexture.h"
#include "platform/engine/assets/Shader.h"
#include "platform/engine/assets/Texture2D.h"

namespace engine {

namespace {

std::map<std::string, Graphics::ShaderDraw, std::less<>>& ShaderDraws() {
  static std::map<std::string, Graphics::ShaderDraw, std::less<>> draws;
  return draws;
}

// Entries hold instance ids and sizes, not pointers, so the log neither keeps a texture alive nor
// dangles after one is gone.
std::deque<Graphics::RecordedPass>& RecordedPasses() {
  static std::deque<Graphics::RecordedPass> passes;
  return passes;
}

// Any other kind of texture gives an empty span, which the plain Blit turns into a false result
// through its size check.
std::span<const Color32> TexelsOf(const Texture& texture) {
  if (const auto* render = dynamic_cast<const RenderTexture*>(&texture)) return render->GetTexels();
  if (const auto* picture = dynamic_cast<const Texture2D*>(&texture)) return picture->GetTexels();
  return {};
}

// Blends per channel and rounds to the nearest step: 10 and 13 at t = 0.5 give 11.5, stored as 12.
// With t within 0 .. 1 the result stays between the two inputs, so the cast to a byte cannot
// overflow.
Color32 Mix(Color32 a, Color32 b, float t) {
  const auto channel = [t](std::uint8_t x, std::uint8_t y) {
    const float from = static_cast<float>(x);
    return static_cast<std::uint8_t>(std::lround(from + (static_cast<float>(y) - from) * t));
  };
  return {channel(a.r, b.r), channel(a.g, b.g), channel(a.b, b.b), channel(a.a, b.a)};
}

// The source sampled at the centre of every target texel.
std::vector<Color32> Resample(std::span<const Color32> texels, int sw, int sh, bool bilinear, int tw, int th) {
  std::vector<Color32> out(static_cast<std::size_t>(tw) * static_cast<std::size_t>(th));
  // Clamping repeats the border texels, because the bilinear path asks for column -1 or sw at the
  // edges.
  const auto at = [&](int x, int y) {
    return texels[static_cast<std::size_t>(std::clamp(y, 0, sh - 1)) * static_cast<std::size_t>(sw) +
                  static_cast<std::size_t>(std::clamp(x, 0, sw - 1))];
  };
  for (int y = 0; y < th; ++y) {
    const float sy = (static_cast<float>(y) + 0.5f) * static_cast<float>(sh) / static_cast<float>(th);
    for (int x = 0; x < tw; ++x) {
      const float sx = (static_cast<float>(x) + 0.5f) * static_cast<float>(sw) / static_cast<float>(tw);
      Color32& texel = out[static_cast<std::size_t>(y) * static_cast<std::size_t>(tw) + static_cast<std::size_t>(x)];
      // Truncation picks the texel that contains the sample point: from 4 texels to 2, x = 0 gives
      // sx = 1 and x = 1 gives sx = 3.
      if (!bilinear) {
        texel = at(static_cast<int>(sx), static_cast<int>(sy));
        continue;
      }
      // Texel centres lie at half positions, so the shift makes whole numbers mean centres. From 2
      // texels to 4, x = 1 gives sx = 0.75 and fx = 0.25: three quarters of texel 0 and one
      // quarter of texel 1.
      const float fx = sx - 0.5f;
      const float fy = sy - 0.5f;
      // Floor, not a plain cast: at x = 0 in that case fx is -0.25, and a cast would give 0 and a
      // negative weight instead of -1 and 0.75.
      const int x0 = static_cast<int>(std::floor(fx));
      const int y0 = static_cast<int>(std::floor(fy));
      const float tx = fx - static_cast<float>(x0);
      const float ty = fy - static_cast<float>(y0);
      texel = Mix(Mix(at(x0, y0), at(x0 + 1, y0), tx), Mix(at(x0, y0 + 1), at(x0 + 1, y0 + 1), tx), ty);
    }
  }
  return out;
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

bool Graphics::Blit(Texture* source, RenderTexture* target) {
  if (!IsAlive(source) || !IsAlive(target)) return false;
  const std::span<const Color32> texels = TexelsOf(*source);
  const int sw = source->GetWidth();
  const int sh = source->GetHeight();
  // Resample and the copy index the span by width and height, so a source with fewer texels than
  // that is turned away here.
  if (sw <= 0 || sh <= 0 || texels.size() < static_cast<std::size_t>(sw) * static_cast<std::size_t>(sh)) return false;
  if (!target->Create()) return false;
  const std::span<Color32> out = target->GetTexels();
  if (target->GetWidth() == sw && target->GetHeight() == sh) {
    // Texel centres meet texel centres: every filter reads the texel itself.
    if (texels.data() != out.data()) std::copy_n(texels.begin(), std::min(texels.size(), out.size()), out.begin());
    target->MarkChanged();
    return true;
  }
  // Sampled into a buffer of its own first: the source may be the target.
  const std::vector<Color32> copy = Resample(texels, sw, sh, source->GetFilterMode() != FilterMode::Point,
                                             target->GetWidth(), target->GetHeight());
  std::copy_n(copy.begin(), std::min(copy.size(), out.size()), out.begin());
  target->MarkChanged();
  return true;
}

bool Graphics::Blit(Texture* source, RenderTexture* target, Material* material, int pass) {
  if (!IsAlive(source) || !IsAlive(target) || !IsAlive(material)) return false;
  // Logged before the copy runs, so a pass stays in the log even when the copy then returns false.
  std::deque<RecordedPass>& passes = RecordedPasses();
  passes.push_back({source->GetInstanceID(), target->GetInstanceID(), target->GetWidth(), target->GetHeight(),
                    material->GetInstanceID(), pass});
  while (passes.size() > kRecordedPasses) passes.pop_front();
  return Blit(source, target);
}

// Returns a copy, which later passes or a clear do not change.
std::vector<Graphics::RecordedPass> Graphics::GetRecordedPasses() {
  return {RecordedPasses().begin(), RecordedPasses().end()};
}

void Graphics::ClearRecordedPasses() {
  RecordedPasses().clear();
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
