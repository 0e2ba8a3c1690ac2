/*
 * Turns short resource names into asset paths, hands them to AssetLoader and passes the typed
 * result to the caller's callback. Panels take their own route: QueuePanel fills a priority queue,
 * PanelQueueRoutine drains it one request at a time, and FinishPanel closes the request. The other
 * kinds go straight to the loader with an owner object, and their completion lambdas may run long
 * after the call, so they hold widgets through Ref and look again before touching them. Where a
 * widget already shows an asset, DropShownRef gives up the old reference before the callback puts
 * the new asset in place.
 */
#include "assets/loaders/UIResourceManager.h"

#include <exception>
#include <filesystem>
#include <utility>
#include <vector>

#include "assets/loaders/AssetLoader.h"
#include "assets/loaders/GuardedCall.h"
#include "assets/loaders/ResourcesSetting.h"
#include "platform/engine/Console.h"
#include "platform/engine/Instantiate.h"
#include "platform/engine/Transform.h"
#include "platform/engine/assets/SkeletonDataAsset.h"
#include "platform/engine/assets/Sprite.h"
#include "platform/engine/assets/SpriteAtlas.h"
#include "platform/engine/assets/Texture2D.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/RawImage.h"
#include "platform/skeleton/SkeletonGraphic.h"

namespace club {

namespace {

// Keeps empty pieces, so "a--b" gives "a", "" and "b". Even an empty text yields one piece, which
// is why LoadFolderSprite can read pieces[0] without a check.
std::vector<std::string> SplitDash(const std::string& text) {
  std::vector<std::string> pieces;
  std::size_t start = 0;
  while (true) {
    const std::size_t dash = text.find('-', start);
    pieces.push_back(text.substr(start, dash == std::string::npos ? std::string::npos : dash - start));
    if (dash == std::string::npos) return pieces;
    start = dash + 1;
  }
}

// The error_code overload makes a missing or unreadable path come back as false instead of
// throwing.
bool FileExists(const std::string& path) {
  std::error_code error;
  return std::filesystem::is_regular_file(path, error);
}

// Gives the object that will own a loaded asset. A null or destroyed widget gives null, and the
// load then goes ahead without an owner.
engine::GameObject* ObjectOf(engine::Component* component) {
  return engine::IsAlive(component) ? component->GetGameObject() : nullptr;
}

}  // namespace

// Only editor mode addresses the prefab file itself, with its extension; otherwise, and without a
// loader, the path stays bare.
std::string UIResourceManager::PanelPath(const std::string& name) {
  std::string path = ResourcesSetting::UIPanelFolder + "/" + name;
  AssetLoader* loader = AssetLoader::Instance();
  if (loader != nullptr && loader->isEditorMode) path += ".prefab";
  return path;
}

bool UIResourceManager::BundleLoadMode() { return ResourcesSetting::AssetLoadMode == LoaderType_AssetBundle; }

void UIResourceManager::LoadPanel(const std::string& name, const PanelLoadCallback& callback,
                                  std::int32_t priority) {
  if (name.empty()) return;
  // An immediate load neither consults nor changes the pending set, so it also goes through while
  // the same name waits in the queue, and both calls then deliver a copy.
  if (priority < 1) {
    LoadPanelNow(name, PanelPath(name), callback);
    return;
  }
  QueuePanel(name, callback, priority, true);
}

void UIResourceManager::LoadPanelCopy(const std::string& name, const PanelLoadCallback& callback,
                                      std::int32_t priority) {
  if (name.empty()) return;
  if (priority < 1) {
    LoadPanelNow(name, PanelPath(name), callback);
    return;
  }
  QueuePanel(name, callback, priority, false);
}

// Loads, copies and reports within the call, so the callback has run by the time this returns. A
// missing loader, a failed load and a failed copy all reach the callback with a null instance.
void UIResourceManager::LoadPanelNow(const std::string& name, const std::string& path,
                                     const PanelLoadCallback& callback) {
  AssetLoader* loader = AssetLoader::Instance();
  AssetLoadRequestPtr request = loader != nullptr ? loader->LoadSync(path, nullptr, nullptr) : nullptr;
  auto* original = request ? dynamic_cast<engine::GameObject*>(request->Asset()) : nullptr;
  engine::GameObject* copy = nullptr;
  if (original == nullptr) {
    engine::Console::Log("load panel failed." + path);
  } else {
    copy = AssetLoader::InstantiateTracked(original, nullptr);
    if (copy == nullptr) {
      engine::Console::Log("instantiate panel failed." + path);
    } else {
      copy->SetName(name);
    }
  }
  // Released after the copy is made, because the template comes from this request. The failure
  // branches fall through to here too, so the request is given back on those paths as well.
  if (request) request->Release();
  if (callback) GuardedCall("panel callback failed", [&] { callback(name, copy); });
}

void UIResourceManager::QueuePanel(const std::string& name, const PanelLoadCallback& callback,
                                   std::int32_t priority, bool oncePerName) {
  if (oncePerName) {
    // The callback of a dropped call is not stored anywhere and will not run; the one registered
    // first gets the panel.
    if (pendingPanels_.count(name) != 0) return;
    pendingPanels_.insert(name);
  }
  AssetLoadRequestPtr request = AssetLoadRequest::Get();
  request->SetPath(PanelPath(name));
  request->SetPriority(priority);
  // Callback, name and pending flag travel inside the request, so FinishPanel needs nothing but
  // the request to report the result.
  request->SetParam(CallbackParam, callback);
  request->SetParam(NameParam, name);
  request->SetParam(PendingParam, oncePerName);
  panelQueue_.Enqueue(priority, request);
  // The routine loops forever, so it is started with the first queued panel and the flag is never
  // reset. A second routine would break the rule of one panel at a time.
  if (!routineStarted_) {
    routineStarted_ = true;
    StartCoroutine(PanelQueueRoutine());
  }
}

void UIResourceManager::FinishPanel(const AssetLoadRequestPtr& request, engine::GameObject* instance) {
  // Name and callback are copied out before Release, since the request is not to be read after it
  // has been given back.
  const std::string name = request->GetParamOr<std::string>(NameParam, std::string());
  const PanelLoadCallback callback = request->GetParamOr<PanelLoadCallback>(CallbackParam, PanelLoadCallback());
  // The name leaves the pending set before the callback runs, so a callback may ask for the same
  // panel again and have it queued. LoadPanelCopy requests carry false here and leave alone a name
  // that a LoadPanel call holds.
  if (request->GetParamOr<bool>(PendingParam, false)) pendingPanels_.erase(name);
  request->Release();
  if (callback) GuardedCall("panel callback failed", [&] { callback(name, instance); });
}

// Takes one request from load to delivery before it dequeues the next. The waits stand between the
// GuardedCall blocks because a co_await inside a lambda would suspend the lambda, not this
// routine. Every path out of an iteration that took a request must go through FinishPanel, or the
// name stays pending and later LoadPanel calls for it are dropped.
engine::Task UIResourceManager::PanelQueueRoutine() {
  while (true) {
    if (panelQueue_.IsEmpty()) {
      co_await engine::NextFrame{};
      continue;
    }
    AssetLoadRequestPtr request = panelQueue_.Dequeue();
    // Set after Enqueue has returned, so the routine waits only for a request the loader has
    // taken. Without a loader it falls through to the failed-load branch.
    bool submitted = false;
    GuardedCall("panel load failed", [&] {
      if (AssetLoader* loader = AssetLoader::Instance()) {
        loader->Enqueue(request);
        submitted = true;
      }
    });
    if (submitted) co_await request;

    // Held as a Ref because the template has to survive the frame wait below; it is tested again
    // just before it is copied.
    engine::Ref<engine::GameObject> original;
    GuardedCall("panel load failed", [&] {
      auto* loaded = dynamic_cast<engine::GameObject*>(request->Asset());
      original = loaded;
      // Copies of an inactive template start inactive and run their start-up when shown.
      if (loaded != nullptr && BundleLoadMode()) loaded->SetActive(false);
    });
    if (!original) {
      engine::Console::Log("load panel failed." + request->Path());
      FinishPanel(request, nullptr);
      continue;
    }
    // Puts loading and copying in different frames, so that one frame does not carry the cost of
    // both.
    co_await engine::NextFrame{};

    engine::Ref<engine::GameObject> copy;
    GuardedCall("instantiate panel failed", [&] {
      // A template that died during the wait leaves copy empty, which is reported below as a
      // failed instantiation. The copy starts out under this object and is detached on delivery.
      if (original) copy = AssetLoader::InstantiateTracked(original.Get(), GetTransform());
    });
    if (BundleLoadMode()) co_await engine::NextFrame{};
    // Tested after the extra frame of bundle mode, so a copy destroyed during that frame also
    // counts as failed.
    if (!copy) {
      engine::Console::Log("instantiate panel failed." + request->Path());
      FinishPanel(request, nullptr);
      continue;
    }
    // Naming and detaching have a guard of their own, apart from the callback's, so that
    // FinishPanel still follows when one of them fails.
    GuardedCall("panel delivery failed", [&] {
      copy->SetName(request->GetParamOr<std::string>(NameParam, std::string()));
      copy->GetTransform()->SetParent(nullptr, false);
    });
    FinishPanel(request, copy.Get());
    // Without this the local would keep the finished request referenced across the wait below. The
    // failure branches need no such step, as their continue ends its scope at once.
    request.reset();
    co_await engine::NextFrame{};
  }
}

// Gives back the reference that holder has on the asset it is about to stop showing. When the same
// asset was loaded again nothing is dropped, because it stays on show. A null replacement does not
// match a live asset, so the old reference goes in that case too.
void UIResourceManager::DropShownRef(engine::GameObject* holder, engine::Object* shown,
                                     engine::Object* replacement) {
  if (!engine::IsAlive(holder) || !engine::IsAlive(shown) || shown == replacement) return;
  if (AssetLoader* loader = AssetLoader::Instance()) loader->RemoveInstanceRef(holder, shown);
}

void UIResourceManager::LoadSprite(const std::string& atlasTextureName, const std::string& spriteName,
                                   const SpriteLoadCallback& callback, engine::UI::Image* image) {
  if (atlasTextureName.empty() || spriteName.empty()) return;
  const std::vector<std::string> fields = SplitDash(atlasTextureName);
  // With "ui-a-b-c-bag-0" the pieces are ui, a, b, c, bag and 0, so the atlas is "bag". Fewer than
  // five pieces leave the atlas name empty.
  const std::string atlasName = fields.size() >= 5 ? fields[4] : std::string();
  AssetLoader* loader = AssetLoader::Instance();
  if (loader == nullptr) return;
  // The image may be destroyed while the atlas loads. The Ref then gives null, the reference step
  // is skipped and the callback still runs.
  engine::Ref<engine::UI::Image> target = image;
  loader->LoadAsync<engine::SpriteAtlas>(
      AtlasRoot + "/" + atlasName, ObjectOf(image),
      AssetLoadCallback([atlasName, spriteName, callback, target](AssetLoadRequest* request) {
        auto* atlas = dynamic_cast<engine::SpriteAtlas*>(request->Asset());
        engine::Sprite* sprite = nullptr;
        if (atlas == nullptr) {
          engine::Console::Log("load sprite failed." + atlasName + "," + spriteName);
        } else {
          sprite = atlas->GetSprite(spriteName);
        }
        // Must come before the callback, which assigns the new sprite. Afterwards GetSprite would
        // return the new one, and the old reference could no longer be found.
        if (engine::UI::Image* shown = target.Get()) DropShownRef(shown->GetGameObject(), shown->GetSprite(), sprite);
        if (callback) GuardedCall("sprite callback failed", [&] { callback(sprite); });
      }),
      AtlasSpritePriority);
}

void UIResourceManager::LoadFolderSprite(const std::string& key, const std::string& spriteName,
                                         const SpriteLoadCallback& callback, engine::UI::Image* image) {
  if (key.empty() || spriteName.empty()) return;
  auto cached = folderCache_.find(key);
  // The folder is worked out once per key and then remembered: "ui-bag-3" maps to "bag", and "bag"
  // without a dash maps to itself.
  if (cached == folderCache_.end()) {
    const std::vector<std::string> pieces = SplitDash(key);
    cached = folderCache_.emplace(key, pieces.size() > 1 ? pieces[1] : pieces[0]).first;
  }
  const std::string folder = cached->second;
  AssetLoader* loader = AssetLoader::Instance();
  if (loader == nullptr) return;
  std::string path = ResourcesSetting::UISpriteFolder + "/" + folder + "/" + spriteName;
  // A loose file needs its real extension, which is looked up on disk. In bundle mode the path
  // stays without one, even when the loader is in editor mode.
  if (!BundleLoadMode() && loader->isEditorMode) {
    path += FindFileExtension(std::filesystem::path(path).parent_path().string(), spriteName);
  }
  engine::Ref<engine::UI::Image> target = image;
  loader->LoadAsync<engine::Sprite>(
      path, ObjectOf(image),
      AssetLoadCallback([folder, spriteName, callback, target](AssetLoadRequest* request) {
        auto* sprite = dynamic_cast<engine::Sprite*>(request->Asset());
        // A failed load ends here: the callback is not run, and the sprite on show keeps its
        // reference.
        if (sprite == nullptr) {
          engine::Console::Log("load sprite failed." + folder + "," + spriteName);
          return;
        }
        if (engine::UI::Image* shown = target.Get()) DropShownRef(shown->GetGameObject(), shown->GetSprite(), sprite);
        if (callback) GuardedCall("sprite callback failed", [&] { callback(sprite); });
      }),
      FolderSpritePriority);
}

void UIResourceManager::LoadIcon(const std::string& name, engine::GameObject* owner,
                                 const TextureFlagCallback& callback) {
  if (name.empty()) return;
  AssetLoader* loader = AssetLoader::Instance();
  if (loader == nullptr) return;
  std::string path = ResourcesSetting::UIIconFolder + "/" + name;
  if (loader->isEditorMode) {
    // The name may contain subfolders. For "item/101" the search runs in the "item" folder under
    // the icon folder and looks for "101".
    const std::size_t slash = name.find_last_of('/');
    path += FindFileExtension(std::filesystem::path(path).parent_path().string(),
                              slash == std::string::npos ? name : name.substr(slash + 1));
  }
  // No old reference is dropped here, since the call receives an owner but not the widget or
  // texture being replaced.
  loader->LoadAsync<engine::Texture2D>(path, owner, AssetLoadCallback([path, callback](AssetLoadRequest* request) {
                                         auto* texture = dynamic_cast<engine::Texture2D*>(request->Asset());
                                         if (texture == nullptr) engine::Console::Log("load icon failed." + path);
                                         if (callback) GuardedCall("icon callback failed", [&] { callback(texture, true); });
                                       }),
                                       IconPriority);
}

void UIResourceManager::LoadWebTexture(const std::string& webGroup, const std::string& url, engine::GameObject* owner,
                                       const TextureFlagCallback& callback) {
  if (url.empty()) return;
  AssetLoader* loader = AssetLoader::Instance();
  if (loader == nullptr) return;
  // The url goes to the loader as given, with no folder or extension added. The flag repeats
  // whether the result is a texture, so a result of another type counts as failure.
  loader->LoadWebTexture(webGroup, url, owner, AssetLoadCallback([callback](AssetLoadRequest* done) {
                           auto* texture = dynamic_cast<engine::Texture2D*>(done->Asset());
                           if (callback) {
                             GuardedCall("web texture callback failed", [&] { callback(texture, texture != nullptr); });
                           }
                         }),
                         WebTexturePriority);
}

void UIResourceManager::LoadTexture(const std::string& name, const TextureLoadCallback& callback,
                                    engine::UI::RawImage* rawImage) {
  if (name.empty()) return;
  const std::string path = ResolveTexturePath(name);
  // Reached outside editor mode, when no folder maps the name or there is no loader to ask. An
  // empty name, by contrast, returns above without a callback.
  if (path.empty()) {
    engine::Console::Log("load texture reqPath failed." + name);
    if (callback) GuardedCall("texture callback failed", [&] { callback(nullptr); });
    return;
  }
  AssetLoader* loader = AssetLoader::Instance();
  if (loader == nullptr) return;
  engine::Ref<engine::UI::RawImage> target = rawImage;
  loader->LoadAsync<engine::Texture2D>(
      path, ObjectOf(rawImage), AssetLoadCallback([name, callback, target](AssetLoadRequest* request) {
        auto* texture = dynamic_cast<engine::Texture2D*>(request->Asset());
        if (texture == nullptr) {
          engine::Console::Log("load texture failed." + name);
        } else if (engine::UI::RawImage* shown = target.Get()) {
          // Read from the widget at completion, so it is the texture shown at that moment, not the
          // one shown when the load was requested.
          DropShownRef(shown->GetGameObject(), shown->GetTexture(), texture);
        }
        if (callback) GuardedCall("texture callback failed", [&] { callback(texture); });
      }),
      TexturePriority);
}

// For callers without a RawImage: they pass in the texture being replaced, and it is fixed at the
// time of the call. If owner or that texture has died by completion, DropShownRef does nothing.
void UIResourceManager::LoadTexture2D(const std::string& name, engine::GameObject* owner,
                                      const TextureLoadCallback& callback, engine::Texture* shownTexture) {
  AssetLoader* loader = AssetLoader::Instance();
  if (loader == nullptr) return;
  engine::Ref<engine::GameObject> holder = owner;
  engine::Ref<engine::Texture> shown = shownTexture;
  loader->LoadAsync<engine::Texture2D>(
      ResolveTexturePath(name), owner, AssetLoadCallback([name, callback, holder, shown](AssetLoadRequest* request) {
        auto* texture = dynamic_cast<engine::Texture2D*>(request->Asset());
        if (texture == nullptr) {
          engine::Console::Log("load texture failed." + name);
          return;
        }
        DropShownRef(holder.Get(), shown.Get(), texture);
        if (callback) GuardedCall("texture callback failed", [&] { callback(texture); });
      }),
      TexturePriority);
}

std::string UIResourceManager::ResolveTexturePath(const std::string& name) {
  AssetLoader* loader = AssetLoader::Instance();
  // In editor mode the result is never empty: FindTextureFolder falls back to the root texture
  // folder and FindFileExtension to ".png".
  if (loader != nullptr && loader->isEditorMode) {
    const std::string folder = FindTextureFolder(name);
    return folder + "/" + name + FindFileExtension(folder, name);
  }
  // The order decides between folders that share a name: a texture mapped in both the NoneAlpha
  // and the Scene folder resolves to NoneAlpha.
  for (const std::string* folder :
       {&ResourcesSetting::UITextureNoneAlphaFolder, &ResourcesSetting::UITextureAlphaFolder,
        &ResourcesSetting::UITextureSceneFolder, &ResourcesSetting::UITextureFolder}) {
    std::string path = *folder + "/" + name;
    if (loader != nullptr && loader->HasAsset(path)) return path;
  }
  engine::Console::Log("can not find any." + name);
  return std::string();
}

// Looks on disk, not in the bundle map. The root folder is not probed; it is the answer when none
// of the three holds name.png.
std::string UIResourceManager::FindTextureFolder(const std::string& name) {
  for (const std::string* folder : {&ResourcesSetting::UITextureNoneAlphaFolder,
                                    &ResourcesSetting::UITextureAlphaFolder, &ResourcesSetting::UITextureSceneFolder}) {
    if (FileExists(*folder + "/" + name + ".png")) return *folder;
  }
  return ResourcesSetting::UITextureFolder;
}

std::string UIResourceManager::FindFileExtension(const std::string& directory, const std::string& name) {
  if (FileExists(directory + "/" + name + ".png")) return ".png";
  std::error_code error;
  // Takes the first regular file whose path contains the name, so "bg" beside "bg.jpg" gives
  // ".jpg". Directory order is unspecified, so several matches have no fixed winner. A directory
  // that cannot be opened sets error, which ends the loop and gives ".png".
  for (std::filesystem::directory_iterator it(directory, error), end; !error && it != end; it.increment(error)) {
    if (!it->is_regular_file(error)) continue;
    if (it->path().string().find(name) != std::string::npos) return it->path().extension().string();
  }
  return ".png";
}

engine::SkeletonDataAsset* UIResourceManager::LoadBuiltinSkeletonData(const std::string&) { return nullptr; }

engine::GameObject* UIResourceManager::LoadBuiltinTemplate(const std::string&) { return nullptr; }

bool UIResourceManager::HasAsset(const std::string& path) {
  const AssetLoader* loader = AssetLoader::Instance();
  return loader != nullptr && loader->HasAsset(path);
}

void UIResourceManager::LoadUISpine(const std::string& name, const SkeletonLoadCallback& callback,
                                       engine::GameObject* owner) {
  if (name.empty()) return;
  AssetLoader* loader = AssetLoader::Instance();
  if (loader == nullptr) return;
  std::string path = ResourcesSetting::UISpineFolder + "/" + name;
  if (loader->isEditorMode) path += ".asset";
  engine::Ref<engine::GameObject> holder = owner;
  loader->LoadAsync<engine::SkeletonDataAsset>(
      path, owner, AssetLoadCallback([name, callback, holder](AssetLoadRequest* request) {
        auto* data = dynamic_cast<engine::SkeletonDataAsset*>(request->Asset());
        if (data == nullptr) {
          engine::Console::Log("load ui spine failed." + name);
          data = LoadBuiltinSkeletonData(name);
        } else if (engine::GameObject* object = holder.Get()) {
          // The old skeleton data is found through the graphic on the owner, at completion. An
          // owner without that component has nothing to give back.
          if (auto* graphic = object->GetComponent<skeleton::SkeletonGraphic>()) {
            DropShownRef(object, graphic->GetSkeletonDataAsset(), data);
          }
        }
        if (callback) GuardedCall("skeleton callback failed", [&] { callback(data); });
      }),
      SkeletonPriority);
}

void UIResourceManager::LoadUIParticle(const std::string& name, const TemplateLoadCallback& callback,
                                       engine::GameObject* owner) {
  if (name.empty()) return;
  AssetLoader* loader = AssetLoader::Instance();
  if (loader == nullptr) return;
  std::string path = ResourcesSetting::UIParticleFolder + "/" + name;
  if (loader->isEditorMode) path += ".prefab";
  // The callback receives the loaded template itself, not a copy as with panels, so changes made
  // to it would affect later copies.
  loader->LoadAsync(path, owner, AssetLoadCallback([name, callback](AssetLoadRequest* request) {
                      auto* particle = dynamic_cast<engine::GameObject*>(request->Asset());
                      if (particle == nullptr) {
                        engine::Console::Log("load ui particle failed." + name);
                        particle = LoadBuiltinTemplate(name);
                      }
                      if (callback) GuardedCall("particle callback failed", [&] { callback(particle); });
                    }),
                    engine::TypeRegistry::Instance().Of<engine::GameObject>(), ParticlePriority);
}

// Loads synchronously, so the callback has its answer before this returns. The request names this
// object as owner and can therefore be released at once, before the callback uses the atlas.
void UIResourceManager::OnAtlasRequested(const std::string& tag,
                                         const std::function<void(engine::SpriteAtlas*)>& callback) {
  AssetLoader* loader = AssetLoader::Instance();
  AssetLoadRequestPtr request =
      loader != nullptr ? loader->LoadSync<engine::SpriteAtlas>(AtlasRoot + "/" + tag, GetGameObject()) : nullptr;
  auto* atlas = request ? dynamic_cast<engine::SpriteAtlas*>(request->Asset()) : nullptr;
  if (atlas == nullptr) engine::Console::Log("load SpriteAtlas failed." + tag);
  if (request) request->Release();
  if (callback) GuardedCall("atlas callback failed", [&] { callback(atlas); });
}

void UIResourceManager::OnInit() {
  // A duplicate component must not answer atlas requests, and a second OnInit must not add a
  // second handler. Zero stands for no handler.
  if (!IsRegisteredInstance() || atlasHandler_ != 0) return;
  // Weakly: a facade that went away without its release hook answers nothing.
  engine::Ref<UIResourceManager> self = this;
  atlasHandler_ = engine::SpriteAtlasManager::AddAtlasRequestedHandler(
      [self](const std::string& tag, engine::SpriteAtlasManager::AtlasCallback callback) {
        if (UIResourceManager* facade = self.Get()) facade->OnAtlasRequested(tag, callback);
      });
}

void UIResourceManager::OnRelease() {
  // The handler points at this component, which goes away with the release.
  if (atlasHandler_ != 0) engine::SpriteAtlasManager::RemoveAtlasRequestedHandler(atlasHandler_);
  // Back to zero, so a second release removes nothing and a later OnInit can register again.
  atlasHandler_ = 0;
}

}  // namespace club
