/*
 * Converts points between world, viewport and screen, builds the view and projection matrices, and
 * renders the camera's image. The point functions go through ToCamera and FromCamera, where depth
 * is positive ahead of the camera; the matrices use negative depth there, hence the z flip in the
 * view matrix. Render draws into the target texture, or through the object's image receivers by
 * way of temporary textures, and then calls the global render handlers. OnEnable and OnDisable
 * keep the list in MediaRuntime from which GetMain and GetAllCameras read.
 */
#include "platform/engine/media/Camera.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include <nlohmann/json.hpp>

#include "platform/engine/GameObject.h"
#include "platform/engine/Guard.h"
#include "platform/engine/Screen.h"
#include "platform/engine/Transform.h"
#include "platform/engine/assets/Graphics.h"
#include "platform/engine/assets/RenderTexture.h"
#include "platform/engine/media/MediaRuntime.h"

namespace engine {

Camera* Camera::GetMain() {
  for (Camera* camera : detail::MediaRuntime::Get().GetCameras()) {
    if (camera->GetGameObject()->CompareTag("MainCamera")) return camera;
  }
  return nullptr;
}

std::vector<Camera*> Camera::GetAllCameras() {
  return detail::MediaRuntime::Get().GetCameras();
}

int Camera::AddRenderHandler(std::function<void(Camera&)> handler) {
  detail::MediaRuntime& runtime = detail::MediaRuntime::Get();
  // The counter just goes up, so the id of a removed handler is not given out again here.
  const int id = runtime.nextRenderHandlerId++;
  runtime.renderHandlers.emplace_back(id, std::move(handler));
  return id;
}

void Camera::RemoveRenderHandler(int id) {
  std::erase_if(detail::MediaRuntime::Get().renderHandlers,
                [id](const auto& entry) { return entry.first == id; });
}

int Camera::GetPixelWidth() const {
  RenderTexture* target = targetTexture_.Get();
  const int full = target != nullptr ? target->GetWidth() : Screen::GetWidth();
  // At least one pixel, so that GetAspect and ScreenToWorldPoint do not divide by zero. A viewport
  // width of 0.5 on a 1920 pixel target gives 960.
  return std::max(1, static_cast<int>(std::lround(static_cast<float>(full) * viewport_.width)));
}

int Camera::GetPixelHeight() const {
  RenderTexture* target = targetTexture_.Get();
  const int full = target != nullptr ? target->GetHeight() : Screen::GetHeight();
  return std::max(1, static_cast<int>(std::lround(static_cast<float>(full) * viewport_.height)));
}

Matrix4x4 Camera::GetWorldToCameraMatrix() const {
  Matrix4x4 flipZ = Matrix4x4::Identity();
  flipZ.m[2][2] = -1;
  const Transform* transform = GetTransform();
  if (transform == nullptr) return flipZ;
  const Matrix4x4 unrotate = Matrix4x4::TRS({}, Quaternion::Inverse(transform->GetRotation()), {1, 1, 1});
  const Vector3 p = transform->GetPosition();
  const Matrix4x4 untranslate = Matrix4x4::TRS({-p.x, -p.y, -p.z}, Quaternion::Identity(), {1, 1, 1});
  // Applied from right to left: move the camera to the origin, undo its rotation, then flip z. A
  // point 5 units straight ahead ends at z = -5. The transform's scale plays no part.
  return flipZ * unrotate * untranslate;
}

Matrix4x4 Camera::GetProjectionMatrix() const {
  Matrix4x4 p;
  const float aspect = GetAspect();
  const float depth = far_ - near_;
  if (orthographic_) {
    // Sizes of zero give zero entries rather than infinities. In depth, near 1 and far 3 give -1
    // and -2, so z = -1 maps to -1 and z = -3 to 1.
    p.m[0][0] = orthographicSize_ * aspect != 0 ? 1 / (orthographicSize_ * aspect) : 0.0f;
    p.m[1][1] = orthographicSize_ != 0 ? 1 / orthographicSize_ : 0.0f;
    p.m[2][2] = depth != 0 ? -2 / depth : 0.0f;
    p.m[2][3] = depth != 0 ? -(far_ + near_) / depth : 0.0f;
    p.m[3][3] = 1;
    return p;
  }
  // The field of view is the full vertical angle in degrees: 90 gives tan(45 degrees) = 1, so f is
  // about 1.
  const float tangent = std::tan(fieldOfView_ * 0.5f * 3.14159265f / 180);
  const float f = tangent != 0 ? 1 / tangent : 0.0f;
  p.m[0][0] = aspect != 0 ? f / aspect : 0.0f;
  p.m[1][1] = f;
  p.m[2][2] = depth != 0 ? -(far_ + near_) / depth : 0.0f;
  p.m[2][3] = depth != 0 ? -2 * far_ * near_ / depth : 0.0f;
  // Puts -z, the distance ahead, into w. With near 1 and far 3, z = -3 gives 2 * 3 - 3 = 3, and
  // divided by w = 3 that is 1, the far end.
  p.m[3][2] = -1;
  return p;
}

Matrix4x4 Camera::GetGPUProjectionMatrix(const Matrix4x4& projection, bool renderIntoTexture) {
  Matrix4x4 device = Matrix4x4::Identity();
  device.m[1][1] = renderIntoTexture ? -1.0f : 1.0f;
  // Together with the next line this computes 0.5 * z + 0.5 * w, which takes depth from -1..1 to
  // 0..1. It stands left of the projection, so it works before the division by w.
  device.m[2][2] = 0.5f;
  device.m[2][3] = 0.5f;
  return device * projection;
}

float Camera::GetAspect() const {
  if (aspect_ > 0) return aspect_;
  return static_cast<float>(GetPixelWidth()) / static_cast<float>(GetPixelHeight());
}

Vector3 Camera::ToCamera(const Vector3& world) const {
  Transform* transform = GetTransform();
  if (transform == nullptr) return world;
  return Quaternion::Inverse(transform->GetRotation()) * (world - transform->GetPosition());
}

Vector3 Camera::FromCamera(const Vector3& local) const {
  Transform* transform = GetTransform();
  if (transform == nullptr) return local;
  return transform->GetPosition() + transform->GetRotation() * local;
}

Vector3 Camera::WorldToViewportPoint(const Vector3& world) const {
  const Vector3 local = ToCamera(world);
  float halfHeight = orthographicSize_;
  if (!orthographic_) {
    const float tangent = std::tan(fieldOfView_ * 0.5f * std::numbers::pi_v<float> / 180.0f);
    // A point in the camera's plane has no projection; keep it finite.
    const float distance = std::fabs(local.z) < 1e-6f ? 1e-6f : local.z;
    halfHeight = tangent * distance;
  }
  const float halfWidth = halfHeight * GetAspect();
  // A view without any extent puts each point at the centre instead of dividing by zero.
  if (halfHeight == 0 || halfWidth == 0) return {0.5f, 0.5f, local.z};
  // At a 90 degree view and distance 10 the half height is 10, so a point 5 units up lands at 5 /
  // 10 * 0.5 + 0.5 = 0.75. The returned z is the distance along the view axis, negative behind the
  // camera.
  return {local.x / halfWidth * 0.5f + 0.5f, local.y / halfHeight * 0.5f + 0.5f, local.z};
}

// viewport.z is the distance from the camera. In perspective a distance of 0 gives the camera's
// own position whatever x and y are.
Vector3 Camera::ViewportToWorldPoint(const Vector3& viewport) const {
  float halfHeight = orthographicSize_;
  if (!orthographic_) {
    halfHeight = std::tan(fieldOfView_ * 0.5f * std::numbers::pi_v<float> / 180.0f) * viewport.z;
  }
  const float halfWidth = halfHeight * GetAspect();
  return FromCamera({(viewport.x - 0.5f) * 2 * halfWidth, (viewport.y - 0.5f) * 2 * halfHeight, viewport.z});
}

Vector3 Camera::WorldToScreenPoint(const Vector3& world) const {
  const Vector3 viewport = WorldToViewportPoint(world);
  return {viewport.x * static_cast<float>(GetPixelWidth()), viewport.y * static_cast<float>(GetPixelHeight()),
          viewport.z};
}

Vector3 Camera::ScreenToWorldPoint(const Vector3& screen) const {
  return ViewportToWorldPoint({screen.x / static_cast<float>(GetPixelWidth()),
                               screen.y / static_cast<float>(GetPixelHeight()), screen.z});
}

void Camera::Render() {
  ++renderCount_;
  // Held as Ref and looked up again before each call, because one receiver may remove or disable
  // another.
  std::vector<Ref<Behaviour>> receivers;
  if (GameObject* object = GetGameObject()) {
    for (Behaviour* behaviour : object->GetComponents<Behaviour>()) {
      if (behaviour->IsActiveAndEnabled() && dynamic_cast<RenderImageReceiver*>(behaviour) != nullptr)
        receivers.emplace_back(behaviour);
    }
  }
  // Receivers run even without a target texture. With neither, nothing is drawn, but the handlers
  // below are still called.
  if (!receivers.empty()) {
    RenderThroughReceivers(receivers);
  } else if (RenderTexture* target = targetTexture_.Get()) {
    Guarded(this, [this, target] { RenderTargetDrawer::Draw(*this, *target); });
  }
  // A copy: a handler may add or remove handlers.
  const auto handlers = detail::MediaRuntime::Get().renderHandlers;
  for (const auto& [id, handler] : handlers) {
    Guarded(this, [this, &handler] { handler(*this); });
  }
}

// Hands the image from receiver to receiver. With two, the camera draws into A, the first turns A
// into B, and the second turns B into the target. The list must not be empty: the first temporary
// is released inside the loop.
void Camera::RenderThroughReceivers(const std::vector<Ref<Behaviour>>& receivers) {
  RenderTexture* target = targetTexture_.Get();
  const int width = GetPixelWidth();
  const int height = GetPixelHeight();
  const RenderTextureFormat format = target != nullptr ? target->GetFormat() : RenderTextureFormat::Default;
  RenderTexture* source = RenderTexture::GetTemporary(width, height, 24, format);
  Guarded(this, [this, source] { RenderTargetDrawer::Draw(*this, *source); });
  for (std::size_t i = 0; i < receivers.size(); ++i) {
    const bool last = i + 1 == receivers.size();
    // The last receiver writes to the camera's own target, and gets null when there is none.
    RenderTexture* destination = last ? target : RenderTexture::GetTemporary(width, height, 24, format);
    Behaviour* behaviour = receivers[i].Get();
    if (behaviour != nullptr && behaviour->IsActiveAndEnabled()) {
      auto* receiver = dynamic_cast<RenderImageReceiver*>(behaviour);
      Guarded(behaviour, [receiver, source, destination] { receiver->OnRenderImage(*source, destination); });
    } else if (destination != nullptr) {
      // Gone or switched off by an earlier one: the image passes on unchanged.
      Graphics::Blit(source, destination);
    }
    // Each temporary is released once it has been read. After the last pass source is the camera's
    // target, which is not released.
    RenderTexture::ReleaseTemporary(source);
    source = destination;
  }
}

void Camera::OnEnable() {
  detail::MediaRuntime::Get().Add(this);
}

void Camera::OnDisable() {
  detail::MediaRuntime::Get().Remove(this);
}

void Camera::DumpFields(nlohmann::json& fields) const {
  MonoBehaviour::DumpFields(fields);
  fields["orthographic"] = orthographic_;
  fields["orthographicSize"] = orthographicSize_;
  fields["depth"] = depth_;
  RenderTexture* target = targetTexture_.Get();
  fields["targetTexture"] = target != nullptr ? nlohmann::json(target->GetName()) : nlohmann::json(nullptr);
}

void Camera::AddCommandBuffer(CameraEvent when, std::shared_ptr<CommandBuffer> buffer) {
  if (!buffer) return;
  for (const auto& [event, listed] : commandBuffers_) {
    // The same buffer may be listed under several events, but once for each. The list keeps the
    // order of adding, and GetCommandBuffers returns it in that order.
    if (event == when && listed == buffer) return;
  }
  commandBuffers_.emplace_back(when, std::move(buffer));
}

void Camera::RemoveCommandBuffer(CameraEvent when, const CommandBuffer* buffer) {
  std::erase_if(commandBuffers_, [&](const auto& entry) { return entry.first == when && entry.second.get() == buffer; });
}

void Camera::RemoveCommandBuffers(CameraEvent when) {
  std::erase_if(commandBuffers_, [&](const auto& entry) { return entry.first == when; });
}

std::vector<std::shared_ptr<CommandBuffer>> Camera::GetCommandBuffers(CameraEvent when) const {
  std::vector<std::shared_ptr<CommandBuffer>> buffers;
  for (const auto& [event, buffer] : commandBuffers_) {
    if (event == when) buffers.push_back(buffer);
  }
  return buffers;
}

}  // namespace engine
