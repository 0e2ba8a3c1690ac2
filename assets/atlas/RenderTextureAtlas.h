#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "assets/atlas/AtlasSlot.h"
#include "assets/loaders/UIResourceManager.h"
#include "platform/engine/math/Rect.h"
#include "platform/engine/Ref.h"
#include "platform/engine/assets/Material.h"
#include "platform/engine/assets/RenderTexture.h"

namespace engine {
class Shader;
class Texture;
class Texture2D;
}  // namespace engine

namespace club {

// A render texture divided into equal cells: each icon name is drawn once into a cell and shown by
// any number of images through one material and the cell's rectangle. Cells are counted per name; a
// released cell keeps its picture until another name needs the room, so taking the name back costs
// nothing. When the device loses the texture's content, Rebuild draws the icons in use again.
// Made with Create (the texture completions hold the atlas weakly); main thread only.
class RenderTextureAtlas : public std::enable_shared_from_this<RenderTextureAtlas> {
 public:
  // Called with an icon name and the completion that draws it: (texture or null, final flag).
  using TextureSource = std::function<void(const std::string& iconName, const TextureFlagCallback& completion)>;

  // The shader that shows atlases (and greys web icons) in UI images.
  static inline const std::string GrayShaderName = "Custom/UI/UIColorLerp";
  static inline const std::string IconRenderShaderName = "RenderTexture/IconRender";
  static inline const std::string DrawRectProperty = "_DrawRect";

  // Gives the icon draw shader its software draw: the whole source, nearest texel, into the
  // rectangle of DrawRectProperty (x min, y min, x max, y max in texture coordinates), replacing
  // those texels and leaving the rest of the target. Done when an atlas with that shader is made.
  static void InstallIconRenderDraw();

  // A ready atlas, cleared to transparent and registered with the atlas manager's registry when
  // there is one.
  static std::shared_ptr<RenderTextureAtlas> Create(std::int32_t width, std::int32_t height,
                                                    engine::RenderTextureFormat format, std::int32_t iconWidth,
                                                    std::int32_t iconHeight, std::int32_t spacing,
                                                    TextureSource source);

  // True with the material and rectangle to show the name with (the material may be null when the
  // display shader is missing); false with no material and a zero rectangle for an empty name, a
  // full atlas without a released cell, or a released atlas. An empty key means the display material.
  bool GetIcon(const std::string& name, const std::string& materialKey, engine::Material*& material,
               engine::Rect& uvRect);
  // True when the name was in use (one taker fewer; at none its cell keeps the picture).
  bool ReleaseIcon(const std::string& name);
  // No new name fits: every cell is in use, or no new cell fits and none is released or free.
  bool IsFull() const;
  // Stores a new material of that shader under the key; false for an empty or known key.
  bool AddMaterial(const std::string& key, engine::Shader* shader);
  // Asks the texture source for the name; its arrival draws the slot of that id.
  void RequestIconTexture(const std::string& name, std::int32_t slotId);
  // Draws the texture into the cell of the name's slot, unless the slot has another id by now
  // (the name has a new cell) or is drawn already; the final flag marks it drawn.
  void DrawIcon(const std::string& name, std::int32_t slotId, bool final, engine::Texture* texture);
  // The material showing the whole atlas (made on first use); null without its shader.
  engine::Material* DefaultMaterial();
  // When the render texture lost its content: makes it again, draws the icons in use anew and
  // frees the released cells.
  void Rebuild();
  // Frees the texture and the materials; the atlas is unusable afterwards.
  void Release();

  engine::RenderTexture* GetTarget() const { return target_.Get(); }
  std::int32_t GetCapacity() const { return capacity_; }
  bool IsReleased() const { return released_; }
  std::size_t InUseCount() const { return inUse_.size(); }
  std::size_t ReleasedCount() const { return releasedSlots_.size(); }
  std::size_t FreeCount() const { return freeSlots_.size(); }
  // The slot of a name in use or released (null when none).
  const AtlasSlot* FindInUse(const std::string& name) const;
  const AtlasSlot* FindReleased(const std::string& name) const;

  // The 2 x 2 transparent texture cells are cleared with (made on first use).
  static engine::Texture2D* ClearTexture();

 private:
  struct Token {};

 public:
  RenderTextureAtlas(Token, std::int32_t width, std::int32_t height, engine::RenderTextureFormat format,
                     std::int32_t iconWidth, std::int32_t iconHeight, std::int32_t spacing, TextureSource source);
  RenderTextureAtlas(const RenderTextureAtlas&) = delete;
  RenderTextureAtlas& operator=(const RenderTextureAtlas&) = delete;

 private:
  using SlotMap = std::map<std::string, std::unique_ptr<AtlasSlot>>;

  // Draws into a cell (the whole target for a null slot) with the draw material, when there is one.
  void DrawInto(engine::Texture* source, const engine::Rect& uvRect);
  void ClearAll();
  // Puts a new record for the name at the old record's cell in use (count 1) and recycles the old.
  AtlasSlot* TakeCellOf(const std::string& name, std::unique_ptr<AtlasSlot> old);
  // Clears the slot's cell and asks for its texture.
  void Fill(const AtlasSlot& slot);
  engine::Material* MaterialFor(const std::string& key);

  std::int32_t width_;
  std::int32_t height_;
  std::int32_t iconWidth_;
  std::int32_t iconHeight_;
  std::int32_t spacing_;
  TextureSource source_;
  engine::Ref<engine::RenderTexture> target_;
  engine::Ref<engine::Material> drawMaterial_;
  engine::Ref<engine::Material> displayMaterial_;
  std::map<std::string, engine::Ref<engine::Material>> extraMaterials_;
  SlotMap inUse_;
  SlotMap releasedSlots_;
  std::vector<std::unique_ptr<AtlasSlot>> freeSlots_;
  std::int32_t cursorX_;
  std::int32_t cursorY_;
  float texelWidth_;
  float texelHeight_;
  float iconU_;
  float iconV_;
  std::int32_t capacity_;
  bool full_ = false;
  bool released_ = false;
};

}  // namespace club
