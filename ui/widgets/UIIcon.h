#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/engine/MonoBehaviour.h"
#include "platform/engine/Ref.h"
#include "platform/engine/assets/Material.h"
#include "platform/engine/ui/RawImage.h"


namespace club {

class RenderTextureAtlas;

// Shows icons by name on the raw image of its object: one texture per icon through the resource
// facade (texture mode), or a cell of the group's render-texture atlas; the group "webtexture"
// holds web pictures, which stay transparent until one arrives. Greys the picture through "_Lerp".
class UIIcon : public engine::MonoBehaviour {
 public:
  using AtlasLookup = std::function<std::shared_ptr<RenderTextureAtlas>(const std::string& group, bool isUrl)>;
  // The atlas of a group, shared by all icons: the atlas manager's, installed by the start-up.
  static inline AtlasLookup loadRenderTextureAtlas;

  static inline const std::string WebTextureGroup = "webtexture";
  static constexpr float GreyLerp = 0.3f;

  UIIcon() = default;
  // Copies the settings; what it shows is set up afresh.
  UIIcon(const UIIcon& other);

  std::string mGroup = "common";
  bool m_isurl = false;
  // Icons as textures of their own; off: cells of the group's atlas.
  bool textureMode = true;

  void SetIcon(const std::string& name);
  void SetWebTexture(engine::Texture* texture);
  // Gives the shown web picture back and hides the raw image; the wanted address stays.
  void ClearWebTexture();
  void SetGrey(bool grey);

  const std::string& GetGroup() const noexcept { return mGroup; }
  // Another group forgets the atlas and shows the current icon again in the new group.
  void SetGroup(const std::string& group);
  // The web address the panel manager last asked a picture for.
  const std::string& GetWebUrl() const noexcept { return webUrl_; }
  void SetWebUrl(std::string url) { webUrl_ = std::move(url); }
  const std::string& GetIconName() const noexcept { return iconName_; }

  std::shared_ptr<engine::Component> Clone() const override { return CloneOf(*this); }
  void DumpFields(nlohmann::json& fields) const override;

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  engine::UI::RawImage* RawImage();
  std::shared_ptr<RenderTextureAtlas> Atlas();
  // Gives the held cell back to the atlas it came from.
  void ReleaseHeldIcon();
  void DestroyWebGreyMaterial();

  engine::Ref<engine::UI::RawImage> rawImage_;
  bool rawImageLooked_ = false;
  std::shared_ptr<RenderTextureAtlas> atlas_;
  // The atlas that holds a count on iconName_ for this icon (released exactly once).
  std::weak_ptr<RenderTextureAtlas> heldAtlas_;
  bool holdsIcon_ = false;
  // A refused cell is logged once, until the icon shows a cell again.
  bool refusalLogged_ = false;
  std::string iconName_;
  std::string webUrl_;
  engine::Ref<engine::Material> keptMaterial_;
  engine::Ref<engine::Material> greyCopy_;
  engine::Ref<engine::Material> webGreyMaterial_;
};

}  // namespace club
