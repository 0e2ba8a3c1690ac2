#pragma once

#include <memory>
#include <string>

#include "platform/engine/Instantiate.h"
#include "platform/engine/MonoBehaviour.h"
#include "platform/engine/Ref.h"
#include "platform/engine/assets/Material.h"
#include "platform/engine/assets/Mesh.h"
#include "platform/engine/assets/RenderTexture.h"
#include "platform/engine/media/Camera.h"
#include "platform/engine/media/CommandBuffer.h"
#include "platform/engine/ui/RawImage.h"
#include "platform/skeleton/SkeletonGraphic.h"
#include "ui/widgets/ShadowParameter.h"

namespace club {

// A planar shadow of the skeleton on its object: a command buffer on the UI camera ("GuiCamera")
// draws the skeleton's last mesh with the shadow shader into a screen-size temporary texture,
// which `shadowbg` shows. Only its own buffer is ever taken off the shared camera.
class SpineAvatarShadow : public engine::MonoBehaviour {
 public:
  static inline const std::string ShaderName = "Hidden/SpineAvatarShadow";
  static inline const std::string CameraName = "GuiCamera";
  static inline const std::string TextureName = "Spineshadow";
  static inline const std::string BufferName = "Shadow";

  SpineAvatarShadow() = default;
  SpineAvatarShadow(const SpineAvatarShadow& other)
      : engine::MonoBehaviour(other), _Parameter(other._Parameter), shadowbg(other.shadowbg) {}

  engine::Ref<ShadowParameter> _Parameter;
  engine::Ref<engine::UI::RawImage> shadowbg;

  void BuildShadow(bool flip);
  // Writes the parameters into the shadow material ("the shadow param is null" without them).
  void ApplyParameters();
  void ReleaseShadow();

  engine::Material* GetMaterial() const { return material_.Get(); }
  engine::RenderTexture* GetShadowTexture() const { return texture_.Get(); }
  const std::shared_ptr<engine::CommandBuffer>& GetCommandBuffer() const { return buffer_; }

  std::shared_ptr<engine::Component> Clone() const override { return CloneOf(*this); }
  void RemapReferences(const engine::CloneMap& map) override { shadowbg = map.Remap(shadowbg); }

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  void CreateMaterial();
  float Slope() const;

  engine::Ref<engine::Camera> camera_;
  engine::Ref<engine::RenderTexture> texture_;
  std::shared_ptr<engine::CommandBuffer> buffer_;
  engine::Ref<engine::Mesh> mesh_;
  engine::Ref<engine::Material> material_;
  engine::Ref<skeleton::SkeletonGraphic> graphic_;
  bool flip_ = false;
};

}  // namespace club
