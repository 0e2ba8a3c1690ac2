/*
 * Draws a snapshot of the skeleton's mesh into a temporary screen-size texture through a command
 * buffer on the UI camera. Awake looks up the camera and graphic and prepares the material;
 * BuildShadow then records mesh and matrix once, so a pose that changes later needs another call.
 * ReleaseShadow undoes that setup, both before a rebuild and on destroy, while the material is
 * kept across rebuilds.
 */
#include "ui/skeleton/SpineAvatarShadow.h"

#include "platform/engine/Console.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Screen.h"
#include "platform/engine/Transform.h"
#include "platform/engine/assets/AssetStore.h"
#include "platform/engine/assets/Shader.h"

namespace club {

void SpineAvatarShadow::Awake() {
  if (engine::GameObject* uiCamera = engine::GameObject::Find(CameraName)) {
    camera_ = uiCamera->GetComponent<engine::Camera>();
  }
  graphic_ = GetComponent<skeleton::SkeletonGraphic>();
  // The material has to exist before ApplyParameters writes colour, slope and offsets into it.
  // When the shader isn't found, material_ stays null.
  CreateMaterial();
  ApplyParameters();
}

void SpineAvatarShadow::CreateMaterial() {
  if (engine::Shader* shader = engine::Shader::Find(ShaderName)) material_ = engine::Material::New(shader);
}

// Mirrors the lean for a flipped shadow: a slop of 0.5 gives -0.5. Without parameters the slope is
// 0.
float SpineAvatarShadow::Slope() const {
  const ShadowParameter* parameter = _Parameter.Get();
  const float slop = parameter != nullptr ? parameter->slop : 0.0f;
  return flip_ ? -slop : slop;
}

void SpineAvatarShadow::ApplyParameters() {
  const ShadowParameter* parameter = _Parameter.Get();
  if (parameter == nullptr) {
    engine::Console::LogError("the shadow param is null", this);
    return;
  }
  engine::Material* material = material_.Get();
  if (material == nullptr) {
    CreateMaterial();
    return;
  }
  material->SetColor("_ShadowColor", parameter->shadowColor);
  material->SetFloat("_Slope", Slope());
  material->SetFloat("_Height", parameter->shadowHeight);
  material->SetVector("_Offsets", parameter->offset);
  material->SetFloat("_Atten", parameter->atten);
  material->SetFloat("_falloff", parameter->falloff);
}

void SpineAvatarShadow::BuildShadow(bool flip) {
  flip_ = flip;
  engine::Camera* camera = camera_.Get();
  if (camera == nullptr) return;
  if (engine::UI::RawImage* background = shadowbg.Get()) background->GetGameObject()->SetActive(true);
  // Takes the previous call's buffer off the camera first; otherwise both would be drawn.
  ReleaseShadow();
  skeleton::SkeletonGraphic* graphic = graphic_.Get();
  if (graphic == nullptr) return;

  // The mesh the graphic built last, as a mesh of its own for the draw.
  auto* mesh = engine::AssetStore::Instance().Adopt(std::make_shared<engine::Mesh>("SpineShadowMesh"));
  for (const engine::UI::UIVertex& vertex : graphic->GetLastMesh().vertices) {
    mesh->vertices.push_back(vertex.position);
    mesh->uv.push_back(vertex.uv0.XY());
    mesh->colors.push_back(vertex.color);
  }
  mesh->triangles = graphic->GetLastMesh().indices;
  mesh_ = mesh;

  engine::RenderTexture* texture = engine::RenderTexture::GetTemporary(
      engine::Screen::GetWidth(), engine::Screen::GetHeight(), 0, engine::RenderTextureFormat::ARGB32);
  texture->SetName(TextureName);
  texture_ = texture;

  buffer_ = std::make_shared<engine::CommandBuffer>();
  buffer_->name = BufferName;
  buffer_->SetRenderTarget(texture);
  // Temporary textures are pooled and may hold old pixels, so the target is cleared to full
  // transparency before the draw.
  buffer_->ClearRenderTarget(true, true, {0, 0, 0, 0});
  engine::Material* material = material_.Get();
  if (material != nullptr) {
    material->SetTexture("_MainTex", graphic->GetMainTexture());
    material->SetTexture("_ShadowMap1", texture);
    // Written again here because flip_ may have changed since ApplyParameters ran.
    material->SetFloat("_Slope", Slope());
  }
  buffer_->DrawMesh(mesh, graphic->GetTransform()->GetLocalToWorldMatrix(), material, 0, 0);
  camera->AddCommandBuffer(engine::CameraEvent::BeforeForwardAlpha, buffer_);
  if (engine::UI::RawImage* background = shadowbg.Get()) background->SetTexture(texture);
}

void SpineAvatarShadow::ReleaseShadow() {
  // buffer_ stands for the whole set: BuildShadow assigns mesh_, texture_ and buffer_ in one run
  // with no return between them, so a null buffer means there is nothing to free and a second call
  // does nothing.
  if (!buffer_) return;
  buffer_->Release();
  if (engine::Camera* camera = camera_.Get()) {
    camera->RemoveCommandBuffer(engine::CameraEvent::BeforeForwardAlpha, buffer_.get());
  }
  buffer_.reset();
  engine::RenderTexture::ReleaseTemporary(texture_.Get());
  texture_.Reset();
  engine::DestroyImmediate(mesh_.Get());
  mesh_.Reset();
}

void SpineAvatarShadow::OnDestroy() {
  ReleaseShadow();
  engine::DestroyImmediate(material_.Get());
  material_.Reset();
}

}  // namespace club
