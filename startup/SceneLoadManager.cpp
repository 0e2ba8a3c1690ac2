/*
 * Switches scenes in a coroutine that raises a counter by at most one per frame and pushes its
 * value to the event hub. LoadScene picks the route: EngineLoadTask follows the engine's own
 * progress and holds back activation until the count is complete, while BundleLoadTask counts by
 * itself and waits for a callback to set loaded_. Both finish alike, asking for the first panel at
 * 100 and then reporting the elapsed time.
 */
#include "startup/SceneLoadManager.h"

#include <any>
#include <filesystem>
#include <memory>

#include "assets/loaders/ResourcesSetting.h"
#include "assets/scenes/SceneLoader.h"
#include "core/app/AppContainer.h"
#include "core/events/ClientEventHelper.h"
#include "core/app/ManagerNames.h"
#include "panels/PanelManager.h"
#include "platform/engine/Console.h"
#include "platform/engine/Time.h"
#include "platform/engine/assets/Resources.h"
#include "platform/engine/assets/SceneLoading.h"
#include "script/CsToLuaCaller.h"
#include "services/bi/BIHelper.h"

namespace club {

namespace {

// While a bundle scene loads the count waits below 100, so that the count to 100 and the first
// panel always come once it has loaded.
constexpr std::int32_t kLoadingCap = 99;

}  // namespace

const std::set<std::string>& SceneLoadManager::BuiltInScenes() {
  if (!builtInScenes_) {
    std::set<std::string> names;
    for (const std::string& path : engine::Resources::GetScenePaths()) {
      if (path.empty()) continue;
      // Only the file name without folder and extension is kept, so "a/b/City.x" becomes "City".
      // Paths that share a stem merge into one entry.
      names.insert(std::filesystem::path(path).stem().string());
    }
    builtInScenes_ = std::move(names);
  }
  return *builtInScenes_;
}

void SceneLoadManager::LoadScene(const std::string& sceneName) {
  const bool builtIn = BuiltInScenes().contains(sceneName);
  // Built-in scenes use the engine in every mode; other scenes do so only when assets are not
  // loaded from bundles.
  if (builtIn || ResourcesSetting::AssetLoadMode != ResourcesSetting::LoaderType_AssetBundle) {
    StartCoroutine(EngineLoadTask(sceneName));
  } else {
    StartCoroutine(BundleLoadTask(sceneName));
  }
}

// With "City", a counter of 99 returns false and asks for nothing, while 100 sends the request and
// returns whether panels are loading. Each call at 100 sends the request again.
bool SceneLoadManager::OpenFirstPanel(std::int32_t counter, const std::string& sceneName) {
  if (sceneName.empty() || counter < 100) return false;
  if (sceneName == "City") {
    CsToLuaCaller::GetInstance()->ShowPanel("p_citymainPanel");
  } else if (sceneName == "LaunchGame") {
    CsToLuaCaller::GetInstance()->ShowPanel("p_loginPanel");
  } else {
    return false;
  }
  auto* panels = AppContainer().CachedManager<ClubFramework::PanelManager>(ManagerNames::Panel);
  // With no panel manager the answer is false, so the caller does not wait for one.
  return panels != nullptr && panels->IsUILoading();
}

void SceneLoadManager::RaiseProgress(std::int32_t counter, const std::string& sceneName) {
  TessorEngine::ClientEvents::ClientEventHelper::PushEvent(
      ProgressEvent, TessorEngine::ClientEvents::ClientEvent::Args{counter, sceneName});
}

engine::Task SceneLoadManager::BundleLoadTask(std::string sceneName) {
  // loaded_ is a member because the callback sets it from outside the coroutine. It is shared by
  // the bundle loads of this object, so they must not overlap.
  loaded_ = false;
  std::int32_t counter = 0;
  const float start = engine::Time::GetRealtimeSinceStartup();
  RaiseProgress(counter, sceneName);
  co_await engine::NextFrame{};
  const engine::Ref<SceneLoadManager> self(this);
  SceneLoader* loader = SceneLoader::Instance();
  if (loader == nullptr) {
    // Nothing would ever call back: count to the end as for a scene that could not be had.
    engine::Console::LogError("SceneLoadManager: no scene loader for " + sceneName);
    loaded_ = true;
  } else {
    loader->LoadScene(sceneName,
                      [self](const std::string&, bool, const std::vector<std::any>&) {
                        if (SceneLoadManager* live = self.Get()) live->loaded_ = true;
                      },
                      {});
  }
  while (!loaded_) {
    // A slow load shows 99 again each frame until the callback comes. If it comes at 40, the loop
    // below continues from 41.
    if (counter < kLoadingCap) ++counter;
    RaiseProgress(counter, sceneName);
    co_await engine::NextFrame{};
  }
  while (counter < 100) {
    ++counter;
    while (OpenFirstPanel(counter, sceneName)) co_await engine::NextFrame{};
    RaiseProgress(counter, sceneName);
    co_await engine::NextFrame{};
  }
  BIHelper::LogLoading(sceneName, engine::Time::GetRealtimeSinceStartup() - start);
}

engine::Task SceneLoadManager::EngineLoadTask(std::string sceneName) {
  std::int32_t counter = 0;
  const float start = engine::Time::GetRealtimeSinceStartup();
  std::shared_ptr<engine::SceneLoadOperation> load = engine::LoadSceneAsync(sceneName);
  load->SetAllowSceneActivation(false);
  // With activation held back, the engine's progress stops at 0.9, so that value means the load is
  // done.
  while (load->GetProgress() < 0.9f) {
    // At a progress of 0.5 the target is 50: the counter climbs to 50 one frame at a time, then
    // waits there for the load to advance.
    const auto target = static_cast<std::int32_t>(load->GetProgress() * 100.0f);
    if (counter >= target) {
      co_await engine::WaitForEndOfFrame{};
      continue;
    }
    ++counter;
    if (OpenFirstPanel(counter, sceneName)) co_await engine::WaitForEndOfFrame{};
    RaiseProgress(counter, sceneName);
    co_await engine::WaitForEndOfFrame{};
  }
  while (counter < 100) {
    ++counter;
    if (OpenFirstPanel(counter, sceneName)) co_await engine::WaitForEndOfFrame{};
    RaiseProgress(counter, sceneName);
    co_await engine::WaitForEndOfFrame{};
  }
  // The scene may take over only now, after the panel request and the event for 100. The reported
  // time therefore leaves out the activation.
  load->SetAllowSceneActivation(true);
  BIHelper::LogLoading(sceneName, engine::Time::GetRealtimeSinceStartup() - start);
}

}  // namespace club
