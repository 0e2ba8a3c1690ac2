#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>

#include "assets/loaders/AssetLoadRequest.h"
#include "assets/pools/PriorityQueue.h"
#include "core/events/Delegate.h"
#include "core/app/MonoBehaviourSingle.h"
#include "platform/engine/Task.h"

namespace engine {
class Object;
class Sprite;
class SpriteAtlas;
class Texture;
class Texture2D;
class SkeletonDataAsset;
namespace UI {
class Image;
class RawImage;
}  // namespace UI
}  // namespace engine

namespace club {

// Name and instance of a loaded panel; the instance is null when the template could not be
// loaded or copied, so that callers waiting on a name can give up on it.
using PanelLoadCallback = Delegate<void(const std::string&, engine::GameObject*)>;
using SpriteLoadCallback = Delegate<void(engine::Sprite*)>;
using TextureLoadCallback = Delegate<void(engine::Texture2D*)>;
using TextureFlagCallback = Delegate<void(engine::Texture2D*, bool)>;
using SkeletonLoadCallback = Delegate<void(engine::SkeletonDataAsset*)>;
using TemplateLoadCallback = Delegate<void(engine::GameObject*)>;

// The one place through which UI code obtains its resources by short name: panel templates (one
// panel at a time through a queue of their own), atlas and loose sprites, icons, textures, web
// textures, skeleton data and UI particle templates. Each kind has a fixed folder and priority;
// failures are logged and reported through the callback. Also answers the engine's late-binding
// request for a sprite atlas by tag. Main thread only.
class UIResourceManager : public TessorEngine::Utility::MonoBehaviourSingle<UIResourceManager> {
 public:
  static inline const std::string AtlasRoot = "Assets/Arts/ui/atlas";

  // Fixed priorities of the kinds (panels carry the caller's).
  static constexpr std::int32_t FolderSpritePriority = 90;
  static constexpr std::int32_t IconPriority = 99;
  static constexpr std::int32_t TexturePriority = 100;
  static constexpr std::int32_t WebTexturePriority = 1000;
  static constexpr std::int32_t SkeletonPriority = 1000;
  static constexpr std::int32_t ParticlePriority = 1000;
  static constexpr std::int32_t AtlasSpritePriority = 10000;

  // A panel template by name, then a copy of it named after the panel. Priority below 1: at once.
  // Otherwise queued once per name: while the name waits or loads, further calls are dropped.
  // The callback gets (name, copy), or (name, null) after "load panel failed." or
  // "instantiate panel failed.".
  void LoadPanel(const std::string& name, const PanelLoadCallback& callback, std::int32_t priority);
  // As the queued LoadPanel, but never merged with other calls for the same name: every call gets
  // its own copy (sub-templates placed several times into one panel).
  void LoadPanelCopy(const std::string& name, const PanelLoadCallback& callback, std::int32_t priority);

  // The sprite of the atlas named by the fifth '-' field of the texture the image shows; the
  // callback assigns it (null on failure).
  void LoadSprite(const std::string& atlasTextureName, const std::string& spriteName,
                  const SpriteLoadCallback& callback, engine::UI::Image* image);
  // A loose sprite of the folder named by the key's second '-' field (or the whole key).
  void LoadFolderSprite(const std::string& key, const std::string& spriteName, const SpriteLoadCallback& callback,
                        engine::UI::Image* image);
  // (texture or null, true).
  void LoadIcon(const std::string& name, engine::GameObject* owner, const TextureFlagCallback& callback);
  // (texture, true) or (null, false).
  void LoadWebTexture(const std::string& webGroup, const std::string& url, engine::GameObject* owner,
                      const TextureFlagCallback& callback);
  // Null on failure.
  void LoadTexture(const std::string& name, const TextureLoadCallback& callback, engine::UI::RawImage* rawImage);
  // Calls back on success only.
  static void LoadTexture2D(const std::string& name, engine::GameObject* owner, const TextureLoadCallback& callback,
                            engine::Texture* shownTexture);
  // The built-in fallback of that name on failure. LoadUISkeleton is the same operation by its
  // other name, which the skeletal-animation widgets use.
  void LoadUISpine(const std::string& name, const SkeletonLoadCallback& callback, engine::GameObject* owner);
  void LoadUISkeleton(const std::string& name, const SkeletonLoadCallback& callback, engine::GameObject* owner) {
    LoadUISpine(name, callback, owner);
  }
  void LoadUIParticle(const std::string& name, const TemplateLoadCallback& callback, engine::GameObject* owner);

  // The late-binding atlas request: loads the atlas of the tag at once, held by this object.
  void OnAtlasRequested(const std::string& tag, const std::function<void(engine::SpriteAtlas*)>& callback);

  // The asset path of a texture name: in bundle mode the first of the NoneAlpha, Alpha, Scene and
  // root folders that a bundle maps ("can not find any." and empty otherwise).
  static std::string ResolveTexturePath(const std::string& name);
  static std::string FindTextureFolder(const std::string& name);
  static std::string FindFileExtension(const std::string& directory, const std::string& name);
  // True when the asset loader maps the path to a bundle (false without a loader).
  static bool HasAsset(const std::string& path);
  // No built-in resources ship with the host: both give null.
  static engine::SkeletonDataAsset* LoadBuiltinSkeletonData(const std::string& name);
  static engine::GameObject* LoadBuiltinTemplate(const std::string& name);

  bool IsPanelPending(const std::string& name) const { return pendingPanels_.count(name) != 0; }
  std::size_t PendingPanelCount() const { return pendingPanels_.size(); }

 protected:
  void OnInit() override;
  void OnRelease() override;

 private:
  static constexpr std::int32_t LoaderType_AssetBundle = 1;
  static constexpr const char* CallbackParam = "cb";
  static constexpr const char* NameParam = "name";
  // Set on requests that hold their name in the pending set.
  static constexpr const char* PendingParam = "pending";

  static std::string PanelPath(const std::string& name);
  static bool BundleLoadMode();
  void QueuePanel(const std::string& name, const PanelLoadCallback& callback, std::int32_t priority,
                  bool oncePerName);
  void LoadPanelNow(const std::string& name, const std::string& path, const PanelLoadCallback& callback);
  engine::Task PanelQueueRoutine();
  // Ends a queued request: un-pends its name and reports (name, instance or null) guarded.
  void FinishPanel(const AssetLoadRequestPtr& request, engine::GameObject* instance);
  static void DropShownRef(engine::GameObject* holder, engine::Object* shown, engine::Object* replacement);

  std::map<std::string, std::string> folderCache_;
  std::set<std::string> pendingPanels_;
  PriorityQueue<AssetLoadRequestPtr> panelQueue_;
  bool routineStarted_ = false;
  int atlasHandler_ = 0;
};

}  // namespace club
