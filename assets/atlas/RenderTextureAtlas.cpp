/*
 * Packs icons into the cells of one render texture and hands out a material and a rectangle to
 * show them with. GetIcon picks a cell and, when it holds no finished picture, clears it and asks
 * the texture source; the completion comes back to DrawIcon, which blits into the cell. A slot
 * moves between the in-use, released and free stores, and its id ties each request to the slot it
 * was made for. ReleaseIcon parks a cell with its picture, and Rebuild turns parked cells into
 * free ones once the texture content is lost. After Release the atlas refuses new icons and
 * ignores late textures.
 */
#include "assets/atlas/RenderTextureAtlas.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <exception>
#include <limits>
#include <span>
#include <utility>
#include <vector>

#include "assets/atlas/AtlasManager.h"
#include "assets/atlas/AtlasRegistry.h"
#include "platform/engine/Console.h"
#include "platform/engine/assets/Graphics.h"
#include "platform/engine/assets/Shader.h"
#include "platform/engine/assets/Texture2D.h"

namespace club {

namespace {

// How many cells of `cell` pixels fit into `side` pixels with the spacing before and between them;
// 0 for a zero divisor.
std::int64_t CellsAlong(std::int32_t side, std::int32_t cell, std::int32_t spacing) {
  // Widened to 64 bits so that the sums cannot overflow. A side of 256 with cells of 50 and
  // spacing 1 gives 257 / 51 = 5.
  const std::int64_t divisor = static_cast<std::int64_t>(cell) + spacing;
  if (divisor == 0) return 0;
  return std::max<std::int64_t>(0, (static_cast<std::int64_t>(side) + spacing) / divisor);
}

// The texels of a texture of either kind, rows from the bottom up; empty when it has none of the
// size it claims.
std::span<const engine::Color32> TexelsOf(const engine::Texture& texture) {
  std::span<const engine::Color32> texels;
  if (const auto* texture2D = dynamic_cast<const engine::Texture2D*>(&texture)) texels = texture2D->GetTexels();
  if (const auto* render = dynamic_cast<const engine::RenderTexture*>(&texture)) texels = render->GetTexels();
  // A span whose length differs from width times height is refused, so the caller can index by row
  // and column without leaving it.
  const auto expected = static_cast<std::size_t>(texture.GetWidth()) * static_cast<std::size_t>(texture.GetHeight());
  if (expected == 0 || texels.size() != expected) return {};
  return texels;
}

// The first and one-past-last texel whose centre lies in [from, to) of a side of `size` texels.
std::pair<int, int> CoveredTexels(float from, float to, int size) {
  // Clamping to just outside the side keeps the casts to int in range. The half shifts from edges
  // to centres: from 1.0 to 3.0 gives ceil(0.5) = 1 and ceil(2.5) = 3, so texels 1 and 2 are
  // covered.
  const float limit = static_cast<float>(size) + 1.0f;
  const float first = std::ceil(std::clamp(from, -1.0f, limit) - 0.5f);
  const float last = std::ceil(std::clamp(to, -1.0f, limit) - 0.5f);
  return {std::max(0, static_cast<int>(first)), std::min(size, static_cast<int>(last))};
}

// Nearest-texel copy of the whole source into the draw rectangle of the target.
void DrawIconRender(const engine::Texture& source, engine::RenderTexture& target,
                    const engine::Material& material) {
  const engine::Vector4 rect = material.GetVector(RenderTextureAtlas::DrawRectProperty);
  if (!std::isfinite(rect.x) || !std::isfinite(rect.y) || !std::isfinite(rect.z) || !std::isfinite(rect.w)) return;
  const int width = target.GetWidth();
  const int height = target.GetHeight();
  // Held to a range whose extent stays finite (a far edge only stretches the picture).
  const auto texels = [](float coordinate, int side) {
    const float limit = static_cast<float>(engine::Texture2D::kMaxSide);
    return std::clamp(coordinate * static_cast<float>(side), -limit, limit);
  };
  const float x0 = texels(rect.x, width);
  const float x1 = texels(rect.z, width);
  const float y0 = texels(rect.y, height);
  const float y1 = texels(rect.w, height);
  // An empty or reversed rectangle draws nothing; this also keeps the divisions by the extent
  // below from dividing by zero.
  if (!(x1 > x0) || !(y1 > y0)) return;
  std::span<const engine::Color32> from = TexelsOf(source);
  if (from.empty()) return;
  // A texture drawn into itself reads its content from before the draw.
  std::vector<engine::Color32> own;
  if (&source == &target) {
    own.assign(from.begin(), from.end());
    from = own;
  }
  const int sourceWidth = source.GetWidth();
  const int sourceHeight = source.GetHeight();
  const auto [firstX, endX] = CoveredTexels(x0, x1, width);
  const auto [firstY, endY] = CoveredTexels(y0, y1, height);
  std::span<engine::Color32> to = target.GetTexels();
  for (int y = firstY; y < endY; ++y) {
    // The position is measured from the unclipped edges, so a rectangle reaching past the target
    // shows the matching part of the picture. With edges 1 and 5 and a source 2 texels high, row 3
    // gives (3.5 - 1) / 4 = 0.625, times 2 is 1.25, so source row 1. The outer clamp catches a
    // value of exactly 1, which would index one past the end.
    const float v = (static_cast<float>(y) + 0.5f - y0) / (y1 - y0);
    const int sy = std::clamp(static_cast<int>(std::clamp(v, 0.0f, 1.0f) * static_cast<float>(sourceHeight)), 0,
                              sourceHeight - 1);
    for (int x = firstX; x < endX; ++x) {
      const float u = (static_cast<float>(x) + 0.5f - x0) / (x1 - x0);
      const int sx = std::clamp(static_cast<int>(std::clamp(u, 0.0f, 1.0f) * static_cast<float>(sourceWidth)), 0,
                                sourceWidth - 1);
      to[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)] =
          from[static_cast<std::size_t>(sy) * static_cast<std::size_t>(sourceWidth) + static_cast<std::size_t>(sx)];
    }
  }
}

}  // namespace

void RenderTextureAtlas::InstallIconRenderDraw() {
  engine::Graphics::SetShaderDraw(IconRenderShaderName, &DrawIconRender);
}

std::shared_ptr<RenderTextureAtlas> RenderTextureAtlas::Create(std::int32_t width, std::int32_t height,
                                                               engine::RenderTextureFormat format,
                                                               std::int32_t iconWidth, std::int32_t iconHeight,
                                                               std::int32_t spacing, TextureSource source) {
  auto atlas = std::make_shared<RenderTextureAtlas>(Token{}, width, height, format, iconWidth, iconHeight, spacing,
                                                    std::move(source));
  // Registering has to wait until the shared pointer exists, because the registry stores a weak
  // pointer made from it; the constructor could not do this.
  if (AtlasManager::HasInstance()) {
    if (const std::shared_ptr<AtlasRegistry>& registry = AtlasManager::Instance()->Registry()) {
      registry->Register(atlas);
    }
  }
  return atlas;
}

// The cursor starts one spacing in from both edges. iconU_ and iconV_ are computed from
// texelWidth_ and texelHeight_, so the class must go on declaring those first, since members are
// initialised in declaration order. With a width of 256 and icons of 50, iconU_ is 50 / 256 =
// 0.1953125.
RenderTextureAtlas::RenderTextureAtlas(Token, std::int32_t width, std::int32_t height,
                                       engine::RenderTextureFormat format, std::int32_t iconWidth,
                                       std::int32_t iconHeight, std::int32_t spacing, TextureSource source)
    : width_(width),
      height_(height),
      iconWidth_(iconWidth),
      iconHeight_(iconHeight),
      spacing_(spacing),
      source_(std::move(source)),
      cursorX_(spacing),
      cursorY_(spacing),
      texelWidth_(width > 0 ? 1.0f / static_cast<float>(width) : 0.0f),
      texelHeight_(height > 0 ? 1.0f / static_cast<float>(height) : 0.0f),
      iconU_(static_cast<float>(iconWidth) * texelWidth_),
      iconV_(static_cast<float>(iconHeight) * texelHeight_) {
  const std::int64_t cells = CellsAlong(width, iconWidth, spacing) * CellsAlong(height, iconHeight, spacing);
  capacity_ = static_cast<std::int32_t>(std::min<std::int64_t>(cells, std::numeric_limits<std::int32_t>::max()));
  // Sizes where not even one cell fits make an atlas that takes no name.
  const auto fits = [spacing](std::int32_t cell, std::int32_t side) {
    // One cell needs a gap on both sides: 50 pixels with spacing 1 take 52. Marking the atlas full
    // from the start keeps GetIcon from ever using the cursor for such sizes.
    return cell > 0 && spacing >= 0 && static_cast<std::int64_t>(cell) + 2 * static_cast<std::int64_t>(spacing) <= side;
  };
  full_ = !fits(iconWidth, width) || !fits(iconHeight, height);

  engine::RenderTexture* target = engine::RenderTexture::New(width, height, 0, format);
  target->SetName("RenderTextureAtlas");
  target->SetUseMipMap(false);
  target->Create();
  target->DiscardContents();
  target->SetFilterMode(engine::FilterMode::Point);
  target->SetWrapMode(engine::TextureWrapMode::Clamp);
  target_ = target;

  // Without the shader there is no draw material and DrawInto does nothing; cells are still handed
  // out, but no picture gets into them.
  if (engine::Shader* shader = engine::Shader::Find(IconRenderShaderName)) {
    // A draw already set for this shader is left in place.
    if (!engine::Graphics::HasShaderDraw(IconRenderShaderName)) InstallIconRenderDraw();
    drawMaterial_ = engine::Material::New(shader);
    ClearAll();
  }
}

engine::Texture2D* RenderTextureAtlas::ClearTexture() {
  static engine::Ref<engine::Texture2D> clear;
  if (!clear) {
    engine::Texture2D* texture = engine::Texture2D::New(2, 2, engine::TextureFormat::ARGB32, false);
    const std::array<engine::Color32, 4> transparent{};
    texture->SetPixels32(transparent);
    texture->Apply(false, true);
    clear = texture;
  }
  return clear.Get();
}

void RenderTextureAtlas::DrawInto(engine::Texture* source, const engine::Rect& uvRect) {
  engine::Material* material = drawMaterial_.Get();
  engine::RenderTexture* target = target_.Get();
  if (material == nullptr || target == nullptr) return;
  // One draw material serves all the cells, so the rectangle must be set right before each blit.
  material->SetVector(DrawRectProperty, {uvRect.XMin(), uvRect.YMin(), uvRect.XMax(), uvRect.YMax()});
  engine::Graphics::Blit(source, target, material);
}

void RenderTextureAtlas::ClearAll() {
  DrawInto(ClearTexture(), engine::Rect(0, 0, 1, 1));
}

// Tries the cheapest cell first: the slot already in use, then the name's own released cell, then
// a free cell. After that it takes over another name's released cell if the grid is used up, or
// else the next unused grid position. The outputs are reset at the start, so a refusal leaves no
// stale values behind.
bool RenderTextureAtlas::GetIcon(const std::string& name, const std::string& materialKey,
                                 engine::Material*& material, engine::Rect& uvRect) {
  material = nullptr;
  uvRect = engine::Rect();
  if (name.empty() || released_) return false;

  AtlasSlot* slot = nullptr;
  bool fill = false;
  if (auto used = inUse_.find(name); used != inUse_.end()) {
    if (used->second) {
      // The result needs no check: a slot in this map has a count of at least 1, because
      // ReleaseIcon moves it out when the count reaches 0.
      used->second->AddRef();
      slot = used->second.get();
    } else {
      inUse_.erase(used);
    }
  }
  if (slot == nullptr) {
    if (auto released = releasedSlots_.find(name); released != releasedSlots_.end() && released->second) {
      std::unique_ptr<AtlasSlot> old = std::move(released->second);
      releasedSlots_.erase(released);
      // Saved before TakeCellOf recycles the record. A finished picture is reused with no request;
      // an unfinished one must be asked for again, because the new slot has a new id and DrawIcon
      // will ignore the texture still on its way for the old one.
      const bool drawn = old->drawn;
      slot = TakeCellOf(name, std::move(old));
      slot->drawn = drawn;
      fill = !drawn;
    } else if (!freeSlots_.empty()) {
      // Free cells come from Rebuild and hold no usable picture, so they are always filled.
      std::unique_ptr<AtlasSlot> old = std::move(freeSlots_.back());
      freeSlots_.pop_back();
      slot = TakeCellOf(name, std::move(old));
      fill = true;
    } else if (full_) {
      // Empty entries go first so that the front of the map is sure to hold a slot. The cell taken
      // is the one whose name sorts first, not the one released longest ago, and its former
      // picture is lost.
      std::erase_if(releasedSlots_, [](const auto& entry) { return !entry.second; });
      if (releasedSlots_.empty()) return false;
      std::unique_ptr<AtlasSlot> old = std::move(releasedSlots_.begin()->second);
      releasedSlots_.erase(releasedSlots_.begin());
      slot = TakeCellOf(name, std::move(old));
      fill = true;
    } else {
      // The rectangle is the pixel position and size scaled to the 0 to 1 range of texture
      // coordinates.
      const engine::Rect cell(static_cast<float>(cursorX_) * texelWidth_, static_cast<float>(cursorY_) * texelHeight_,
                              iconU_, iconV_);
      std::unique_ptr<AtlasSlot> fresh = AtlasSlot::Create(name, cursorX_, cursorY_, cell);
      fresh->AddRef();
      slot = fresh.get();
      inUse_[name] = std::move(fresh);
      cursorX_ += iconWidth_ + spacing_;
      // Checks that another cell and its trailing gap fit in the row. With width 256, icons of 50
      // and spacing 1 the cells start at 1, 52, 103, 154 and 205; the next start would be 256, and
      // 256 + 51 exceeds 256, so the cursor returns to 1 and moves down by 51. When no further row
      // fits, the grid is used up for good.
      if (cursorX_ + iconWidth_ + spacing_ > width_) {
        cursorX_ = spacing_;
        cursorY_ += iconHeight_ + spacing_;
        if (cursorY_ + iconHeight_ + spacing_ > height_) full_ = true;
      }
      fill = true;
    }
  }
  uvRect = slot->uvRect;
  // The texture may arrive inside the request; the slot is in place by then.
  if (fill) Fill(*slot);
  material = MaterialFor(materialKey);
  return true;
}

// A new record, not a renamed one, gives the cell a new id, so a texture requested for its earlier
// holder fails the id check in DrawIcon. The old record must not be null and must already be out
// of its store. It is recycled last, after its position has been read.
AtlasSlot* RenderTextureAtlas::TakeCellOf(const std::string& name, std::unique_ptr<AtlasSlot> old) {
  std::unique_ptr<AtlasSlot> fresh = AtlasSlot::Create(name, old->x, old->y, old->uvRect);
  fresh->AddRef();
  AtlasSlot* slot = fresh.get();
  inUse_[name] = std::move(fresh);
  AtlasSlot::Recycle(std::move(old));
  return slot;
}

void RenderTextureAtlas::Fill(const AtlasSlot& slot) {
  // Copied because the request can run outside code that may end the slot while the name is still
  // being used.
  const std::string name = slot.name;
  const std::int32_t id = slot.id;
  // Clearing first keeps the cell's former icon from showing until the new texture arrives.
  DrawInto(ClearTexture(), slot.uvRect);
  RequestIconTexture(name, id);
}

// An unknown key falls back to the display material, just as an empty one does.
engine::Material* RenderTextureAtlas::MaterialFor(const std::string& key) {
  if (!key.empty()) {
    if (auto it = extraMaterials_.find(key); it != extraMaterials_.end() && it->second) return it->second.Get();
  }
  return DefaultMaterial();
}

bool RenderTextureAtlas::ReleaseIcon(const std::string& name) {
  if (name.empty()) return false;
  auto used = inUse_.find(name);
  if (used == inUse_.end()) return false;
  if (!used->second) {
    inUse_.erase(used);
    return false;
  }
  AtlasSlot& slot = *used->second;
  // With two takers the count goes from 2 to 1 and the slot stays in use; with one it reaches 0
  // and the slot is parked below.
  if (slot.refCount > 0) {
    --slot.refCount;
    if (slot.refCount > 0) return true;
  }
  // A record already parked under this name is recycled before it is replaced. The parked slot
  // keeps its id and drawn flag, so a texture still on its way can finish the picture.
  std::unique_ptr<AtlasSlot>& kept = releasedSlots_[name];
  AtlasSlot::Recycle(std::move(kept));
  kept = std::move(used->second);
  inUse_.erase(used);
  return true;
}

bool RenderTextureAtlas::IsFull() const {
  if (released_) return true;
  // A capacity of 0 makes this true at once, even with nothing in use.
  if (static_cast<std::int64_t>(inUse_.size()) >= capacity_) return true;
  // Once the grid is used up, only a released or free cell can take a new name.
  return full_ && releasedSlots_.empty() && freeSlots_.empty();
}

bool RenderTextureAtlas::AddMaterial(const std::string& key, engine::Shader* shader) {
  if (key.empty() || extraMaterials_.count(key) != 0 || released_) return false;
  extraMaterials_[key] = engine::Material::New(shader);
  return true;
}

void RenderTextureAtlas::RequestIconTexture(const std::string& name, std::int32_t slotId) {
  // Without a source the cell simply stays clear.
  if (!source_) return;
  std::weak_ptr<RenderTextureAtlas> self = weak_from_this();
  source_(name, TextureFlagCallback([self, name, slotId](engine::Texture2D* texture, bool final) {
            // An atlas released or gone since the request draws nothing.
            if (std::shared_ptr<RenderTextureAtlas> atlas = self.lock()) atlas->DrawIcon(name, slotId, final, texture);
          }));
}

// Looks among the released slots too, so a texture that arrives after its last taker left still
// completes the parked picture. A texture that is not final is drawn but leaves the slot open, so
// a later one can replace it; after the final one, further arrivals are ignored.
void RenderTextureAtlas::DrawIcon(const std::string& name, std::int32_t slotId, bool final, engine::Texture* texture) {
  if (released_ || !engine::IsAlive(texture) || !target_) return;
  AtlasSlot* slot = nullptr;
  if (auto used = inUse_.find(name); used != inUse_.end()) {
    slot = used->second.get();
  } else if (auto released = releasedSlots_.find(name); released != releasedSlots_.end()) {
    slot = released->second.get();
  }
  if (slot == nullptr || slot->id != slotId || slot->drawn) return;
  DrawInto(texture, slot->uvRect);
  if (final) slot->drawn = true;
}

engine::Material* RenderTextureAtlas::DefaultMaterial() {
  if (released_) return nullptr;
  if (!displayMaterial_) {
    engine::Shader* shader = engine::Shader::Find(GrayShaderName);
    if (shader == nullptr) return nullptr;
    engine::Material* material = engine::Material::New(shader);
    // The material refers to the target object itself, which Rebuild recreates in place, so it
    // stays valid after a loss of content.
    material->SetMainTexture(target_.Get());
    displayMaterial_ = material;
  }
  return displayMaterial_.Get();
}

// Does nothing while the texture is still created, which makes it cheap enough to call every
// frame.
void RenderTextureAtlas::Rebuild() {
  engine::RenderTexture* target = target_.Get();
  if (released_ || target == nullptr || target->IsCreated()) return;
  target->Create();
  target->DiscardContents();
  ClearAll();
  // Requests are collected first and sent last, because a source may answer at once and change the
  // maps during the walk.
  std::vector<std::pair<std::string, std::int32_t>> requests;
  for (auto& [name, slot] : inUse_) {
    if (!slot) continue;
    // DrawIcon refuses a slot marked drawn, so the flag must be cleared before the picture can be
    // drawn again. The slot keeps its id and its rectangle, so images already showing it need no
    // update.
    slot->drawn = false;
    requests.emplace_back(name, slot->id);
  }
  for (auto& [name, slot] : releasedSlots_) {
    // The parked pictures are gone, so the cells lose their names; left as released with the drawn
    // flag set, they would be handed out blank by GetIcon.
    if (slot) freeSlots_.push_back(std::move(slot));
  }
  releasedSlots_.clear();
  for (const auto& [name, id] : requests) RequestIconTexture(name, id);
}

void RenderTextureAtlas::Release() {
  if (released_) return;
  // Set before anything is destroyed, so that a call arriving meanwhile, such as DrawIcon, already
  // finds the atlas closed. It also makes a second Release do nothing.
  released_ = true;
  engine::DestroyImmediate(target_.Get());
  engine::DestroyImmediate(drawMaterial_.Get());
  engine::DestroyImmediate(displayMaterial_.Get());
  for (auto& [key, material] : extraMaterials_) engine::DestroyImmediate(material.Get());
  target_.Reset();
  drawMaterial_.Reset();
  displayMaterial_.Reset();
  extraMaterials_.clear();
  inUse_.clear();
  releasedSlots_.clear();
  freeSlots_.clear();
  // The manager may be gone before its atlases, so its instance is asked for only when there is
  // one.
  if (AtlasManager::HasInstance()) {
    if (const std::shared_ptr<AtlasRegistry>& registry = AtlasManager::Instance()->Registry()) {
      registry->Unregister(this);
    }
  }
}

const AtlasSlot* RenderTextureAtlas::FindInUse(const std::string& name) const {
  auto it = inUse_.find(name);
  return it != inUse_.end() ? it->second.get() : nullptr;
}

const AtlasSlot* RenderTextureAtlas::FindReleased(const std::string& name) const {
  auto it = releasedSlots_.find(name);
  return it != releasedSlots_.end() ? it->second.get() : nullptr;
}

}  // namespace club
