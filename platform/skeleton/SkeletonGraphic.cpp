/*
 * Draws a posed skeleton as UI quads and keeps that mesh in step with the playback. The setters
 * and Update change playback_ or atlas_ first and then mark the graphic dirty; OnPopulateMesh
 * later reads the pose and writes the vertices. Awake makes the state, OnEnable hooks Update into
 * the animation phase, and OnDisable and OnDestroy unhook it. The texture comes from
 * GetMainTexture but the region coordinates from atlas_, so the two have to describe the same
 * page.
 */
#include "platform/skeleton/SkeletonGraphic.h"

#include <cmath>
#include <numbers>

#include <nlohmann/json.hpp>

#include "platform/engine/math/Color.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Time.h"
#include "platform/engine/assets/Material.h"
// Its header needs the complete texture type first.
#include "platform/engine/assets/Texture2D.h"
#include "platform/engine/assets/SkeletonDataAsset.h"
#include "platform/skeleton/Atlas.h"
#include "platform/skeleton/SkeletonAssets.h"
#include "platform/skeleton/SkeletonPhaseHook.h"

namespace skeleton {

using engine::UI::UIVertex;

// The hook fields keep their defaults instead of being copied: a copied id would stop the new
// component from hooking itself and let it remove the original's handler.
SkeletonGraphic::SkeletonGraphic(const SkeletonGraphic& other)
    : engine::UI::Graphic(other), playback_(other.playback_), asset_(other.asset_), atlas_(other.atlas_) {}

void SkeletonGraphic::SetSkeletonData(std::shared_ptr<const SkeletonData> data) {
  playback_.SetData(std::move(data));
  SetVerticesDirty();
}

void SkeletonGraphic::ClearSkeletonData() {
  asset_.reset();
  atlas_.reset();
  playback_.SetData(nullptr);
  SetAllDirty();
}

void SkeletonGraphic::SetSkeletonDataAsset(engine::SkeletonDataAsset* asset) {
  if (!engine::IsAlive(asset)) {
    ClearSkeletonData();
    return;
  }
  // Stored assets are shared; one that is not is used without being kept.
  asset_ = std::static_pointer_cast<engine::SkeletonDataAsset>(asset->weak_from_this().lock());
  atlas_ = LoadAtlas(*asset);
  playback_.SetData(LoadSkeletonData(*asset));
  // The asset can also supply the main texture, so more than the vertices may be out of date.
  SetAllDirty();
}

engine::SkeletonDataAsset* SkeletonGraphic::GetSkeletonDataAsset() const noexcept {
  return engine::IsAlive(asset_) ? asset_.get() : nullptr;
}

void SkeletonGraphic::SetAtlas(std::shared_ptr<const Atlas> atlas) {
  atlas_ = std::move(atlas);
  SetVerticesDirty();
}

bool SkeletonGraphic::Initialize(bool overwrite) {
  const bool valid = playback_.Initialize(overwrite);
  // Marked dirty even on failure, because without data the playback drops its skeleton and the old
  // quads must go.
  SetVerticesDirty();
  return valid;
}

void SkeletonGraphic::ClearState() {
  playback_.Clear();
  SetVerticesDirty();
}

void SkeletonGraphic::Update(float seconds) {
  if (!playback_.IsValid()) return;
  playback_.Update(seconds);
  SetVerticesDirty();
}

engine::Texture* SkeletonGraphic::GetMainTexture() const {
  // A live override without a live texture falls through to the asset's pages instead of ending
  // the search.
  if (engine::Material* material = GetMaterialOverride(); engine::IsAlive(material)) {
    if (engine::Texture* texture = material->GetMainTexture(); engine::IsAlive(texture)) return texture;
  }
  if (engine::IsAlive(asset_)) {
    auto textures = asset_->GetTextures();
    if (!textures.empty()) return textures.front();
  }
  return engine::UI::Graphic::GetMainTexture();
}

namespace {

// The region's texture corners for the picture's bottom-left, top-left, top-right and bottom-right
// (v from the bottom, as meshes carry it). A region turned clockwise by 90 degrees shows its
// picture's top-left at the packed rectangle's top-right, and so on round.
void RegionUvs(const AtlasRegion* region, engine::Vector2 out[4]) {
  if (region == nullptr) {
    out[0] = {0, 0};
    out[1] = {0, 1};
    out[2] = {1, 1};
    out[3] = {1, 0};
    return;
  }
  // The region's v runs down from the top, so it is flipped: v 0.25 and v2 0.5 become 0.75 for the
  // top edge and 0.5 for the bottom.
  const engine::Vector2 packed[4] = {{region->u, 1 - region->v2},
                                     {region->u, 1 - region->v},
                                     {region->u2, 1 - region->v},
                                     {region->u2, 1 - region->v2}};
  // With rotation 90 the turn is 1, so the picture's bottom-left takes packed[1], the rectangle's
  // top-left; 360 wraps back to no turn.
  const int turn = (region->rotation / 90) % 4;
  for (int i = 0; i < 4; ++i) out[i] = packed[(i + turn) % 4];
}

}  // namespace

void SkeletonGraphic::OnPopulateMesh(engine::UI::VertexHelper& helper) {
  // Cleared before the null check so that a dropped skeleton leaves an empty mesh.
  helper.Clear();
  const Skeleton* skeleton = playback_.GetSkeleton();
  if (skeleton == nullptr) return;
  const engine::Color tint = GetColor();
  const Color& whole = skeleton->GetColor();
  const std::vector<Bone>& bones = skeleton->GetBones();
  const std::vector<Slot>& slots = skeleton->GetSlots();
  for (int i = 0; i < static_cast<int>(slots.size()); ++i) {
    const Attachment* attachment = skeleton->GetAttachment(i);
    if (attachment == nullptr) continue;
    const Slot& slot = slots[static_cast<std::size_t>(i)];
    const Bone& bone = bones[static_cast<std::size_t>(slot.data->bone)];
    const Color c = whole * slot.color;
    const engine::Color32 color = engine::ToColor32({tint.r * c.r, tint.g * c.g, tint.b * c.b, tint.a * c.a});

    // The attachment's corners in its bone's space, then the bone's world transform.
    const float hw = attachment->width * attachment->scaleX / 2;
    const float hh = attachment->height * attachment->scaleY / 2;
    const float radians = attachment->rotation * std::numbers::pi_v<float> / 180;
    const float cs = std::cos(radians), sn = std::sin(radians);
    // The corner order matches RegionUvs. A negative scale swaps the corners' sides while the
    // texture coordinates stay put, which mirrors the picture.
    const float local[4][2] = {{-hw, -hh}, {-hw, hh}, {hw, hh}, {hw, -hh}};
    engine::Vector2 uvs[4];
    RegionUvs(atlas_ ? atlas_->FindRegion(attachment->path) : nullptr, uvs);
    UIVertex quad[4];
    for (int k = 0; k < 4; ++k) {
      // For width 40, height 20, unit scale and rotation 90, the corner (-20, -10) turns to (10,
      // -20) before the attachment's x and y are added.
      const float lx = local[k][0] * cs - local[k][1] * sn + attachment->x;
      const float ly = local[k][0] * sn + local[k][1] * cs + attachment->y;
      const float wx = bone.a * lx + bone.b * ly + bone.worldX + skeleton->x;
      const float wy = bone.c * lx + bone.d * ly + bone.worldY + skeleton->y;
      quad[k] = {{wx, wy, 0}, color, uvs[k]};
    }
    helper.AddUIVertexQuad(quad);
  }
}

void SkeletonGraphic::Awake() {
  engine::UI::Graphic::Awake();
  // Passing false keeps a state made before waking; a copy arrives with data but no state and gets
  // one here.
  playback_.Initialize(false);
}

void SkeletonGraphic::OnEnable() {
  engine::UI::Graphic::OnEnable();
  Hook();
}

void SkeletonGraphic::OnDisable() {
  Unhook();
  engine::UI::Graphic::OnDisable();
}

void SkeletonGraphic::OnDestroy() {
  // Does nothing when OnDisable has already unhooked, since the id is then 0.
  Unhook();
  playback_.Clear();
  engine::UI::Graphic::OnDestroy();
}

void SkeletonGraphic::Hook() {
  hookId_ = HookAnimationPhase(this, hookedPlayer_, hookId_,
                               [](SkeletonGraphic& self) { self.Update(engine::Time::GetDeltaTime()); });
}

void SkeletonGraphic::Unhook() {
  UnhookAnimationPhase(hookedPlayer_, hookId_);
}

void SkeletonGraphic::DumpFields(nlohmann::json& fields) const {
  engine::UI::Graphic::DumpFields(fields);
  DumpPlayback(playback_, fields);
}

}  // namespace skeleton
