#pragma once

#include "platform/engine/math/Matrix4x4.h"
#include "platform/engine/MonoBehaviour.h"
#include "platform/engine/Ref.h"

namespace engine {
class Camera;
}

namespace club {

// Publishes the view-projection of a hidden camera "UICamera_fb" below its object (made at start,
// never rendering, with this object's camera's aspect) as the global shader matrix
// "_ProjectMatrix", for materials that project with the UI camera.
class UICameraMatrix : public engine::MonoBehaviour {
 public:
  static constexpr const char* CameraName = "UICamera_fb";
  static constexpr const char* MatrixName = "_ProjectMatrix";

  float fov = 60;
  float zn = 0.3f;
  float zf = 1000;

  engine::Camera* GetHiddenCamera() const;
  const engine::Matrix4x4& GetMatrix() const { return matrix_; }

  std::shared_ptr<engine::Component> Clone() const override { return CloneOf(*this); }

 protected:
  void Awake() override;
  void Start() override;

 private:
  // Sets the hidden camera up from the fields and publishes its matrix; false (logged) without a
  // camera on this object.
  bool Refresh();

  engine::Ref<engine::Camera> camera_;
  engine::Matrix4x4 matrix_ = engine::Matrix4x4::Identity();
};

}  // namespace club
