/*
 * Takes the first scene from process set-up to the running game. Start launches one of two
 * coroutines: UpdateTask, which places the update view and starts the update controller, or
 * LauncherStage directly when the update is skipped. Both routes meet in LauncherStage, which
 * waits for the game object's task and then disposes of the controller. The update view is removed
 * on a separate track, by a client event and a short delay, independent of the stage that is
 * running.
 */
#include "startup/Launcher.h"

#include <string>

#include "assets/loaders/ResourcesSetting.h"
#include "config/LanguageManager.h"
#include "startup/LauncherGame.h"
#include "core/log/LogHelper.h"
#include "core/log/LogUtils.h"
#include "net/socket/GameSocketClient.h"
#include "net/socket/NetEnvelope.h"
#include "net/socket/NetManager.h"
#include "platform/engine/Application.h"
#include "platform/engine/Console.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Instantiate.h"
#include "platform/engine/RectTransform.h"
#include "platform/engine/Screen.h"
#include "core/native/AndroidNativeToolsBridge.h"
#include "update/OrvaneLanguchGameHotUpdate.h"
#include "update/ServiceManager.h"
#include "update/UpdateCon.h"
#include "update/UpdateUIControl.h"

namespace club {

using TessorEngine::ClientEvents::ClientEvent;
using TessorEngine::ClientEvents::ClientEventManager;

std::vector<std::uint8_t> Launcher::BuildEmptyEnvelope(std::int32_t id) {
  return NetEnvelope::LocalNotice(id);
}

void Launcher::RemapReferences(const engine::CloneMap& map) {
  mUpdateObj = map.Remap(mUpdateObj);
}

// A view reference that tests false is written as JSON null, so the key is present in either case.
void Launcher::DumpFields(nlohmann::json& fields) const {
  engine::MonoBehaviour::DumpFields(fields);
  fields["mUpdateObj"] = mUpdateObj ? nlohmann::json(mUpdateObj->GetName()) : nlohmann::json();
}

void Launcher::Awake() {
  if (!SkipContentUpdate) ServiceManager::GetInstance()->FirstLoadServerAddr();
  LogUtils::RegisterLogType({static_cast<std::int32_t>(engine::LogType::Log),
                             static_cast<std::int32_t>(engine::LogType::Warning),
                             static_cast<std::int32_t>(engine::LogType::Error)});
}

void Launcher::Start() {
  ResourcesSetting::SetPlatform(engine::RuntimePlatform::Android);
  // The flag is static, so a second launcher in the same process sets the platform but starts no
  // second update and adds no listeners; its listening_ stays false.
  if (started_) return;
  started_ = true;
  engine::Application::SetRunInBackground(true);
  engine::Screen::SetSleepTimeout(engine::Screen::kNeverSleep);
  AndroidNativeToolsBridge::Instance();
  if (SkipContentUpdate) {
    LogHelper::Log("Launcher: the content update is skipped");
    // The installed content is read as it is, so what an earlier run left unsettled is settled first.
    UpdateCon::SettleEarlierRun();
    StartCoroutine(LauncherStage());
  } else {
    StartCoroutine(UpdateTask());
  }
  // The builder is a static member, so the hook keeps no reference to this launcher.
  Tessor::Engine::QVNetwork::GameSocketClient::funcMessageToBytes.Set(&Launcher::BuildEmptyEnvelope);
  // listening_ records that both listeners were added, so OnDestroy removes them only in that
  // case. With no event manager the launcher simply runs without them.
  if (ClientEventManager* events = ClientEventManager::Instance()) {
    events->AddListener(HideUpdateViewEvent, ClientEventManager::EventDelegate(this, &Launcher::OnHideUpdateView));
    events->AddListener(IgnoredEvent, ClientEventManager::EventDelegate(this, &Launcher::OnIgnoredEvent));
    listening_ = true;
  }
}

void Launcher::OnApplicationPause(bool /*paused*/) {
  // The paused flag is not looked at, so the list is cleared on entering a pause and again on
  // leaving it.
  if (auto* net = QVNetwork::NetManager::GetInstance()) net->ClearUnRspMsgList();
}

void Launcher::OnDestroy() {
  // IsReleased and HasInstance are asked first, so Instance is called only while a manager exists
  // and teardown never creates one.
  if (!listening_ || ClientEventManager::IsReleased() || !ClientEventManager::HasInstance()) return;
  ClientEventManager* events = ClientEventManager::Instance();
  events->RemoveListener(HideUpdateViewEvent, ClientEventManager::EventDelegate(this, &Launcher::OnHideUpdateView));
  events->RemoveListener(IgnoredEvent, ClientEventManager::EventDelegate(this, &Launcher::OnIgnoredEvent));
  listening_ = false;
}

engine::Task Launcher::UpdateTask() {
  co_await StartCoroutine(PlaceUpdateView());
  UpdateCon* controller = UpdateCon::Instance();
  engine::Ref<Launcher> self(this);
  // The listener goes in before StartUpdate, so no state is missed, the end included. It may
  // outlive this component; the Ref then yields null and the state is dropped.
  controller->AddUpdateCtrlListener([self](UpdateCtrlState state, int code, const UpdateArgs& info) {
    if (Launcher* live = self.Get()) live->OnUpdateState(state, code, info);
  });
  controller->StartUpdate();
}

// A missing view or canvas ends the placing quietly, and the update still runs. In that case
// UpdateUIControl is given no view either.
engine::Task Launcher::PlaceUpdateView() {
  engine::GameObject* view = mUpdateObj.Get();
  if (view == nullptr) co_return;
  engine::GameObject* canvas = engine::GameObject::Find("Canvas0");
  if (canvas == nullptr) co_return;
  if (auto* rect = dynamic_cast<engine::RectTransform*>(view->GetTransform())) {
    // The parent is set first because the offsets and local values below are measured against it.
    rect->SetParent(canvas->GetTransform());
    rect->SetOffsetMin({0.0f, 0.0f});
    rect->SetOffsetMax({0.0f, 0.0f});
    rect->SetLocalPosition({0.0f, 0.0f, 0.0f});
    rect->SetLocalScale({1.0f, 1.0f, 1.0f});
    rect->SetLocalRotation(engine::Quaternion::Identity());
  }
  if (auto* screen = view->GetComponent<OrvaneLanguchGameHotUpdate>()) {
    UpdateUIControl::Instance()->mUpdateView = screen;
  }
}

// Neither the code nor the info is examined: reaching the end state is enough to start the game
// stage.
void Launcher::OnUpdateState(UpdateCtrlState state, int /*code*/, const UpdateArgs& /*info*/) {
  if (state != UpdateCtrlState::CC_UpdateEnd) return;
  LogHelper::Log("Launcher: the content update has ended");
  StartCoroutine(LauncherStage());
}

void Launcher::OnHideUpdateView(ClientEvent& /*event*/) {
  if (mUpdateObj) StartCoroutine(HideUpdateView());
}

void Launcher::OnIgnoredEvent(ClientEvent& /*event*/) {}

engine::Task Launcher::HideUpdateView() {
  co_await engine::WaitForSeconds{HideDelaySeconds};
  engine::GameObject* view = mUpdateObj.Get();
  // The reference is cleared before the destroy. If the event comes twice within the delay, two
  // coroutines run; the second finds null here and does nothing.
  mUpdateObj.Reset();
  if (view != nullptr) engine::Destroy(view);
}

engine::Task Launcher::LauncherStage() {
  // The event id is set before Init, so Init already runs with it in place.
  LanguageManager::SetLanguageChangedEvent(LanguageChangedEvent);
  if (LanguageManager* language = LanguageManager::Instance()) language->Init();
  // Looking before creating reuses a stage object or component that already exists.
  engine::GameObject* stage = engine::GameObject::Find(LauncherGame::ObjectName);
  if (stage == nullptr) stage = engine::GameObject::Create(LauncherGame::ObjectName);
  LauncherGame* game = stage->GetComponent<LauncherGame>();
  if (game == nullptr) game = stage->AddComponent<LauncherGame>();
  co_await game->StartCoroutine(game->Run());
  // The controller goes only after the game's task has finished, on the skipped route as well.
  UpdateCon::Instance()->DestroySelf();
}

}  // namespace club
