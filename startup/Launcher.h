#pragma once

#include <cstdint>
#include <vector>

#include "core/events/ClientEventManager.h"
#include "platform/engine/MonoBehaviour.h"
#include "platform/engine/Ref.h"
#include "update/UpdateCtrlState.h"

namespace engine {
class GameObject;
}

namespace club {

// The component of the first scene: prepares the process, asks for the server address, installs
// the socket client's local-message builder, places the update view under "Canvas0" and starts the
// content update; at the update's end it runs the launcher stage ("LauncherGame": the app facade's
// start-up, then the scripts' automatic sign-in). Main thread only.
class Launcher : public engine::MonoBehaviour {
 public:
  // The client event that hides the update view, and the one whose listener does nothing.
  static constexpr std::int32_t HideUpdateViewEvent = 3013;
  static constexpr std::int32_t IgnoredEvent = 100014;
  static constexpr std::int32_t LanguageChangedEvent = 5001;
  static constexpr float HideDelaySeconds = 0.5f;

  // The update view's scene object, set in the scene; cleared when the view is destroyed.
  engine::Ref<engine::GameObject> mUpdateObj;

  // A serialised RawPacket whose rawAny carries only the id as decimal text: the body of the socket
  // client's local notices.
  static std::vector<std::uint8_t> BuildEmptyEnvelope(std::int32_t id);

  // Whether a launcher's start has run in this process.
  static bool Started() { return started_; }
  // Set by the headless client's --no-update before the first scene loads: the launcher asks for
  // no service configuration and runs no content update; it goes straight to the game stage with
  // the content already installed.
  static inline bool SkipContentUpdate = false;
  // Forgets the started flag (tests: each player is a fresh process).
  static void ResetForTests() { started_ = false; }

  std::shared_ptr<engine::Component> Clone() const override { return CloneOf(*this); }
  void RemapReferences(const engine::CloneMap& map) override;
  void DumpFields(nlohmann::json& fields) const override;

 protected:
  void Awake() override;
  void Start() override;
  void OnApplicationPause(bool paused) override;
  void OnDestroy() override;

 private:
  engine::Task UpdateTask();
  engine::Task PlaceUpdateView();
  engine::Task HideUpdateView();
  engine::Task LauncherStage();
  void OnUpdateState(UpdateCtrlState state, int code, const UpdateArgs& info);
  void OnHideUpdateView(TessorEngine::ClientEvents::ClientEvent& event);
  void OnIgnoredEvent(TessorEngine::ClientEvents::ClientEvent& event);

  bool listening_ = false;
  static inline bool started_ = false;
};

}  // namespace club
