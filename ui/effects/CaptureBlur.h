#pragma once

#include <memory>

#include "platform/engine/math/Color.h"
#include "platform/engine/MonoBehaviour.h"
#include "platform/engine/Ref.h"
#include "platform/engine/assets/RenderTexture.h"
#include "platform/engine/media/Camera.h"
#include "platform/engine/ui/RawImage.h"

namespace engine {
class Material;
}

namespace club {

// Sits on a camera and takes one blurred copy of what it draws, for the blurred background behind
// a dialog: the image is scaled down by 2^DownSampleNum into a lent packed-float texture through
// pass 0 of the blur material, blurred BlurIterations times through passes 1 and 2, shown on rImg
// in rImg's colour at full alpha; then the component switches itself off. Every image passes on to
// the camera's destination unchanged. Enabling it again, or destroying it, gives the blurred
// texture back, so that the next drawn image is captured anew.
class CaptureBlur : public engine::MonoBehaviour, public engine::RenderImageReceiver {
 public:
  // Down-sampling is held to 0 ... kMaxDownSample halvings (a shift of the image's size).
  static constexpr int kMaxDownSample = 30;
  static constexpr engine::RenderTextureFormat kBlurFormat = engine::RenderTextureFormat::RGB111110Float;

  engine::Ref<engine::UI::RawImage> rImg;
  std::shared_ptr<engine::Material> material;  // three passes
  int DownSampleNum = 2;
  float BlurSpreadSize = 3;
  int BlurIterations = 3;

  CaptureBlur() = default;
  // A copy keeps the settings and starts without a capture.
  CaptureBlur(const CaptureBlur& other);
  std::shared_ptr<engine::Component> Clone() const override { return CloneOf(*this); }
  void RemapReferences(const engine::CloneMap& map) override;

  void OnRenderImage(engine::RenderTexture& source, engine::RenderTexture* destination) override;
  // The capture shown on rImg; null before the first capture and after it was given back.
  engine::RenderTexture* GetBlurredTexture() const { return blurred_.Get(); }

 protected:
  void Start() override;
  void OnEnable() override;
  void OnDestroy() override;

 private:
  void SaveColor();
  void ReleaseBlurred();

  engine::Ref<engine::RenderTexture> blurred_;
  engine::Color savedColor_ = engine::Color::White();
  bool colorSaved_ = false;
};

}  // namespace club
