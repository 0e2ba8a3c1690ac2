#pragma once

#include <string>
#include <string_view>

#include "platform/engine/GameObject.h"
#include "platform/engine/MonoBehaviour.h"
#include "platform/engine/Ref.h"
#include "update/UpdateCtrlState.h"

namespace club {

// The update screen: a log that grows line by line, a progress bar with its caption and a message
// box with OK, Cancel or a single button. Its parts are the children named below, found by path at
// creation; a missing child leaves its part empty and the operations that need it skip it. The
// texts are kept here and shown by the part's UI text when it has one; the fill is the fill image's
// fill amount; shown and hidden are the parts' active flags; the box buttons' clicks run OnOkClick
// and OnCancelClick. Log lines and progress captions also go to the log (headless, the console is
// where a player sees them). Only the dispatcher (UpdateUIControl) calls it while the update runs.
class OrvaneLanguchGameHotUpdate : public engine::MonoBehaviour {
 public:
  // A part: its scene object (null when the child is missing) and the text it shows.
  struct Part {
    engine::Ref<engine::GameObject> object;
    std::string text;
    bool Present() const { return static_cast<bool>(object); }
    bool Shown() const;
    void SetShown(bool shown) const;
    // Keeps the text and shows it in the part's UI text, when there is one.
    void SetText(std::string value);
  };

  bool isshowall = true;
  UpdateCtrlState curState = UpdateCtrlState::CC_None;

  void ShowTextByCode(int code);
  void ShowLog(std::string_view text);
  void ShowProgress(float current, float total, bool percent, const std::string* marker = nullptr);
  void DownLoadProcess2(std::string_view text);
  void ShowUnzipProgress(std::string_view text, bool percent);
  void ShowMsgBox(MsgBoxKind kind, int code, UpdateAction ok, UpdateAction cancel);
  void ShowMsgBoxSingle(MsgBoxKind kind, int code, UpdateAction ok, int labelCode);
  void ShowMsgBoxText(const std::string* title, std::string_view content, UpdateAction ok, int labelCode);
  void OnOkClick();
  void OnCancelClick();
  // Simulated download progress (not started by the update road).
  engine::Task FakeProgress();

  std::shared_ptr<engine::Component> Clone() const override { return CloneOf(*this); }

  // What the screen shows, for the drawing layer and tests.
  const Part& LogText() const { return logText_; }
  const Part& Progress() const { return progress_; }
  const Part& ProgressCaption() const { return progressCaption_; }
  float ProgressFill() const { return fill_; }
  const Part& MsgBox() const { return msgBox_; }
  const Part& Title() const { return title_; }
  const Part& Body() const { return body_; }
  const Part& OkButton() const { return ok_; }
  const Part& CancelButton() const { return cancel_; }
  const Part& SingleButton() const { return single_; }
  const Part& SingleLabel() const { return singleLabel_; }

 protected:
  void Awake() override;
  void OnDestroy() override;

 private:
  void SetTitleAndBody(MsgBoxKind kind, int code);
  void ShowSingleButton(UpdateAction ok, int labelCode);
  void BindButton(const Part& part, void (OrvaneLanguchGameHotUpdate::*click)());
  void LogCaption(const std::string& prefix, const std::string& caption);

  Part logText_, progress_, progressCaption_, fillImage_, msgBox_, body_, title_, cancel_, ok_, single_,
      singleLabel_;
  float fill_ = 0.0f;
  UpdateAction okAction_;
  UpdateAction cancelAction_;
  float fakeValue_ = 0.0f;
  // What the log last got of the progress: its prefix and fill (captions go there in steps).
  std::string loggedPrefix_;
  float loggedFill_ = -1.0f;
};

}  // namespace club
