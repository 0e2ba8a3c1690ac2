#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "assets/loaders/AssetLoadBatch.h"
#include "assets/loaders/AssetLoadRequest.h"
#include "assets/pools/PriorityQueue.h"
#include "core/events/Delegate.h"
#include "core/app/MonoBehaviourSingle.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Task.h"

namespace engine {
class AssetBundle;
class GameObject;
class Sprite;
class SpriteRenderer;
class Texture;
class Texture2D;
}  // namespace engine
namespace engine::UI {
class Image;
class RawImage;
}  // namespace engine::UI

namespace club {

class AssetLoader;
class BundleManager;

// The entry through which game code asks for art by short name: a name becomes an asset path
// under its art folder, the asset loader loads it, and textures, sprites, icons, fresh instances of
// templates, panels, Lua code bundles and web-hosted objects come back through callbacks (nothing
// when the load failed). Starting it sets up the asset system: the loader's per-frame limit, editor
// or bundle mode, and the app's one bundle root "AssetBundle" under the downloaded bundle folder.
// Every static operation needs the started instance ("Assets not init yet." otherwise). Panels
// queue by priority and are delivered one per frame by the panel task, which lives as long as the
// instance. Main thread only.
class Assets : public TessorEngine::Utility::MonoBehaviourSingle<Assets> {
 public:
  static inline const std::string STR_ASSET_BUNDLE = "AssetBundle";

  using PanelCallback = Delegate<void(const std::string&, engine::GameObject*)>;
  using TextureCallback = Delegate<void(engine::Texture*)>;
  using Texture2DCallback = Delegate<void(engine::Texture2D*)>;
  using SpriteCallback = Delegate<void(engine::Sprite*)>;
  using ObjectCallback = Delegate<void(engine::GameObject*)>;

  static bool IsReady();
  // The step-wise start instead of the one at creation: asynchronous loads, two a frame, and in
  // bundle mode the root read through file URLs (bundle bytes through the keyed-bytes opener when
  // bundles are enciphered, "scene/" bundles left to the scene loader), registered once its
  // manifest has arrived. Run it on this component.
  engine::Task InitAsync();

  // Priority below 1 loads and delivers at once; otherwise one instance per pending name, queued.
  static void LoadPanel(const std::string& name, PanelCallback callback, std::int32_t priority);
  static void LoadTexture(const std::string& name, engine::GameObject* target, TextureCallback callback);
  static void LoadRawImageTexture(const std::string& name, engine::UI::RawImage* image, Texture2DCallback callback);
  static void LoadImageSprite(const std::string& atlas, const std::string& name, engine::UI::Image* image,
                              SpriteCallback callback);
  static void LoadRendererSprite(const std::string& atlas, const std::string& name,
                                 engine::SpriteRenderer* renderer, SpriteCallback callback);
  static void LoadIcon(const std::string& name, Texture2DCallback callback);
  static void LoadParticle(const std::string& name, ObjectCallback callback);
  static void LoadSpine(const std::string& name, ObjectCallback callback);
  static void LoadObject(const std::string& name, ObjectCallback callback);
  static void LoadCinema(const std::string& name, ObjectCallback callback);
  static void LoadUIParticle(const std::string& name, engine::GameObject* target, ObjectCallback callback);
  static void LoadObjectOrWeb(const std::string& name, ObjectCallback callback);
  // A scene-object template from the content server (ServiceManager.DataPath + "/" + path).
  static void LoadWebObject(const std::string& group, const std::string& relativePath, ObjectCallback callback);
  // The content server's base for LoadWebObject: the service manager's data path, which the
  // start-up installs here (the update road sits above the assets). Without it the base is empty.
  static inline std::function<std::string()> contentBase;
  // The loader's scene switch ("Assets/Scenes/" + name, through "empty", 8 unloads a step); panels
  // skip their second frame of waiting meanwhile.
  static engine::Task SwitchScene(std::string sceneName);

  // A Lua code bundle of a list line, loaded at once and kept resident; null when it failed.
  static engine::AssetBundle* LoadLuaBundle(const std::string& name);
  // One request per non-empty name (parameter "filePath" = the name); not yet submitted. When the
  // batch completes every loaded bundle is kept resident.
  static std::shared_ptr<AssetLoadBatch> LoadLuaBundles(const std::vector<std::string>& names);
  // "{downloaded bundle folder}/AssetBundle/{lower-cased name}.bundle".
  static std::string LuaBundlePath(const std::string& name);

  // "" when no root holds the texture under any UI texture folder (bundle mode).
  static std::string FindTexturePath(const std::string& name);
  static std::string FindExtension(const std::string& folder, const std::string& name);

  // The folder of the app's bundle root.
  static std::string BundleRootPath();
  // True when some registered bundle root holds the asset path.
  static bool RootHolds(const std::string& assetPath);

  std::size_t PendingPanelCount() const { return pendingPanels_.size(); }
  bool IsPendingPanel(const std::string& name) const { return pendingPanels_.count(name) > 0; }
  bool PanelTaskStarted() const { return panelTaskStarted_; }
  bool IsSwitchingScene() const { return sceneSwitching_; }
  // Whether the last switch ended in the scene it asked for (false before any switch, and for a
  // switch that could not start).
  static bool LastSwitchReachedScene() { return lastSwitchReached_; }
  const std::shared_ptr<BundleManager>& Root() const { return root_; }

  static void ResetForTests();

 protected:
  void OnInit() override;
  void OnRelease() override {}

 private:
  // The started instance, or null after logging "Assets not init yet.".
  static Assets* Ready();
  static AssetLoader* Loader();
  static bool InEditorMode();
  static std::string EditorTemplatePath(const std::string& folder, const std::string& name);
  static engine::GameObject* InstantiateTemplate(engine::GameObject* asset, const std::string& name);
  // The owner lets go of an asset it showed before (a replaced sprite or texture).
  static void ReleaseFromOwner(engine::GameObject* owner, engine::Object* asset);
  // A template instantiated and handed on, or a warning "<failure><name>".
  static void LoadInstance(const std::string& folder, const std::string& name, const std::string& failure,
                           ObjectCallback callback);

  void QueuePanel(const std::string& name, PanelCallback callback, std::int32_t priority, const std::string& path);
  engine::Task PanelTask();

  static inline engine::Ref<Assets> instance_;

  std::set<std::string> pendingPanels_;
  PriorityQueue<AssetLoadRequestPtr> panelQueue_;
  bool panelTaskStarted_ = false;
  bool sceneSwitching_ = false;
  static inline bool lastSwitchReached_ = false;
  std::shared_ptr<BundleManager> root_;
};

}  // namespace club
