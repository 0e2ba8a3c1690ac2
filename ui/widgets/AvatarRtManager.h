#pragma once

#include "platform/engine/Instantiate.h"
#include "platform/engine/MonoBehaviour.h"
#include "platform/engine/Ref.h"
#include "platform/engine/assets/RenderTexture.h"
#include "platform/engine/media/Camera.h"
#include "platform/engine/math/Vector.h"


namespace club {

// While enabled, the camera of its object draws into a render texture of its own (textureSize, or
// 1024 x 1024 when that is not a usable size), which raw images show; disabled, it holds none.
class AvatarRtManager : public engine::MonoBehaviour {
 public:
  static constexpr int DefaultSize = 1024;

  AvatarRtManager() = default;
  AvatarRtManager(const AvatarRtManager& other) : engine::MonoBehaviour(other), textureSize(other.textureSize) {}

  engine::Ref<engine::RenderTexture> m_rendertexture;
  engine::Vector2 textureSize;

  std::shared_ptr<engine::Component> Clone() const override { return CloneOf(*this); }

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  void DropTexture();
  engine::Ref<engine::Camera> camera_;
};

// Makes a square render texture (RTSize, no depth, clamped, 2 samples) once at creation, shows it on
// the raw image of its object and lets TargetCam draw into it.
class CameraRenderTexture : public engine::MonoBehaviour {
 public:
  CameraRenderTexture() = default;
  CameraRenderTexture(const CameraRenderTexture& other)
      : engine::MonoBehaviour(other), RTSize(other.RTSize), TargetCam(other.TargetCam) {}

  int RTSize = 512;
  engine::Ref<engine::Camera> TargetCam;

  engine::RenderTexture* GetTexture() const { return texture_.Get(); }

  std::shared_ptr<engine::Component> Clone() const override { return CloneOf(*this); }
  void RemapReferences(const engine::CloneMap& map) override { TargetCam = map.Remap(TargetCam); }

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  engine::Ref<engine::RenderTexture> texture_;
};

}  // namespace club
