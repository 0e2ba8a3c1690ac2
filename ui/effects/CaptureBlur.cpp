/*
 * Holds at most one finished capture, in blurred_, and that reference drives the control flow:
 * while it is set, OnRenderImage only copies the picture through. A capture walks down a chain of
 * temporary textures, each read once and given back, and the last one stays out in blurred_.
 * OnEnable and OnDestroy return it through ReleaseBlurred, which also clears the way for the next
 * capture.
 */
#include "ui/effects/CaptureBlur.h"

#include <algorithm>
#include <string>

#include "platform/engine/Console.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Instantiate.h"
#include "platform/engine/assets/Graphics.h"
#include "platform/engine/assets/Material.h"

namespace club {

namespace {

// Each texture lent here needs a matching ReleaseTemporary, either in the loop of OnRenderImage or
// in ReleaseBlurred.
engine::RenderTexture* LendBlurTexture(int width, int height) {
  engine::RenderTexture* texture = engine::RenderTexture::GetTemporary(width, height, 0, CaptureBlur::kBlurFormat);
  texture->SetFilterMode(engine::FilterMode::Bilinear);
  return texture;
}

}  // namespace

CaptureBlur::CaptureBlur(const CaptureBlur& other)
    : engine::MonoBehaviour(other),
      rImg(other.rImg),
      material(other.material),
      DownSampleNum(other.DownSampleNum),
      BlurSpreadSize(other.BlurSpreadSize),
      BlurIterations(other.BlurIterations) {}

void CaptureBlur::RemapReferences(const engine::CloneMap& map) {
  rImg = map.Remap(rImg);
}

void CaptureBlur::Start() {
  SaveColor();
}

void CaptureBlur::SaveColor() {
  if (engine::UI::RawImage* image = rImg.Get()) {
    savedColor_ = image->GetColor();
    // The capture must cover what lies behind it, even if the image was left faded out.
    savedColor_.a = 1;
    colorSaved_ = true;
  }
}

void CaptureBlur::OnEnable() {
  ReleaseBlurred();
}

void CaptureBlur::OnDestroy() {
  ReleaseBlurred();
}

void CaptureBlur::ReleaseBlurred() {
  // Given back whenever one is held (also when rImg was cleared or lost meanwhile), so that no
  // lent texture stays out for good.
  if (engine::RenderTexture* held = blurred_.Get()) engine::RenderTexture::ReleaseTemporary(held);
  blurred_ = nullptr;
}

void CaptureBlur::OnRenderImage(engine::RenderTexture& source, engine::RenderTexture* destination) {
  engine::Graphics::Blit(&source, destination);
  if (blurred_) return;
  engine::UI::RawImage* image = rImg.Get();
  engine::Material* blur = material.get();
  if (image == nullptr || !engine::IsAlive(blur)) {
    const engine::GameObject* object = GetGameObject();
    engine::Console::LogError(std::string("CaptureBlur on ") + (object != nullptr ? object->GetName() : "?") + ": " +
                              (image == nullptr ? "no raw image" : "no blur material") + ", nothing captured");
    SetEnabled(false);
    return;
  }
  // The clamp keeps the shifts below defined. With DownSampleNum 2 a 1920 x 1080 picture becomes
  // 480 x 270 and scale is 0.25; the lower bound of 1 keeps small pictures from shrinking to
  // nothing.
  const int down = std::clamp(DownSampleNum, 0, kMaxDownSample);
  const float scale = 1.0f / static_cast<float>(1 << down);
  const int width = std::max(1, source.GetWidth() >> down);
  const int height = std::max(1, source.GetHeight() >> down);
  blur->SetFloat("_DownSampleValue", scale * BlurSpreadSize);
  engine::RenderTexture* current = LendBlurTexture(width, height);
  engine::Graphics::Blit(&source, current, blur, 0);
  for (int i = 0; i < BlurIterations; ++i) {
    // With the default settings the three rounds use 0.75, 1.75 and 2.75, so each round spreads
    // wider than the one before.
    blur->SetFloat("_DownSampleValue", scale * BlurSpreadSize + static_cast<float>(i));
    for (int pass : {1, 2}) {
      engine::RenderTexture* next = LendBlurTexture(width, height);
      engine::Graphics::Blit(current, next, blur, pass);
      // Given back only after the Blit has read it, so the chain has no more than two textures out
      // at once.
      engine::RenderTexture::ReleaseTemporary(current);
      current = next;
    }
  }
  blurred_ = current;
  // Covers a picture drawn before Start, and an rImg that was assigned after Start found none.
  if (!colorSaved_) SaveColor();
  image->SetTexture(current);
  image->SetColor(savedColor_);
  SetEnabled(false);
}

}  // namespace club
