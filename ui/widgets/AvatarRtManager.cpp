/*
 * Creates render textures, points cameras at them and destroys them again. AvatarRtManager ties
 * its texture to the enabled state, so each enabling makes a new one, while CameraRenderTexture
 * makes one in Awake and keeps it until OnDestroy. Both hold the texture through a Ref and destroy
 * it explicitly.
 */
#include "ui/widgets/AvatarRtManager.h"

#include <cmath>

#include "platform/engine/GameObject.h"
#include "platform/engine/assets/RenderTexture.h"
#include "platform/engine/assets/Texture2D.h"
#include "platform/engine/media/Camera.h"
#include "platform/engine/ui/RawImage.h"

namespace club {

namespace {

// A side that converts to a texture size: finite, at least one texel, at most the largest texture.
bool UsableSide(float side) {
  // Checked before OnEnable casts to int, since converting NaN or a value beyond int is undefined;
  // 0.5 fails, 1.0 passes.
  return std::isfinite(side) && side >= 1.0f && side <= static_cast<float>(engine::Texture2D::kMaxSide);
}

}  // namespace

void AvatarRtManager::OnEnable() {
  camera_ = GetComponent<engine::Camera>();
  engine::Camera* camera = camera_.Get();
  if (camera == nullptr) return;
  // A texture left from an earlier enabling is released before m_rendertexture is overwritten.
  DropTexture();
  int width = DefaultSize;
  int height = DefaultSize;
  // Both sides must pass: 300 x 0 gives 1024 x 1024, not 300 x 1024.
  if (UsableSide(textureSize.x) && UsableSide(textureSize.y)) {
    width = static_cast<int>(textureSize.x);
    height = static_cast<int>(textureSize.y);
  }
  engine::RenderTexture* texture = engine::RenderTexture::New(width, height, 16, engine::RenderTextureFormat::ARGB32);
  m_rendertexture = texture;
  camera->SetTargetTexture(texture);
}

void AvatarRtManager::OnDisable() {
  DropTexture();
  if (engine::Camera* camera = camera_.Get()) camera->SetTargetTexture(nullptr);
}

void AvatarRtManager::DropTexture() {
  if (engine::RenderTexture* texture = m_rendertexture.Get()) {
    texture->Release();
    engine::DestroyImmediate(texture);
  }
  m_rendertexture.Reset();
}

void CameraRenderTexture::Awake() {
  engine::RenderTexture* texture = engine::RenderTexture::New(RTSize, RTSize, 0);
  texture->SetWrapMode(engine::TextureWrapMode::Clamp);
  texture->SetAntiAliasing(2);
  texture_ = texture;
  if (auto* raw = GetComponent<engine::UI::RawImage>()) raw->SetTexture(texture);
  if (engine::Camera* camera = TargetCam.Get()) camera->SetTargetTexture(texture);
}

void CameraRenderTexture::OnDestroy() {
  engine::DestroyImmediate(texture_.Get());
  texture_.Reset();
}

}  // namespace club
