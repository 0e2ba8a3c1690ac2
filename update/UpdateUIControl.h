#pragma once

#include <string>

#include "platform/engine/MonoBehaviour.h"
#include "platform/engine/Ref.h"
#include "update/OrvaneLanguchGameHotUpdate.h"
#include "update/UpdateCtrlState.h"

namespace club {

// The update-state dispatcher on the scene object "UpdateUIControl": every part of the content
// update reports a state with its argument array here, and the dispatcher drives the update screen
// (when one is set). Main thread only.
class UpdateUIControl : public engine::MonoBehaviour {
 public:
  static constexpr const char* ObjectName = "UpdateUIControl";

  engine::Ref<OrvaneLanguchGameHotUpdate> mUpdateView;

  static UpdateUIControl* Instance();
  // Whether reports reach a live screen (without making the dispatcher).
  static bool HasView();
  // The screen is going away.
  static void ForgetView(const OrvaneLanguchGameHotUpdate* view);

  void SetUpdateState(UpdateCtrlState state, const UpdateArgs& args);
  void ShowTextByCode(const UpdateArgs& args);
  void ShowMsgBox(const UpdateArgs& args);
  void ShowMsgBoxSingle(const UpdateArgs& args);
  void ShowDownloadProgress(const UpdateArgs& args);
  void ShowUnzipProgress(const UpdateArgs& args);
  void ShowMsgBoxText(const std::string& title, const std::string& content, UpdateAction action, int code);

 protected:
  void OnDestroy() override;
};

}  // namespace club
