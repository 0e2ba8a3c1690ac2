/*
 * Keeps the mesh, material and texture that a UI element is drawn with. Setters only raise dirty
 * flags. Rebuild later clears them, lets OnPopulateMesh fill a vertex helper, passes it through
 * the object's mesh modifiers and stores the result in mesh_. Enabling registers the graphic with
 * UISystem and marks it dirty, and disabling takes it out again. A mesh given through
 * SetExternalMesh switches this building off, while material and texture lookups go on as before.
 */
#include "platform/engine/ui/Graphic.h"

#include <cmath>

#include <nlohmann/json.hpp>

#include "platform/engine/GameObject.h"
#include "platform/engine/Guard.h"
#include "platform/engine/assets/Material.h"
#include "platform/engine/assets/Mesh.h"
#include "platform/engine/assets/RenderTexture.h"
#include "platform/engine/assets/Shader.h"
#include "platform/engine/assets/Texture2D.h"
#include "platform/engine/ui/BaseMeshEffect.h"
#include "platform/engine/ui/Canvas.h"
#include "platform/engine/ui/CanvasGroup.h"
#include "platform/engine/ui/Clipping.h"
#include "platform/engine/ui/UISystem.h"

namespace engine::UI {

// Copies the look and the raycast setting only. The mesh, depth, rebuild count and external mesh
// flag keep their initial values, so a copy starts dirty, with an empty mesh, and has to be
// rebuilt before it shows anything.
Graphic::Graphic(const Graphic& other)
    : MonoBehaviour(other),
      material_(other.material_),
      color_(other.color_),
      tint_(other.tint_),
      raycastTarget_(other.raycastTarget_) {}

void Graphic::SetColor(const Color& color) {
  if (color_ == color) return;
  color_ = color;
  SetVerticesDirty();
}

// The static pointer keeps one material for all callers. If that material has been destroyed, the
// next call makes a new one, so callers should not store the raw pointer for long.
Material* Graphic::GetDefaultMaterial() {
  static std::shared_ptr<Material> material;
  if (!IsAlive(material)) {
    material = std::make_shared<Material>(
        std::make_shared<Shader>("UI/Default", std::vector<ShaderProperty>{}, 3000));
    material->SetName("Default UI Material");
  }
  return material.get();
}

Material* Graphic::GetMaterial() const {
  return IsAlive(material_) ? material_.get() : GetDefaultMaterial();
}

void Graphic::SetMaterial(Material* material) {
  std::shared_ptr<Material> next;
  // Shared ownership is recovered from the raw pointer, so the graphic keeps the material's memory
  // in place. A null or destroyed material leaves next empty, which GetMaterial reads as the
  // default.
  if (IsAlive(material)) next = std::static_pointer_cast<Material>(material->weak_from_this().lock());
  if (next == material_) return;
  material_ = std::move(next);
  SetMaterialDirty();
}

Texture* Graphic::GetMainTexture() const {
  if (const Material* material = GetMaterial(); material != nullptr) {
    if (Texture* texture = material->GetMainTexture(); IsAlive(texture)) return texture;
  }
  return Texture2D::GetWhiteTexture();
}

TextureView Graphic::GetTextureView() const {
  const Texture* texture = GetMainTexture();
  // An empty view stands for plain white, so the white texture needs no texel lookup.
  if (texture == nullptr || texture == Texture2D::GetWhiteTexture()) return {};
  // A render texture (an atlas a material shows) draws with its current surface.
  std::span<const Color32> texels;
  if (const auto* texture2D = dynamic_cast<const Texture2D*>(texture)) {
    texels = texture2D->GetTexels();
  } else if (const auto* render = dynamic_cast<const RenderTexture*>(texture)) {
    texels = render->GetTexels();
  }
  // The view is given out only when the texel count matches the size. A 4 by 4 texture with no
  // texels loaded has 0 instead of 16 and gives an empty view, so nothing reads past the end.
  if (texels.size() !=
      static_cast<std::size_t>(texture->GetWidth()) * static_cast<std::size_t>(texture->GetHeight())) {
    return {};
  }
  return {texture->GetWidth(), texture->GetHeight(), 4, reinterpret_cast<const std::uint8_t*>(texels.data())};
}

void Graphic::SetVerticesDirty() {
  verticesDirty_ = true;
}

void Graphic::SetMaterialDirty() {
  materialDirty_ = true;
}

void Graphic::SetAllDirty() {
  SetVerticesDirty();
  SetMaterialDirty();
}

void Graphic::Rebuild() {
  RectTransform* rect = GetRectTransform();
  // Remembers the rectangle this build belongs to, also for an external mesh, so that a later
  // change of size can be told apart.
  builtRect_ = rect != nullptr ? rect->GetRect() : Rect{};
  // Cleared before the mesh is filled, so a change made by OnPopulateMesh or a modifier marks the
  // graphic dirty again and is not lost.
  verticesDirty_ = false;
  materialDirty_ = false;
  if (externalMesh_) return;  // the mesh handed in stays
  VertexHelper helper;
  OnPopulateMesh(helper);
  if (GameObject* object = GetGameObject()) {
    for (Component* component : object->GetAllComponents()) {
      auto* modifier = dynamic_cast<IMeshModifier*>(component);
      if (modifier == nullptr) continue;
      if (auto* behaviour = dynamic_cast<Behaviour*>(component);
          behaviour != nullptr && !behaviour->IsEnabled() && !modifier->ModifiesMeshWhileDisabled()) {
        continue;
      }
      // Modifiers share one helper, so each works on the output of the one before it, and
      // component order changes the result.
      Guarded(component, [&] { modifier->ModifyMesh(helper); });
    }
  }
  helper.FillMesh(mesh_);
  ++rebuildCount_;
  OnRebuilt();
}

RectTransform* Graphic::GetRectTransform() const {
  return dynamic_cast<RectTransform*>(GetTransform());
}

Canvas* Graphic::GetCanvas() const {
  // The search starts at the graphic's own object and passes over disabled canvases, so a graphic
  // under a disabled nested canvas belongs to the next enabled one further up.
  for (const GameObject* at = GetGameObject(); at != nullptr; at = at->GetParent()) {
    for (Canvas* canvas : at->GetComponents<Canvas>()) {
      if (canvas->IsEnabled()) return canvas;
    }
  }
  return nullptr;
}

bool Graphic::Raycast(Vector2 screenPoint, const ScreenCamera* camera) const {
  if (!CanvasGroup::AllowsRaycasts(GetGameObject())) return false;
  if (!Clipping::IsVisibleAt(*this, screenPoint, camera)) return false;  // masked away
  return IsRaycastLocationValid(screenPoint, camera);
}

Rect Graphic::GetPixelAdjustedRect() const {
  const RectTransform* rect = GetRectTransform();
  return rect != nullptr ? rect->GetRect() : Rect{};
}

Vector2 Graphic::PixelAdjustPoint(Vector2 point) const {
  const Canvas* canvas = GetCanvas();
  if (canvas == nullptr) return point;
  const Canvas* root = canvas->GetRootCanvas();
  if (root == nullptr || !root->GetPixelPerfect() || root->GetRenderMode() == RenderMode::WorldSpace) return point;
  const Transform* transform = GetTransform();
  if (transform == nullptr) return point;
  const ScreenCamera* camera = root->GetRenderCamera();
  // The point goes from local to world to screen, is rounded there and comes back the same way. A
  // screen x of 10.4 becomes 10. Only x and y are rounded, and z is kept so the way back uses the
  // same depth. Without a camera, world units are taken as pixels.
  const Vector3 world = transform->TransformPoint({point.x, point.y, 0});
  Vector3 screen = camera != nullptr ? camera->WorldToScreenPoint(world) : world;
  if (!std::isfinite(screen.x) || !std::isfinite(screen.y)) return point;
  screen.x = std::round(screen.x);
  screen.y = std::round(screen.y);
  const Vector3 snappedWorld = camera != nullptr ? camera->ScreenToWorldPoint(screen) : screen;
  const Vector3 local = transform->InverseTransformPoint(snappedWorld);
  return {local.x, local.y};
}

// Replaces the mesh at once, without a rebuild or a change to the rebuild count. Colours and
// texture coordinates may be shorter than the vertex list, and the remaining vertices keep the
// UIVertex defaults.
void Graphic::SetExternalMesh(const Mesh& mesh) {
  mesh_.Clear();
  mesh_.vertices.reserve(mesh.vertices.size());
  for (std::size_t i = 0; i < mesh.vertices.size(); ++i) {
    UIVertex vertex;
    vertex.position = mesh.vertices[i];
    if (i < mesh.colors.size()) vertex.color = mesh.colors[i];
    if (i < mesh.uv.size()) vertex.uv0 = mesh.uv[i];
    mesh_.vertices.push_back(vertex);
  }
  const auto count = static_cast<int>(mesh_.vertices.size());
  // Steps through whole triples, so one or two leftover indices are ignored. With 3 vertices the
  // valid indices are 0 to 2, and a triangle naming 3 is left out.
  for (std::size_t i = 0; i + 2 < mesh.triangles.size(); i += 3) {
    const int a = mesh.triangles[i];
    const int b = mesh.triangles[i + 1];
    const int c = mesh.triangles[i + 2];
    if (a < 0 || b < 0 || c < 0 || a >= count || b >= count || c >= count) continue;
    mesh_.indices.insert(mesh_.indices.end(), {a, b, c});
  }
  externalMesh_ = true;
}

void Graphic::OnPopulateMesh(VertexHelper& helper) {
  helper.Clear();
  const Rect r = GetPixelAdjustedRect();
  const Color32 color = ToColor32(color_);
  // Corners run bottom-left, top-left, top-right, bottom-right, with the texture stretched once
  // over the rectangle.
  const UIVertex quad[4] = {{{r.XMin(), r.YMin(), 0}, color, {0, 0}},
                            {{r.XMin(), r.YMax(), 0}, color, {0, 1}},
                            {{r.XMax(), r.YMax(), 0}, color, {1, 1}},
                            {{r.XMax(), r.YMin(), 0}, color, {1, 0}}};
  helper.AddUIVertexQuad(quad);
}

void Graphic::Awake() {
  // GetRectTransform casts the object's transform and gives null for a plain one, so the rectangle
  // is ensured here first.
  GetGameObject()->GetOrAddComponent<RectTransform>();
}

void Graphic::OnEnable() {
  UISystem::Get().Register(this);
  SetAllDirty();
}

void Graphic::OnDisable() {
  if (UISystem* system = UISystem::Find()) system->Unregister(this);
  // Resets the drawing place, as a disabled graphic is no longer in the drawing order.
  depth_ = -1;
}

void Graphic::OnDestroy() {
  if (UISystem* system = UISystem::Find()) system->Unregister(this);
}

void Graphic::DumpFields(nlohmann::json& fields) const {
  MonoBehaviour::DumpFields(fields);
  fields["color"] = {color_.r, color_.g, color_.b, color_.a};
  fields["raycastTarget"] = raycastTarget_;
  // Names the material set on the graphic, so the text is empty while the default material is in
  // use.
  fields["material"] = material_ ? material_->GetName() : "";
  fields["vertexCount"] = mesh_.vertices.size();
}

}  // namespace engine::UI
