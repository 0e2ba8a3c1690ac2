/*
 * Computes the view-projection of a disabled child camera and hands it to the shaders as one
 * global matrix. Start creates that child, Awake picks up one that the object already carries, and
 * both finish in Refresh, which does the computing. Refresh has no other caller, so the fields and
 * the aspect of this object's own camera count as they stand at those moments.
 */
#include "ui/widgets/UICameraMatrix.h"

#include "platform/engine/Console.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/assets/Shader.h"
#include "platform/engine/media/Camera.h"

namespace club {

engine::Camera* UICameraMatrix::GetHiddenCamera() const {
  return camera_.Get();
}

void UICameraMatrix::Awake() {
  // A copy of an object that already has its hidden camera refreshes it at once.
  engine::Transform* own = GetTransform();
  // A child with the right name but no camera is passed over and the search goes on.
  for (std::size_t i = 0; own != nullptr && i < own->GetChildCount(); ++i) {
    engine::Transform* child = own->GetChild(i);
    if (child == nullptr || child->GetGameObject()->GetName() != CameraName) continue;
    if (auto* camera = child->GetGameObject()->GetComponent<engine::Camera>()) {
      camera_ = camera;
      Refresh();
      return;
    }
  }
}

void UICameraMatrix::Start() {
  engine::GameObject* object = engine::GameObject::Create(CameraName, GetGameObject());
  engine::Transform* transform = object->GetTransform();
  // With an identity local pose the child sees from exactly where this object stands, so its view
  // matrix is this object's view.
  transform->SetLocalPosition({0, 0, 0});
  transform->SetLocalRotation(engine::Quaternion::Identity());
  transform->SetLocalScale({1, 1, 1});
  auto* camera = object->AddComponent<engine::Camera>();
  camera->SetEnabled(false);
  camera_ = camera;
  Refresh();
}

bool UICameraMatrix::Refresh() {
  engine::Camera* camera = camera_.Get();
  const auto* own = GetComponent<engine::Camera>();
  // A missing hidden camera is no error and stays silent; on either failure matrix_ and the global
  // matrix keep their earlier values.
  if (camera == nullptr) return false;
  if (own == nullptr) {
    engine::Console::LogError("UICameraMatrix needs a camera on its object", this);
    return false;
  }
  camera->SetFieldOfView(fov);
  camera->SetNearClipPlane(zn);
  camera->SetFarClipPlane(zf);
  camera->SetAspect(own->GetAspect());
  camera->SetEnabled(false);
  const engine::Matrix4x4 view = camera->GetWorldToCameraMatrix();
  const engine::Matrix4x4 projection = engine::Camera::GetGPUProjectionMatrix(camera->GetProjectionMatrix(), true);
  // The view stands on the right, so a world point goes into camera space first and is projected
  // after that.
  matrix_ = projection * view;
  engine::Shader::SetGlobalMatrix(MatrixName, matrix_);
  return true;
}

}  // namespace club
