/*
 * Turns the laid-out UI into pixels on the CPU. RenderBatches lays the canvases out, walks the
 * draw batches and hands each active graphic to DrawGraphic, which works out tint, alpha, clip,
 * grey and shade once, projects the mesh to screen points and passes its triangles to Canvas2D.
 * Later graphics blend over earlier ones, so batch order decides what covers what. Full-screen and
 * per-camera rendering differ just in the filter that picks canvases. The grey shader name and the
 * pixel shader table are shared statics read at draw time, so a change shows in the next render.
 */
#include "platform/engine/ui/ScreenCapture.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <span>
#include <string>
#include <string_view>
#include <utility>

#include "platform/engine/OutputFile.h"
#include "platform/engine/Behaviour.h"
#include "platform/engine/Console.h"
#include "platform/engine/math/Mathf.h"
#include "platform/engine/Screen.h"
#include "platform/engine/assets/Material.h"
#include "platform/engine/assets/PngCodec.h"
#include "platform/engine/assets/RenderTexture.h"
#include "platform/engine/assets/Shader.h"
#include "platform/engine/assets/Texture2D.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/CanvasGroup.h"
#include "platform/engine/ui/Clipping.h"
#include "platform/engine/ui/Graphic.h"
#include "platform/engine/ui/UISystem.h"

namespace engine::UI {
namespace {

struct RGBA {
  float r, g, b, a;
};

// One projected mesh corner: position in pixels, texture coordinates, and a colour that already
// holds tint and group alpha. Triangle interpolates all of them linearly.
struct ScreenVertex {
  float x, y;
  float u, v;
  RGBA color;
  float canvasX = 0, canvasY = 0;  // in the local space of the graphic's canvas
};

// A graphic's pixel shade, made from its material (none drawn so while empty).
struct Shading {
  ScreenCapture::PixelShade shade;
};

// The float RGB target. It starts black and keeps no alpha, because each blend goes onto an opaque
// background. The clip set by SetClip stays in force until the next call, so it must be set again
// for each graphic.
class Canvas2D {
 public:
  // The cast to size_t comes first so that the product is not computed in int.
  Canvas2D(int width, int height)
      : width_(width), height_(height), pixels_(std::size_t(width) * height * 3, 0.0f) {}

  // Pixels whose centres lie inside the rectangle (masks); none = the whole target.
  void SetClip(const Rect* clip) {
    clipX0_ = 0;
    clipX1_ = width_ - 1;
    clipY0_ = 0;
    clipY1_ = height_ - 1;
    if (clip == nullptr) return;
    // Gives the first pixel whose centre is at or past the edge; the far side then takes one less,
    // so the range is half open. A clip from 2.5 to 5.0 gives ceil(2.0) = 2 and ceil(4.5) - 1 = 4,
    // that is pixels 2 to 4. Two clips that share an edge therefore share no pixel.
    auto first = [](float edge) { return Mathf::ToIntClamped(std::ceil(edge - 0.5f)); };
    clipX0_ = std::max(clipX0_, first(clip->XMin()));
    clipX1_ = std::min(clipX1_, first(clip->XMax()) - 1);
    clipY0_ = std::max(clipY0_, first(clip->YMin()));
    clipY1_ = std::min(clipY1_, first(clip->YMax()) - 1);
  }

  // `gray`: the shaded colour is drawn as its luminance.
  void Triangle(ScreenVertex a, ScreenVertex b, ScreenVertex c, const TextureView& texture, bool gray,
                const Shading& shading) {
    // Twice the signed area, positive when counter-clockwise. Degenerate triangles and those with
    // NaN or infinite corners stop at the next test, which also keeps the divisions by area valid.
    float area = Edge(a, b, c.x, c.y);
    if (std::fabs(area) < 1e-8f || !std::isfinite(area)) return;
    // Both windings are drawn: a clockwise triangle is turned round, since the inside test and
    // TopLeft expect counter-clockwise order.
    if (area < 0) {
      std::swap(b, c);
      area = -area;
    }
    // Vertices lie wherever scripts put their objects, far beyond the int range too.
    const int x0 = std::max(clipX0_, Mathf::ToIntClamped(std::floor(std::min({a.x, b.x, c.x}))));
    const int x1 = std::min(clipX1_, Mathf::ToIntClamped(std::ceil(std::max({a.x, b.x, c.x}))));
    const int y0 = std::max(clipY0_, Mathf::ToIntClamped(std::floor(std::min({a.y, b.y, c.y}))));
    const int y1 = std::min(clipY1_, Mathf::ToIntClamped(std::ceil(std::max({a.y, b.y, c.y}))));
    // Shared edges are drawn once: points exactly on an edge count only for top and left edges.
    const bool incA = TopLeft(b, c);
    const bool incB = TopLeft(c, a);
    const bool incC = TopLeft(a, b);
    for (int y = y0; y <= y1; ++y) {
      const float py = static_cast<float>(y) + 0.5f;
      for (int x = x0; x <= x1; ++x) {
        const float px = static_cast<float>(x) + 0.5f;
        // Each weight belongs to the corner opposite its edge, so at corner a, wa equals the area
        // and the other two are zero.
        const float wa = Edge(b, c, px, py);
        const float wb = Edge(c, a, px, py);
        const float wc = Edge(a, b, px, py);
        if (wa < 0 || wb < 0 || wc < 0) continue;
        if ((wa == 0 && !incA) || (wb == 0 && !incB) || (wc == 0 && !incC)) continue;
        const float la = wa / area;
        const float lb = wb / area;
        const float lc = wc / area;
        RGBA color{a.color.r * la + b.color.r * lb + c.color.r * lc,
                   a.color.g * la + b.color.g * lb + c.color.g * lc,
                   a.color.b * la + b.color.b * lb + c.color.b * lc,
                   a.color.a * la + b.color.a * lb + c.color.a * lc};
        if (texture.IsValid()) {
          const RGBA texel = Sample(texture, a.u * la + b.u * lb + c.u * lc, a.v * la + b.v * lb + c.v * lc);
          color = {color.r * texel.r, color.g * texel.g, color.b * texel.b, color.a * texel.a};
        }
        // The order matters: texture first, then grey, then the pixel shade, so a shade receives
        // the colour that is already grey. Pure red (1, 0, 0) becomes 0.299 in all three channels.
        if (gray) {
          const float luminance = 0.299f * color.r + 0.587f * color.g + 0.114f * color.b;
          color = {luminance, luminance, luminance, color.a};
        }
        if (shading.shade) {
          const Vector2 point{a.canvasX * la + b.canvasX * lb + c.canvasX * lc,
                              a.canvasY * la + b.canvasY * lb + c.canvasY * lc};
          const Color shaded = shading.shade(point, {color.r, color.g, color.b, color.a});
          color = {shaded.r, shaded.g, shaded.b, shaded.a};
        }
        Blend(x, y, color);
      }
    }
  }

  // Converts to bytes with rounding, so 0.5 becomes lround(127.5) = 128. Alpha is written as 255
  // throughout.
  std::vector<Color32> Pixels() const {
    std::vector<Color32> out(std::size_t(width_) * height_);
    for (std::size_t i = 0; i < out.size(); ++i) {
      auto byte = [](float v) {
        return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
      };
      out[i] = {byte(pixels_[i * 3]), byte(pixels_[i * 3 + 1]), byte(pixels_[i * 3 + 2]), 255};
    }
    return out;
  }

 private:
  // The cross product of the edge p to q with the vector from p to the point: positive to the left
  // of the edge, zero on it.
  static float Edge(const ScreenVertex& p, const ScreenVertex& q, float x, float y) {
    return (q.x - p.x) * (y - p.y) - (q.y - p.y) * (x - p.x);
  }
  // For counter-clockwise triangles with y up.
  static bool TopLeft(const ScreenVertex& p, const ScreenVertex& q) {
    // In this winding a top edge runs towards smaller x and a left edge runs downwards. A
    // neighbour walks the shared edge the other way, so exactly one of the two triangles owns the
    // points on it; otherwise translucent quads would show a doubled seam along the diagonal.
    return (p.y == q.y && q.x < p.x) || q.y < p.y;
  }

  static RGBA Texel(const TextureView& t, int x, int y) {
    // Coordinates outside the texture repeat its border texel, which bilinear sampling relies on
    // at the edges.
    x = std::clamp(x, 0, t.width - 1);
    y = std::clamp(y, 0, t.height - 1);
    const std::size_t index = (std::size_t(y) * t.width + x) * static_cast<std::size_t>(t.channels);
    // A single channel is taken as coverage: white with that alpha, so the vertex colour gives the
    // hue. Any other count is read as four bytes per texel.
    if (t.channels == 1) return {1, 1, 1, t.pixels[index] / 255.0f};
    return {t.pixels[index] / 255.0f, t.pixels[index + 1] / 255.0f, t.pixels[index + 2] / 255.0f,
            t.pixels[index + 3] / 255.0f};
  }

  // Bilinear filtering with texel centres at half positions. For width 4 and u = 0.5, fx is 1.5,
  // so texels 1 and 2 are mixed half and half.
  static RGBA Sample(const TextureView& t, float u, float v) {
    if (!std::isfinite(u) || !std::isfinite(v)) return {0, 0, 0, 0};
    const float fx = u * static_cast<float>(t.width) - 0.5f;
    const float fy = v * static_cast<float>(t.height) - 0.5f;
    const float bx = std::floor(fx);
    const float by = std::floor(fy);
    const float tx = fx - bx;
    const float ty = fy - by;
    // Clamped as float before the cast, because converting a float outside the int range is
    // undefined. The margin beyond the texture is enough, since Texel pulls the index back to the
    // border.
    const int ix = static_cast<int>(std::clamp(bx, -2.0f, static_cast<float>(t.width)));
    const int iy = static_cast<int>(std::clamp(by, -2.0f, static_cast<float>(t.height)));
    const RGBA c00 = Texel(t, ix, iy), c10 = Texel(t, ix + 1, iy), c01 = Texel(t, ix, iy + 1),
               c11 = Texel(t, ix + 1, iy + 1);
    auto mix = [&](float RGBA::*channel) {
      const float top = c00.*channel * (1 - tx) + c10.*channel * tx;
      const float bottom = c01.*channel * (1 - tx) + c11.*channel * tx;
      return top * (1 - ty) + bottom * ty;
    };
    return {mix(&RGBA::r), mix(&RGBA::g), mix(&RGBA::b), mix(&RGBA::a)};
  }

  // Source-over with straight alpha. The colour is clamped before mixing, so stored channels stay
  // between 0 and 1.
  void Blend(int x, int y, const RGBA& c) {
    const float alpha = std::clamp(c.a, 0.0f, 1.0f);
    if (alpha <= 0) return;
    float* p = &pixels_[(std::size_t(y) * width_ + x) * 3];
    p[0] = std::clamp(c.r, 0.0f, 1.0f) * alpha + p[0] * (1 - alpha);
    p[1] = std::clamp(c.g, 0.0f, 1.0f) * alpha + p[1] * (1 - alpha);
    p[2] = std::clamp(c.b, 0.0f, 1.0f) * alpha + p[2] * (1 - alpha);
  }

  // The two sizes must stay declared above the clip fields, whose initialisers read them.
  int width_;
  int height_;
  std::vector<float> pixels_;
  int clipX0_ = 0;
  int clipX1_ = width_ - 1;
  int clipY0_ = 0;
  int clipY1_ = height_ - 1;
};

// The shader whose graphics draw in grey (none while empty).
std::string& GrayShaderName() {
  static std::string name;
  return name;
}

// Built on first use, so a shader can be registered from any point of start-up. The transparent
// comparator lets find take other string types without building a key.
std::map<std::string, ScreenCapture::PixelShader, std::less<>>& PixelShaders() {
  static std::map<std::string, ScreenCapture::PixelShader, std::less<>> shaders;
  return shaders;
}

// Gives an empty shade when there is no material, no shader or no registered name, and Triangle
// then skips that step. The registered maker runs once per graphic and render, so material changes
// are picked up by the next render.
Shading ShadingOf(const Graphic& graphic) {
  const Material* material = graphic.GetMaterial();
  const Shader* shader = material != nullptr ? material->GetShader() : nullptr;
  if (shader == nullptr) return {};
  const auto found = PixelShaders().find(shader->GetName());
  return found != PixelShaders().end() ? Shading{found->second(*material)} : Shading{};
}

bool DrawsGray(const Graphic& graphic) {
  // Tested first so that a shader with an empty name does not match the unset default.
  if (GrayShaderName().empty()) return false;
  const Material* material = graphic.GetMaterial();
  const Shader* shader = material != nullptr ? material->GetShader() : nullptr;
  return shader != nullptr && shader->GetName() == GrayShaderName();
}

// The cheap rejections come first; layout must already be done, because mesh and transform are
// read as they stand.
void DrawGraphic(Canvas2D& target, const Graphic& graphic, const ScreenCamera* camera) {
  const UIMesh& mesh = graphic.GetMesh();
  if (mesh.vertices.empty()) return;
  const Transform* transform = graphic.GetTransform();
  if (transform == nullptr) return;
  const Color tint = graphic.GetTint();
  const float alpha = CanvasGroup::InheritedAlpha(graphic.GetGameObject());
  if (alpha <= 0 || tint.a <= 0) return;
  if (Clipping::IsHiddenMaskGraphic(graphic)) return;
  Rect clip;
  const bool clipped = Clipping::ScreenClipRect(graphic, camera, clip);
  // An empty clip means that nothing shows, which differs from no clip at all: the latter passes
  // null and opens the whole target.
  if (clipped && (clip.width <= 0 || clip.height <= 0)) return;
  target.SetClip(clipped ? &clip : nullptr);
  const TextureView texture = graphic.GetTextureView();
  const bool gray = DrawsGray(graphic);
  const Shading shading = ShadingOf(graphic);
  const Canvas* canvas = graphic.GetCanvas();
  // Canvas coordinates are needed by a pixel shade alone, so the inverse transform of each vertex
  // is skipped without one.
  const Transform* canvasSpace = shading.shade && canvas != nullptr ? canvas->GetTransform() : nullptr;
  // The graphic's local space is an affine map of world space: three points give it.
  const Vector3 origin = transform->TransformPoint({0, 0, 0});
  const Vector3 ex = transform->TransformPoint({1, 0, 0}) - origin;
  const Vector3 ey = transform->TransformPoint({0, 1, 0}) - origin;
  const Vector3 ez = transform->TransformPoint({0, 0, 1}) - origin;
  std::vector<ScreenVertex> screen;
  screen.reserve(mesh.vertices.size());
  for (const UIVertex& v : mesh.vertices) {
    const Vector3 world = origin + ex * v.position.x + ey * v.position.y + ez * v.position.z;
    // Without a camera, world x and y are used directly as pixels.
    const Vector2 point = camera != nullptr ? camera->WorldToScreenPoint(world).XY() : world.XY();
    const Color c = ToColor(v.color);
    const Vector3 local = canvasSpace != nullptr ? canvasSpace->InverseTransformPoint(world) : world;
    screen.push_back({point.x,
                      point.y,
                      v.uv0.x,
                      v.uv0.y,
                      {c.r * tint.r, c.g * tint.g, c.b * tint.b, c.a * tint.a * alpha},
                      local.x,
                      local.y});
  }
  // Testing i + 2 drops an incomplete last triple. Triples that point past the vertices are
  // skipped below, and a negative index is caught there too, since it turns into a huge unsigned
  // value.
  for (std::size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
    const auto a = static_cast<std::size_t>(mesh.indices[i]);
    const auto b = static_cast<std::size_t>(mesh.indices[i + 1]);
    const auto c = static_cast<std::size_t>(mesh.indices[i + 2]);
    if (a >= screen.size() || b >= screen.size() || c >= screen.size()) continue;
    target.Triangle(screen[a], screen[b], screen[c], texture, gray, shading);
  }
}

// Static storage, so the pixels outlive the callback that renders them; the next screen read
// replaces them.
std::vector<Color32>& ScreenBuffer() {
  static std::vector<Color32> buffer;
  return buffer;
}

// Draws the batches that `wanted` accepts, in draw order.
template <class Filter>
std::vector<Color32> RenderBatches(int width, int height, Filter wanted) {
  Canvas2D target(width, height);
  UISystem& system = UISystem::Get();
  // Layout must run before the draw order is built and the meshes are read, or the image would
  // show old positions.
  system.Layout();
  for (const DrawBatch& batch : system.BuildDrawOrder()) {
    if (!wanted(*batch.canvas)) continue;
    const ScreenCamera* camera = batch.canvas->GetRenderCamera();
    for (const Graphic* graphic : batch.graphics) {
      if (graphic->IsActiveAndEnabled()) DrawGraphic(target, *graphic, camera);
    }
  }
  return target.Pixels();
}

}  // namespace

std::vector<Color32> ScreenCapture::Render(int& width, int& height) {
  width = Screen::GetWidth();
  height = Screen::GetHeight();
  // A canvas drawn by a camera that is switched off is not on the screen.
  return RenderBatches(width, height, [](const Canvas& canvas) {
    const Canvas* root = canvas.GetRootCanvas();
    if (root->GetRenderMode() == RenderMode::ScreenSpaceOverlay) return true;
    // Null when no camera is set or when it is not a Behaviour; there is then no enabled state to
    // ask for, and the canvas is drawn.
    const auto* camera = dynamic_cast<const Behaviour*>(root->GetWorldCamera());
    return camera == nullptr || camera->IsActiveAndEnabled();
  });
}

std::vector<Color32> ScreenCapture::RenderView(const Object& view, int width, int height) {
  return RenderBatches(width, height, [&view](const Canvas& canvas) {
    const Canvas* root = canvas.GetRootCanvas();
    // The camera is matched by identity, on the root canvas, so nested canvases follow their root.
    return root->GetRenderMode() != RenderMode::ScreenSpaceOverlay && root->GetWorldCamera() == &view;
  });
}

bool ScreenCapture::WritePng(const std::filesystem::path& path) {
  int width = 0;
  int height = 0;
  const std::vector<Color32> pixels = Render(width, height);
  std::string error;
  const std::vector<std::uint8_t> png = PngCodec::Encode(width, height, pixels, false, &error);
  // An empty result is the sign of a failed encode, with the reason in `error`. Write failures
  // arrive as exceptions and are turned into the same logged false.
  if (png.empty()) {
    Console::LogError("Screen capture: cannot encode the screen: " + error);
    return false;
  }
  try {
    OutputFile::Write(path, std::span<const std::uint8_t>(png));
  } catch (const std::exception& failure) {
    Console::LogError("Screen capture: cannot write " + path.string() + ": " + failure.what());
    return false;
  }
  return true;
}

void ScreenCapture::InstallViewDrawer() {
  RenderTargetDrawer::Set([](const Object& view, RenderTexture& target) {
    const std::vector<Color32> pixels = RenderView(view, target.GetWidth(), target.GetHeight());
    std::span<Color32> texels = target.GetTexels();
    // The smaller of the two sizes bounds the copy, so neither buffer is overrun if they differ.
    std::copy_n(pixels.begin(), std::min(pixels.size(), texels.size()), texels.begin());
  });
}

void ScreenCapture::SetGrayShader(std::string shaderName) {
  GrayShaderName() = std::move(shaderName);
}

void ScreenCapture::SetPixelShader(std::string shaderName, PixelShader shader) {
  if (shader) {
    PixelShaders()[std::move(shaderName)] = std::move(shader);
  } else {
    PixelShaders().erase(shaderName);
  }
}

void ScreenCapture::InstallScreenSource() {
  ScreenPixels::SetSource([] {
    int width = 0;
    int height = 0;
    ScreenBuffer() = Render(width, height);
    return ScreenImage{width, height, ScreenBuffer()};
  });
}

}  // namespace engine::UI
