/*
 * Turns plain names of panels, textures, sprites, prefabs, scenes and Lua bundles into paths or
 * URLs and has the shared asset loader fetch them. Start-up picks between editor mode, which uses
 * files with extensions, and bundle mode, which registers a bundle root with the loader; path
 * building later depends on that choice. Most loads check that an instance and a loader exist,
 * build the path, and deliver through a callback that may run after the call has returned. Panels
 * with a priority of 1 or more go through a queue served by one long-running coroutine, which also
 * looks at the scene switching flag.
 */
#include "assets/loaders/Assets.h"

#include <algorithm>
#include <any>
#include <cctype>
#include <filesystem>
#include <system_error>

#include "assets/bundles/AssetBundleMap.h"
#include "assets/loaders/AssetLoader.h"
#include "assets/bundles/BundleFileStream.h"
#include "assets/bundles/BundleManager.h"
#include "assets/bundles/BundleMemoryStream.h"
#include "assets/loaders/ResourcePaths.h"
#include "assets/loaders/ResourcesSetting.h"
#include "core/app/AppConfig.h"
#include "platform/engine/Scene.h"
#include "platform/engine/SceneManager.h"
#include "platform/engine/web/WebRequest.h"
#include "platform/engine/Console.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Instantiate.h"
#include "platform/engine/assets/AssetBundle.h"
#include "platform/engine/assets/Sprite.h"
#include "platform/engine/assets/Texture.h"
#include "platform/engine/assets/Texture2D.h"
#include "platform/engine/assets/WebAssetRequests.h"
#include "platform/engine/media/MeshRenderers.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/RawImage.h"

namespace club {

namespace {

std::string Lower(std::string text) {
  // The lambda takes an unsigned char because std::tolower is undefined for negative values, which
  // a plain char can hold for bytes outside ASCII.
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

// Path.Combine of a folder and a name: one separator between them.
std::string Combine(const std::string& folder, const std::string& name) {
  // An empty folder gives the bare name, with no leading separator that would make the path
  // absolute. Otherwise "a" and "b" give "a/b", and so do "a/" and "b".
  if (folder.empty()) return name;
  if (folder.back() == '/' || folder.back() == '\\') return folder + name;
  return folder + "/" + name;
}

std::shared_ptr<engine::Stream> OpenBundleFile(const std::string& path) {
  return std::make_shared<BundleFileStream>(path);
}

std::shared_ptr<engine::Stream> OpenBundleBytes(std::vector<std::uint8_t> bytes) {
  return std::make_shared<BundleMemoryStream>(std::move(bytes));
}

// Scene bundles are the scene loader's.
bool OutsideScenes(const std::string& bundleName) { return bundleName.rfind("scene/", 0) != 0; }

// The local folder as the web root's base URL.
std::string FileUrl(const std::string& folder) { return "file://" + folder; }

// Lua code bundles stay loaded for the life of the app: the batch keeps every loaded one resident
// before it lets go of its own holds.
class LuaBundleBatch : public AssetLoadBatch {
 protected:
  void Complete() override {
    if (AssetLoader::IsAlive() && AssetLoader::HasInstance()) {
      AssetLoader* loader = AssetLoader::Instance();
      for (const AssetLoadRequestPtr& request : Requests()) {
        // Requests that failed are skipped, as they have no loaded bundle to keep. This has to run
        // before the base Complete, while the batch's own holds are still in place.
        if (request->Result().IsValid()) loader->KeepResident(request->Result().Ref());
      }
    }
    AssetLoadBatch::Complete();
  }
};

}  // namespace

// ---- start ----

void Assets::OnInit() {
  // An instance that is not the registered one leaves here, before it can change the shared
  // instance pointer or the loader's settings.
  if (!IsRegisteredInstance()) return;
  AssetBundleMap::forceLower = true;
  instance_ = this;
  AssetLoader* loader = Loader();
  if (loader == nullptr) return;
  loader->MaxLoadsPerFrame = 5;
  // Only the value 1 selects bundle mode. With 1 the flag is false and the code below builds a
  // root; with 0 or 2 it is true and no root is created.
  loader->isEditorMode = ResourcesSetting::AssetLoadMode != 1;
  if (loader->isEditorMode) return;

  root_ = BundleManager::Create();
  root_->PreloadShadersOnRegister = true;
  try {
    root_->LoadManifest(BundleRootPath(), 25);
  } catch (const std::exception& error) {
    // An unreadable asset map: the root is registered all the same, holding nothing.
    engine::Console::LogException(error, this);
  }
  // The opener is set after LoadManifest, so the manifest is not read through it, and before
  // AddBundleRoot, so the loader never sees the root without it.
  if (AppConfig::BundleEncrypted) root_->StreamOpener = &OpenBundleFile;
  loader->AddBundleRoot(root_);
}

// The coroutine counterpart of OnInit: it forces asynchronous loading, reads the manifest through
// a file URL and lets the loader know of the root only once the manifest wait is over. Until then
// RootHolds cannot find anything from this root.
engine::Task Assets::InitAsync() {
  instance_ = this;
  AssetLoader* loader = Loader();
  if (loader == nullptr) co_return;
  AssetLoader::Mode = AssetLoadMode::ForceAsync;
  loader->isEditorMode = ResourcesSetting::AssetLoadMode != 1;
  loader->MaxLoadsPerFrame = 2;
  if (loader->isEditorMode) co_return;

  std::shared_ptr<BundleManager> root = BundleManager::Create();
  root->PreloadShadersOnRegister = false;
  if (AppConfig::BundleEncrypted) root->BytesStreamOpener = &OpenBundleBytes;
  // The filter tests for a prefix only: "scene/lobby" is turned away, while "ui/scene/lobby"
  // passes, because rfind with position 0 can match nowhere but at the start.
  root->NameFilter = &OutsideScenes;
  root_ = root;
  co_await root->LoadManifestFromWeb(FileUrl(BundleRootPath()), 25);
  // The loader is asked for again instead of reusing the pointer from the top, since it may have
  // gone away during the wait.
  if (AssetLoader* live = Loader()) live->AddBundleRoot(root);
}

bool Assets::IsReady() { return static_cast<bool>(instance_); }

// The load methods call this first and return on null without running their callback, so the
// warning is the only sign a caller gets that the load came too early.
Assets* Assets::Ready() {
  Assets* assets = instance_.Get();
  if (assets == nullptr) engine::Console::LogWarning("Assets not init yet.");
  return assets;
}

// Null means the loader is no longer alive, or has no instance to give. Callers have to test the
// result on each use and not keep it across a wait.
AssetLoader* Assets::Loader() {
  if (!AssetLoader::IsAlive()) return nullptr;
  return AssetLoader::Instance();
}

bool Assets::InEditorMode() {
  AssetLoader* loader = Loader();
  return loader != nullptr && loader->isEditorMode;
}

std::string Assets::BundleRootPath() { return Combine(ResourcePaths::PersistentBundleDir(), STR_ASSET_BUNDLE); }

// One root holding the path is enough. Without a loader, or before a root has been added, the
// answer is false.
bool Assets::RootHolds(const std::string& assetPath) {
  AssetLoader* loader = Loader();
  if (loader == nullptr) return false;
  const auto& roots = loader->Roots();
  return std::any_of(roots.begin(), roots.end(),
                     [&assetPath](const auto& root) { return root->HasAsset(assetPath); });
}

// Editor mode needs the file extension and bundle mode must not have it: folder "ui" and name
// "Shop" give "ui/Shop.prefab" in the first and "ui/Shop" in the second.
std::string Assets::EditorTemplatePath(const std::string& folder, const std::string& name) {
  std::string path = folder + "/" + name;
  if (InEditorMode()) path += ".prefab";
  return path;
}

engine::GameObject* Assets::InstantiateTemplate(engine::GameObject* asset, const std::string& name) {
  // The loader's clone holds the template's asset for as long as it lives.
  AssetLoader* loader = Loader();
  engine::GameObject* clone = loader != nullptr ? dynamic_cast<engine::GameObject*>(loader->Instantiate(asset))
                                                : engine::Instantiate(asset);
  // Null covers both a failed clone and a loader result that is not a GameObject, so callers have
  // to check before they use the instance.
  if (clone == nullptr) return nullptr;
  clone->SetName(name);
  return clone;
}

// Gives up the hold that the owner has on an asset it is about to replace. With no loader left
// there is nothing to do.
void Assets::ReleaseFromOwner(engine::GameObject* owner, engine::Object* asset) {
  if (AssetLoader* loader = Loader()) loader->RemoveInstanceRef(owner, asset);
}

// ---- panels ----

void Assets::LoadPanel(const std::string& name, PanelCallback callback, std::int32_t priority) {
  Assets* assets = Ready();
  if (assets == nullptr) return;
  AssetLoader* loader = Loader();
  if (loader == nullptr) return;
  const std::string path = EditorTemplatePath(ResourcesSetting::UIPanelFolder, name);
  // A priority of 1 or more is queued and delivered later by PanelTask. With 0 or less the panel
  // is loaded and cloned right here, and the callback runs before this method returns.
  if (priority >= 1) {
    assets->QueuePanel(name, std::move(callback), priority, path);
    return;
  }
  AssetLoadRequestPtr request = loader->LoadSync<engine::GameObject>(path);
  auto* asset = request ? dynamic_cast<engine::GameObject*>(request->Asset()) : nullptr;
  if (asset == nullptr) {
    engine::Console::LogWarning("load panel failed." + path);
    // The request may itself be null, so it is tested again before its hold is given back.
    if (request) request->Release();
    return;
  }
  engine::GameObject* instance = InstantiateTemplate(asset, name);
  // The request lets go only after the clone exists, so the asset stays held while it is being
  // copied.
  request->Release();
  if (instance != nullptr && callback) callback(name, instance);
}

void Assets::QueuePanel(const std::string& name, PanelCallback callback, std::int32_t priority,
                        const std::string& path) {
  // A name that is still pending is dropped together with its new callback; only the first caller
  // is told. The name becomes free again once PanelTask has delivered the panel or given up on it.
  if (pendingPanels_.count(name) > 0) return;
  AssetLoadRequestPtr request = AssetLoadRequest::Get();
  request->SetPath(path);
  request->SetType(engine::TypeRegistry::Instance().Of<engine::GameObject>());
  request->SetPriority(priority);
  // PanelTask reads these two parameters back under the same keys and types, so a change here has
  // to be made there as well.
  request->SetParam("cb", std::move(callback));
  request->SetParam("name", name);
  pendingPanels_.insert(name);
  panelQueue_.Enqueue(priority, request);
  // The coroutine starts with the first queued panel and then loops on, so the flag is raised once
  // and keeps a second consumer from working on the same queue.
  if (!panelTaskStarted_) {
    panelTaskStarted_ = true;
    StartCoroutine(PanelTask());
  }
}

engine::Task Assets::PanelTask() {
  // One panel at a time, for the life of the instance; a panel that fails in any way (a broken
  // template, a throwing callback) is logged and forgotten, and the next one goes on.
  while (true) {
    if (panelQueue_.IsEmpty()) {
      co_await engine::NextFrame{};
      continue;
    }
    AssetLoadRequestPtr request = panelQueue_.Dequeue();
    // Name and path are copied out because they are needed after the request is released: the
    // callback and the warnings still use them.
    const std::string name = request->GetParamOr<std::string>("name", std::string());
    const std::string path = request->Path();
    bool delivered = false;
    try {
      AssetLoader* loader = Loader();
      // Throwing takes a missing loader down the same route as other failures: it is logged below,
      // the name is freed and the request is released.
      if (loader == nullptr) throw std::runtime_error("no asset loader for panel " + name);
      loader->Enqueue(request);
      co_await request;
      const PanelCallback callback = request->GetParamOr<PanelCallback>("cb", PanelCallback());
      engine::Ref<engine::GameObject> asset = dynamic_cast<engine::GameObject*>(request->Asset());
      if (!asset) {
        engine::Console::LogWarning("load panel failed." + path);
      } else {
        const bool bundleMode = !InEditorMode();
        if (bundleMode) {
          asset->SetActive(false);
          co_await engine::NextFrame{};
        }
        engine::Ref<engine::GameObject> instance;
        // A frame may have passed since the asset was checked, so the reference is tested once
        // more before cloning. A lost asset then ends in the warning below.
        if (asset) instance = InstantiateTemplate(asset.Get(), name);
        // Bundle mode spends one more frame between cloning and delivery, but not during a scene
        // switch, when SwitchScene has raised this flag.
        if (bundleMode && !sceneSwitching_) co_await engine::NextFrame{};
        if (!instance) {
          engine::Console::LogWarning("instantiate panel failed." + path);
        } else {
          // The name is freed before the callback, so the callback may queue the same panel again.
          // The delivered flag is set before it too: if the callback throws, the cleanup after the
          // catch does not release the request a second time.
          pendingPanels_.erase(name);
          delivered = true;
          request->Release();
          if (callback) callback(name, instance.Get());
        }
      }
    } catch (const std::exception& error) {
      engine::Console::LogException(error, this);
    }
    // Reached with the flag still false after a failed load, a failed clone or an exception.
    // Without the erase, later requests for this name would be ignored by QueuePanel.
    if (!delivered) {
      pendingPanels_.erase(name);
      request->Release();
    }
    // Waits a frame after each panel, so two queued panels are not handled back to back in the
    // same frame.
    co_await engine::NextFrame{};
  }
}

// ---- textures, sprites, icons ----

void Assets::LoadTexture(const std::string& name, engine::GameObject* target, TextureCallback callback) {
  if (Ready() == nullptr) return;
  AssetLoader* loader = Loader();
  if (loader == nullptr) return;
  const std::string path = FindTexturePath(name);
  // The lambda captures by value because the load may finish after this method's arguments are
  // gone. On failure it only logs, and the callback does not run.
  loader->LoadAsync<engine::Texture>(path, target, AssetLoadCallback([name, callback](AssetLoadRequest* done) {
                                       auto* texture = dynamic_cast<engine::Texture*>(done->Asset());
                                       if (texture == nullptr) {
                                         engine::Console::LogWarning("load texture failed." + name);
                                         return;
                                       }
                                       if (callback) callback(texture);
                                     }),
                                     100);
}

void Assets::LoadRawImageTexture(const std::string& name, engine::UI::RawImage* image, Texture2DCallback callback) {
  if (Ready() == nullptr) return;
  AssetLoader* loader = Loader();
  if (loader == nullptr) return;
  const std::string path = FindTexturePath(name);
  // FindTexturePath gives an empty path when no bundle root holds the name. The image then gets a
  // white texture at once, with no load started.
  if (path.empty()) {
    engine::Console::LogWarning("load texture failed." + name);
    if (callback) callback(engine::Texture2D::GetWhiteTexture());
    return;
  }
  // The image is captured as a Ref and not as a raw pointer, since it can be destroyed while the
  // load runs; the lambda tests it before touching it.
  engine::Ref<engine::UI::RawImage> target = image;
  engine::GameObject* owner = target ? target->GetGameObject() : nullptr;
  loader->LoadAsync<engine::Texture2D>(
      path, owner, AssetLoadCallback([name, callback, target](AssetLoadRequest* done) {
        auto* texture = dynamic_cast<engine::Texture2D*>(done->Asset());
        if (texture == nullptr) {
          engine::Console::LogWarning("load texture failed." + name);
          return;
        }
        if (target && target->GetGameObject() != nullptr) {
          engine::Texture* old = target->GetTexture();
          // The image still shows its earlier texture here, so the owner's hold on that one is
          // dropped before the callback, which is left to assign the new one. If both are the same
          // texture the hold must stay.
          if (old != nullptr && old != texture) ReleaseFromOwner(target->GetGameObject(), old);
        }
        if (callback) callback(texture);
      }),
      100);
}

void Assets::LoadImageSprite(const std::string& atlas, const std::string& name, engine::UI::Image* image,
                             SpriteCallback callback) {
  if (Ready() == nullptr) return;
  AssetLoader* loader = Loader();
  if (loader == nullptr) return;
  const std::string folder = ResourcesSetting::UISpriteFolder + "/" + atlas;
  std::string path = folder + "/" + name;
  // Editor mode addresses the sprite as a file, so its extension has to be looked up on disk.
  // Bundle paths go without one.
  if (ResourcesSetting::AssetLoadMode != 1 && loader->isEditorMode) path += FindExtension(folder, name);
  engine::Ref<engine::UI::Image> target = image;
  engine::GameObject* owner = target ? target->GetGameObject() : nullptr;
  loader->LoadAsync<engine::Sprite>(
      path, owner, AssetLoadCallback([atlas, name, callback, target](AssetLoadRequest* done) {
        auto* sprite = dynamic_cast<engine::Sprite*>(done->Asset());
        if (sprite == nullptr) {
          engine::Console::LogWarning("load sprite failed." + atlas + "," + name);
          return;
        }
        if (target && target->GetGameObject() != nullptr) {
          engine::Sprite* old = target->GetSprite();
          // Same exchange as for raw images: the old sprite's hold is dropped unless the load
          // returned that very sprite.
          if (old != nullptr && old != sprite) ReleaseFromOwner(target->GetGameObject(), old);
        }
        if (callback) callback(sprite);
      }),
      90);
}

void Assets::LoadRendererSprite(const std::string& atlas, const std::string& name,
                                engine::SpriteRenderer* renderer, SpriteCallback callback) {
  if (Ready() == nullptr) return;
  AssetLoader* loader = Loader();
  if (loader == nullptr) return;
  const std::string path = ResourcesSetting::UISpriteFolder + "/" + atlas + "/" + name;
  engine::Ref<engine::SpriteRenderer> target = renderer;
  engine::GameObject* owner = target ? target->GetGameObject() : nullptr;
  loader->LoadAsync<engine::Sprite>(
      path, owner, AssetLoadCallback([atlas, name, callback, target](AssetLoadRequest* done) {
        auto* sprite = dynamic_cast<engine::Sprite*>(done->Asset());
        if (sprite == nullptr) engine::Console::LogWarning("load sprite failed." + atlas + "," + name);
        if (target && target->GetGameObject() != nullptr) {
          engine::Sprite* old = target->GetSprite();
          if (old != nullptr && old != sprite) ReleaseFromOwner(target->GetGameObject(), old);
        }
        // Unlike LoadImageSprite, this also runs the callback after a failed load, with null, so
        // the callback has to check its argument.
        if (callback) callback(sprite);
      }),
      100);
}

void Assets::LoadIcon(const std::string& name, Texture2DCallback callback) {
  if (Ready() == nullptr) return;
  AssetLoader* loader = Loader();
  if (loader == nullptr) return;
  std::string path = ResourcesSetting::UIIconFolder + "/" + name;
  if (loader->isEditorMode) path += FindExtension(ResourcesSetting::UIIconFolder, name);
  // No owner object is passed, so the icon is not tied to a GameObject. The callback runs on
  // failure too and then receives null.
  loader->LoadAsync<engine::Texture2D>(path, nullptr, AssetLoadCallback([path, callback](AssetLoadRequest* done) {
                                         auto* texture = dynamic_cast<engine::Texture2D*>(done->Asset());
                                         if (texture == nullptr) engine::Console::LogWarning("load icon failed." + path);
                                         if (callback) callback(texture);
                                       }),
                                       99);
}

// ---- templates ----

void Assets::LoadInstance(const std::string& folder, const std::string& name, const std::string& failure,
                          ObjectCallback callback) {
  if (Ready() == nullptr) return;
  AssetLoader* loader = Loader();
  if (loader == nullptr) return;
  loader->LoadAsync<engine::GameObject>(
      EditorTemplatePath(folder, name), nullptr, AssetLoadCallback([name, failure, callback](AssetLoadRequest* done) {
        auto* asset = dynamic_cast<engine::GameObject*>(done->Asset());
        if (asset == nullptr) {
          engine::Console::LogWarning(failure + name);
          return;
        }
        // The callback gets a clone and not the loaded template. A failed load skips the callback,
        // but a failed clone still reaches it as null.
        engine::GameObject* instance = InstantiateTemplate(asset, name);
        if (callback) callback(instance);
      }),
      1000);
}

void Assets::LoadParticle(const std::string& name, ObjectCallback callback) {
  LoadInstance(ResourcesSetting::EffectPrefabFolder, name, "load particle failed.", std::move(callback));
}

void Assets::LoadSpine(const std::string& name, ObjectCallback callback) {
  LoadInstance(ResourcesSetting::SpinePrefabFolder, name, "load spine failed.", std::move(callback));
}

void Assets::LoadObject(const std::string& name, ObjectCallback callback) {
  LoadInstance(ResourcesSetting::ObjectPrefabFolder, name, "load object failed.", std::move(callback));
}

void Assets::LoadCinema(const std::string& name, ObjectCallback callback) {
  if (Ready() == nullptr) return;
  AssetLoader* loader = Loader();
  if (loader == nullptr) return;
  loader->LoadAsync<engine::GameObject>(EditorTemplatePath(ResourcesSetting::CinemaFolder, name), nullptr,
                                        AssetLoadCallback([name, callback](AssetLoadRequest* done) {
                                          auto* asset = dynamic_cast<engine::GameObject*>(done->Asset());
                                          if (asset == nullptr) {
                                            engine::Console::LogWarning("load cinema failed." + name);
                                            return;
                                          }
                                          // Hands over the loaded template itself, not a clone as
                                          // LoadInstance does, so changes made to it affect the
                                          // shared asset.
                                          if (callback) callback(asset);
                                        }),
                                        1000);
}

void Assets::LoadUIParticle(const std::string& name, engine::GameObject* target, ObjectCallback callback) {
  if (Ready() == nullptr) return;
  AssetLoader* loader = Loader();
  if (loader == nullptr) return;
  // The target is passed as the owner of the load. The callback receives the template itself, or
  // null after the warning when the load failed.
  loader->LoadAsync<engine::GameObject>(EditorTemplatePath(ResourcesSetting::UIParticleFolder, name), target,
                                        AssetLoadCallback([name, callback](AssetLoadRequest* done) {
                                          auto* asset = dynamic_cast<engine::GameObject*>(done->Asset());
                                          if (asset == nullptr) {
                                            engine::Console::LogWarning("load ui particle failed." + name);
                                          }
                                          if (callback) callback(asset);
                                        }),
                                        1000);
}

void Assets::LoadObjectOrWeb(const std::string& name, ObjectCallback callback) {
  if (Ready() == nullptr) return;
  // Editor mode skips the root check, as it has no bundle root from start-up. In bundle mode a
  // name that no root holds, say "Tree", is fetched from the content base as "/Tree" in the group
  // "common".
  if (InEditorMode() || RootHolds(ResourcesSetting::ObjectPrefabFolder + "/" + name)) {
    LoadObject(name, std::move(callback));
  } else {
    LoadWebObject("common", name, std::move(callback));
  }
}

void Assets::LoadWebObject(const std::string& group, const std::string& relativePath, ObjectCallback callback) {
  if (Ready() == nullptr) return;
  AssetLoader* loader = Loader();
  // An empty path returns here without running the callback, since it would name no object to
  // fetch.
  if (loader == nullptr || relativePath.empty()) return;
  // Before an update control is loaded the content base is empty, as the service manager has it.
  const std::string base = contentBase ? contentBase() : std::string();
  std::shared_ptr<engine::WebRequest> request = engine::WebRequest::Get(base + "/" + relativePath);
  // A web object comes in a bundle: held to the bundle limit.
  request->SetBodyLimit(engine::DownloadHandlerAssetBundle::kMaxBundleBytes);
  loader->LoadWebRequest(group, std::move(request), nullptr, AssetLoadCallback([callback](AssetLoadRequest* done) {
                           // No warning is logged at this point: a failed download or an object of
                           // another type arrives as null, and the callback has to deal with it.
                           if (callback) callback(dynamic_cast<engine::GameObject*>(done->Asset()));
                         }),
                         1000);
}

// ---- scenes ----

engine::Task Assets::SwitchScene(std::string sceneName) {
  // Cleared before the early exits, so a switch that never starts does not leave the success of an
  // earlier one standing.
  lastSwitchReached_ = false;
  engine::Ref<Assets> assets = Ready();
  AssetLoader* loader = Loader();
  if (!assets || loader == nullptr) co_return;
  assets->sceneSwitching_ = true;
  // The switch runs on the loader and is watched from here, so that a switch that fails still
  // ends the switching state.
  const engine::Task switching = loader->StartCoroutine(loader->SwitchScene("Assets/Scenes/" + sceneName, "empty", 8));
  while (!switching.IsDone()) co_await engine::NextFrame{};
  // The instance may have been destroyed while the switch ran, so the reference is tested before
  // the flag is lowered.
  if (assets) assets->sceneSwitching_ = false;
  const engine::SceneManager* scenes = engine::SceneManager::Current();
  const engine::Scene* active = scenes != nullptr ? scenes->GetActiveScene() : nullptr;
  // A finished task alone is not enough: the active scene must also bear the requested name. For
  // "Lobby" the loader gets "Assets/Scenes/Lobby" and the active scene is compared with "Lobby",
  // so callers pass the bare name without a folder.
  lastSwitchReached_ = switching.GetStatus() == engine::TaskStatus::Finished && active != nullptr &&
                       active->GetName() == sceneName;
}

// ---- Lua code bundles ----

std::string Assets::LuaBundlePath(const std::string& name) {
  // Only the bundle name is lowered. The root folder keeps its case, which matters on file systems
  // that tell upper from lower case: "Battle" becomes "battle" plus the bundle extension under an
  // unchanged root.
  return BundleRootPath() + "/" + Lower(name) + ResourcesSetting::BundleExtension;
}

engine::AssetBundle* Assets::LoadLuaBundle(const std::string& name) {
  if (Ready() == nullptr) return nullptr;
  AssetLoader* loader = Loader();
  if (loader == nullptr) return nullptr;
  const AssetLoadResult result = loader->LoadAssetBundle(LuaBundlePath(name), true);
  if (!result.IsValid()) engine::Console::LogWarning("load lua failed." + name);
  return result.AssetAs<engine::AssetBundle>();
}

std::shared_ptr<AssetLoadBatch> Assets::LoadLuaBundles(const std::vector<std::string>& names) {
  if (Ready() == nullptr) return nullptr;
  auto batch = std::make_shared<LuaBundleBatch>();
  for (const std::string& name : names) {
    // Empty names are left out, so the batch can hold fewer requests than there are names.
    if (name.empty()) continue;
    AssetLoadRequestPtr request = batch->Add<engine::AssetBundle>(LuaBundlePath(name), nullptr);
    // Keeps the name as the caller wrote it, because the request's path holds only the lowered
    // form.
    request->SetParam("filePath", name);
  }
  return batch;
}

// ---- texture lookup ----

std::string Assets::FindTexturePath(const std::string& name) {
  // The order decides when several folders hold the same name: the first match wins, in both
  // modes.
  const std::string* folders[] = {&ResourcesSetting::UITextureNoneAlphaFolder, &ResourcesSetting::UITextureAlphaFolder,
                                  &ResourcesSetting::UITextureSceneFolder, &ResourcesSetting::UITextureFolder};
  if (!InEditorMode()) {
    for (const std::string* folder : folders) {
      const std::string path = *folder + "/" + name;
      if (RootHolds(path)) return path;
    }
    engine::Console::LogWarning("can not find any." + name);
    return std::string();
  }
  std::string found;
  for (const std::string* folder : folders) {
    std::error_code error;
    // The overload with an error code reports an unreadable folder as not found instead of
    // throwing, so the search moves on to the next one.
    if (std::filesystem::exists(std::filesystem::path(*folder) / (name + ".png"), error)) {
      found = *folder;
      break;
    }
  }
  return found + "/" + name + FindExtension(found, name);
}

std::string Assets::FindExtension(const std::string& folder, const std::string& name) {
  std::error_code error;
  const std::filesystem::path dir(folder);
  // A .png is preferred. Otherwise the first directory entry whose path contains the name gives
  // its extension, so "hero" with only "hero.jpg" present yields ".jpg". A missing folder or a
  // read error ends the scan, and .png is the fallback.
  if (std::filesystem::exists(dir / (name + ".png"), error)) return ".png";
  for (std::filesystem::directory_iterator it(dir, error), end; !error && it != end; it.increment(error)) {
    const std::string path = it->path().generic_string();
    if (path.find(name) != std::string::npos) return it->path().extension().string();
  }
  return ".png";
}

void Assets::ResetForTests() {
  instance_.Reset();
  lastSwitchReached_ = false;
  MonoBehaviourSingle<Assets>::ResetForTests();
  // OnInit switches this global on, so it is put back here to keep one test from affecting the
  // next.
  AssetBundleMap::forceLower = false;
}

}  // namespace club
