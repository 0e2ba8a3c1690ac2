/*
 * Turns update states and their loosely typed argument arrays into calls on the update screen.
 * SetUpdateState records the state on the screen and picks a Show method, which reads its slots
 * through IntAt, ActionAt and TextAt; a missing or wrongly typed slot yields a default instead of
 * an exception. The dispatcher is made on the first Instance() call and shared through one
 * file-level reference, while HasView and ForgetView do not create it. With no screen set, reports
 * are dropped.
 */
#include "update/UpdateUIControl.h"

#include "platform/engine/GameObject.h"

namespace club {
namespace {

engine::Ref<UpdateUIControl> instance;

// Accepts MsgBoxKind as well as int, because std::any_cast matches the exact stored type and boxes
// carry their kind as the enum in slot 0.
int IntAt(const UpdateArgs& args, std::size_t index, int fallback = 0) {
  if (index >= args.size()) return fallback;
  const std::any& value = args[index];
  if (const int* number = std::any_cast<int>(&value)) return *number;
  if (const MsgBoxKind* kind = std::any_cast<MsgBoxKind>(&value)) return static_cast<int>(*kind);
  return fallback;
}

// Only a stored UpdateAction matches; a bare function or lambda in the slot gives nullptr, so
// callers wrap it first, as in UpdateAction(f).
UpdateAction ActionAt(const UpdateArgs& args, std::size_t index) {
  if (index >= args.size()) return nullptr;
  if (const UpdateAction* action = std::any_cast<UpdateAction>(&args[index])) return *action;
  return nullptr;
}

std::string TextAt(const UpdateArgs& args, std::size_t index) {
  if (index >= args.size()) return {};
  if (const std::string* text = std::any_cast<std::string>(&args[index])) return *text;
  if (const char* const* text = std::any_cast<const char*>(&args[index]))
    return *text != nullptr ? *text : "";
  return {};
}

}  // namespace

UpdateUIControl* UpdateUIControl::Instance() {
  if (!instance) {
    engine::GameObject* object = engine::GameObject::Create(ObjectName);
    instance = object->AddComponent<UpdateUIControl>();
  }
  return instance.Get();
}

bool UpdateUIControl::HasView() {
  return instance && instance->mUpdateView;
}

// The comparison keeps a screen that leaves late from detaching a newer one that has taken its
// place.
void UpdateUIControl::ForgetView(const OrvaneLanguchGameHotUpdate* view) {
  if (instance && instance->mUpdateView.Get() == view) instance->mUpdateView.Reset();
}

void UpdateUIControl::OnDestroy() {
  if (instance.Get() == this) instance.Reset();
}

void UpdateUIControl::SetUpdateState(UpdateCtrlState state, const UpdateArgs& args) {
  OrvaneLanguchGameHotUpdate* view = mUpdateView.Get();
  if (view == nullptr) return;
  // Set before the switch, so states without a case, such as CC_UpdateRes, still change the
  // screen's state.
  view->curState = state;
  switch (state) {
    case UpdateCtrlState::CC_LoadConf:
    case UpdateCtrlState::CC_CanUpgrade:
    case UpdateCtrlState::CC_ResSizeMore:
      ShowMsgBox(args);
      break;
    case UpdateCtrlState::CC_LoadSrvList:
    case UpdateCtrlState::CC_Install:
    case UpdateCtrlState::CC_CheckRes:
    case UpdateCtrlState::CC_CopyLocalRes:
    case UpdateCtrlState::CC_UpdateEnd:
    case UpdateCtrlState::CC_LoadConfEnd:
      ShowTextByCode(args);
      break;
    case UpdateCtrlState::CC_ForceUpgrade:
    case UpdateCtrlState::CC_NotNetwork:
    case UpdateCtrlState::CC_DownloadFileError:
      ShowMsgBoxSingle(args);
      break;
    case UpdateCtrlState::CC_DownloadFile:
      ShowDownloadProgress(args);
      break;
    case UpdateCtrlState::CC_UnzipFile:
      ShowUnzipProgress(args);
      break;
    default:
      break;
  }
}

void UpdateUIControl::ShowTextByCode(const UpdateArgs& args) {
  if (OrvaneLanguchGameHotUpdate* view = mUpdateView.Get()) view->ShowTextByCode(IntAt(args, 0));
}

void UpdateUIControl::ShowMsgBox(const UpdateArgs& args) {
  if (OrvaneLanguchGameHotUpdate* view = mUpdateView.Get())
    view->ShowMsgBox(static_cast<MsgBoxKind>(IntAt(args, 0)), IntAt(args, 1), ActionAt(args, 2),
                     ActionAt(args, 3));
}

void UpdateUIControl::ShowMsgBoxSingle(const UpdateArgs& args) {
  if (OrvaneLanguchGameHotUpdate* view = mUpdateView.Get()) {
    // The button label sits in slot 4, so a four-slot array gets 10014, and so does a fifth slot
    // that holds no number. Slot 3 is not read here.
    const int label = args.size() >= 5 ? IntAt(args, 4, 10014) : 10014;
    view->ShowMsgBoxSingle(static_cast<MsgBoxKind>(IntAt(args, 0)), IntAt(args, 1), ActionAt(args, 2), label);
  }
}

void UpdateUIControl::ShowDownloadProgress(const UpdateArgs& args) {
  OrvaneLanguchGameHotUpdate* view = mUpdateView.Get();
  if (view == nullptr || args.empty() || !args[0].has_value()) return;
  view->DownLoadProcess2(TextAt(args, 0));
}

void UpdateUIControl::ShowUnzipProgress(const UpdateArgs& args) {
  if (OrvaneLanguchGameHotUpdate* view = mUpdateView.Get()) view->ShowUnzipProgress(TextAt(args, 0), true);
}

void UpdateUIControl::ShowMsgBoxText(const std::string& title, const std::string& content,
                                     UpdateAction action, int code) {
  if (OrvaneLanguchGameHotUpdate* view = mUpdateView.Get())
    view->ShowMsgBoxText(&title, content, std::move(action), code);
}

}  // namespace club
