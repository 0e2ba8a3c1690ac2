/*
 * Finds the update screen's children by path, turns codes and "current:total" strings into texts,
 * and runs the action behind a pressed button. Awake has to run first, since the other methods
 * work on the parts it finds. The two string parsers feed ShowProgress, which sets the caption and
 * bar and lets LogCaption decide what reaches the log. All message boxes share one title, one body
 * and one pair of stored actions, so a new box replaces those of the box before it.
 */
#include "update/OrvaneLanguchGameHotUpdate.h"

#include <algorithm>
#include <charconv>
#include <stdexcept>

#include <fmt/format.h>

#include "core/log/FailureNotice.h"
#include "config/SystemLanguage.h"
#include "core/log/LogHelper.h"
#include "platform/engine/GameObject.h"
#include "platform/engine/Transform.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/Image.h"
#include "platform/engine/ui/text/Text.h"
#include "update/UpdateUIControl.h"

namespace club {
namespace {

// Accepts a null root, so lookups can be chained through a part that was not found.
engine::GameObject* Child(engine::GameObject* root, std::string_view path) {
  if (root == nullptr) return nullptr;
  engine::Transform* found = root->GetTransform()->Find(path);
  return found != nullptr ? found->GetGameObject() : nullptr;
}

std::string MessageText(int code) {
  return std::string(SystemLanguage::GetTextByMessageCode(code).value_or(""));
}

std::string_view TrimLeft(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  return text;
}

// The whole text must be one number. Leading blanks are trimmed because from_chars does not skip
// them; "12a", "12 " with a trailing blank, an empty text and a value out of range for T all
// throw.
template <class T>
T Read(std::string_view text) {
  text = TrimLeft(text);
  T value{};
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (text.empty() || error != std::errc() || end != text.data() + text.size())
    throw std::invalid_argument("Input string was not in a correct format: '" + std::string(text) + "'");
  return value;
}

// Gives at least one part, and keeps empty ones: "5:10:" yields "5", "10" and "". The parts are
// views into `text`, which must outlive them.
std::vector<std::string_view> Split(std::string_view text) {
  std::vector<std::string_view> parts;
  std::size_t start = 0;
  for (;;) {
    const std::size_t at = text.find(':', start);
    parts.push_back(text.substr(start, at == std::string_view::npos ? std::string_view::npos : at - start));
    if (at == std::string_view::npos) return parts;
    start = at + 1;
  }
}

}  // namespace

bool OrvaneLanguchGameHotUpdate::Part::Shown() const {
  return object && object->ActiveSelf();
}

void OrvaneLanguchGameHotUpdate::Part::SetShown(bool shown) const {
  if (object) object->SetActive(shown);
}

// The text is stored even without a widget, because the log lines and failure notices of the
// message boxes read it back from here.
void OrvaneLanguchGameHotUpdate::Part::SetText(std::string value) {
  text = std::move(value);
  if (engine::GameObject* target = object.Get()) {
    if (auto* widget = target->GetComponent<engine::UI::Text>()) widget->SetText(text);
  }
}

void OrvaneLanguchGameHotUpdate::BindButton(const Part& part, void (OrvaneLanguchGameHotUpdate::*click)()) {
  engine::GameObject* target = part.object.Get();
  auto* button = target != nullptr ? target->GetComponent<engine::UI::Button>() : nullptr;
  if (button == nullptr) return;
  // The listener holds a Ref instead of a bare `this`, and a click does nothing once the Ref
  // yields null.
  engine::Ref<OrvaneLanguchGameHotUpdate> self(this);
  button->GetOnClick().AddListener([self, click] {
    if (OrvaneLanguchGameHotUpdate* live = self.Get()) (live->*click)();
  });
}

void OrvaneLanguchGameHotUpdate::Awake() {
  engine::GameObject* root = GetGameObject();
  logText_.object = Child(root, "mask/ShowText");
  progress_.object = Child(root, "Slider");
  // The path is relative to the slider, so progress_ must be found first.
  progressCaption_.object = Child(progress_.object.Get(), "Text");
  fillImage_.object = Child(root, "Slider/Image");
  msgBox_.object = Child(root, "MsgBox");
  if (engine::GameObject* box = msgBox_.object.Get()) {
    body_.object = Child(box, "bottom/infor");
    title_.object = Child(box, "Title/Text");
    cancel_.object = Child(box, "Cancel");
    ok_.object = Child(box, "OK");
    single_.object = Child(box, "SingleOK");
    singleLabel_.object = Child(box, "SingleOK/Text");
    BindButton(cancel_, &OrvaneLanguchGameHotUpdate::OnCancelClick);
    BindButton(ok_, &OrvaneLanguchGameHotUpdate::OnOkClick);
    // The single button shares OnOkClick with OK, so okAction_ serves both kinds of box.
    BindButton(single_, &OrvaneLanguchGameHotUpdate::OnOkClick);
  }
  msgBox_.SetShown(false);
}

void OrvaneLanguchGameHotUpdate::OnDestroy() {
  progress_ = {};
  progressCaption_ = {};
  logText_ = {};
  single_ = {};
  body_ = {};
  msgBox_ = {};
  // Dropping the actions also releases whatever they captured.
  okAction_ = nullptr;
  cancelAction_ = nullptr;
  UpdateUIControl::ForgetView(this);
}

// A code without a text leaves the log as it was.
void OrvaneLanguchGameHotUpdate::ShowTextByCode(int code) {
  // The presence check reports an update code (negative), which names its own text.
  const std::string text =
      code < 0 ? std::string(SystemLanguage::GetTextByUpdateCode(code).value_or("")) : MessageText(code);
  if (!text.empty()) ShowLog(text);
}

// Without the log part nothing is written to the log either.
void OrvaneLanguchGameHotUpdate::ShowLog(std::string_view text) {
  if (text.empty() || !logText_.Present()) return;
  LogHelper::Log("[update] " + std::string(text));
  if (isshowall) {
    // The part's stored text is the history: "a" then "b" gives "a\r\nb\r\n". With isshowall off,
    // each text replaces the last and gets no line end.
    logText_.SetText(logText_.text + std::string(text) + "\r\n");
  } else {
    logText_.SetText(std::string(text));
  }
}

// With 30 of 120 the caption ends in "25.00%", or "30/120" in the plain form, and the bar fills to
// 0.25. A non-null marker forces the percent form whatever `percent` says. A total of 0 counts as
// finished, which also avoids dividing by zero.
void OrvaneLanguchGameHotUpdate::ShowProgress(float current, float total, bool percent,
                                              const std::string* marker) {
  // The prefix depends on curState, so the state must be set before progress is reported.
  const std::string prefix = MessageText(curState == UpdateCtrlState::CC_DownloadFile ? 10009 : 10001);
  std::string caption;
  if (marker != nullptr || percent) {
    float value = total == 0.0f ? 100.0f : std::min(current * 100.0f / total, 100.0f);
    caption = fmt::format("{}{:.2f}%", prefix, value);
  } else {
    caption = fmt::format("{}{}/{}", prefix, current, total);
  }
  if (progressCaption_.Present()) progressCaption_.SetText(caption);
  if (progress_.Present() && !progress_.Shown()) progress_.SetShown(true);
  fill_ = total == 0.0f ? 1.0f : std::clamp(current / total, 0.0f, 1.0f);
  if (engine::GameObject* fill = fillImage_.object.Get()) {
    if (auto* image = fill->GetComponent<engine::UI::Image>()) image->SetFillAmount(fill_);
  }
  LogCaption(prefix, caption);
}

// Compares with the last logged fill, not the last shown one, so small steps add up: after 0 is
// logged, 0.06 is skipped and 0.12 is logged.
void OrvaneLanguchGameHotUpdate::LogCaption(const std::string& prefix, const std::string& caption) {
  // The first caption of each kind of progress, every tenth of the way, the end, and a restart.
  const bool newKind = prefix != loggedPrefix_;
  // Needed because the last step can be under a tenth, as from 0.95 to 1. The test on loggedFill_
  // keeps a repeated 100% from being logged again.
  const bool finished = fill_ >= 1.0f && loggedFill_ < 1.0f;
  const bool advanced = fill_ - loggedFill_ >= 0.1f;
  const bool restarted = fill_ < loggedFill_;
  if (!newKind && !finished && !advanced && !restarted) return;
  loggedPrefix_ = prefix;
  loggedFill_ = fill_;
  LogHelper::Log("[update] " + caption);
}

// Parses "current:total" as decimals: "50:200" shows 25.00%. With four or more parts the third
// goes along as the marker; with exactly three it is ignored. Bad input logs a warning and leaves
// the bar unchanged.
void OrvaneLanguchGameHotUpdate::DownLoadProcess2(std::string_view text) {
  if (text.empty()) return;
  try {
    const std::vector<std::string_view> parts = Split(text);
    if (parts.size() < 2) throw std::invalid_argument("Index was outside the bounds of the array.");
    const float current = Read<float>(parts[0]);
    const float total = Read<float>(parts[1]);
    if (parts.size() >= 4) {
      const std::string marker(parts[2]);
      ShowProgress(current, total, false, &marker);
    } else {
      ShowProgress(current, total, true);
    }
  } catch (const std::exception& error) {
    LogHelper::Warning(LogHelper::Format("DownLoadProcess2 parse error ---{0}", std::string(error.what())));
  }
}

// Takes whole numbers only, so "3.5:10" ends in the warning. Unlike in DownLoadProcess2, a text
// without a colon is dropped silently.
void OrvaneLanguchGameHotUpdate::ShowUnzipProgress(std::string_view text, bool percent) {
  if (text.empty()) return;
  const std::vector<std::string_view> parts = Split(text);
  if (parts.size() < 2) return;
  try {
    ShowProgress(static_cast<float>(Read<long long>(parts[0])), static_cast<float>(Read<long long>(parts[1])),
                 percent);
  } catch (const std::exception& error) {
    LogHelper::Warning(LogHelper::Format("ShowUnzipProgress parse error ---{0}", std::string(error.what())));
  }
}

// `kind` picks the title and `code` the body. Both texts must be set before the log and notice
// lines, which read them from the parts. The callers check that the box exists.
void OrvaneLanguchGameHotUpdate::SetTitleAndBody(MsgBoxKind kind, int code) {
  title_.SetText(std::string(SystemLanguage::GetTextByIndex(static_cast<int>(kind)).value_or("")));
  msgBox_.SetShown(true);
  body_.SetText(std::string(SystemLanguage::GetTextByUpdateCode(code).value_or("")));
  LogHelper::Log(LogHelper::Format("[update] {0}: {1} ({2})", title_.text, body_.text, code));
  FailureNotice::Report("the update screen shows the box \"" + title_.text + "\"",
                        body_.text + " (code " + std::to_string(code) + ")");
}

void OrvaneLanguchGameHotUpdate::ShowSingleButton(UpdateAction ok, int labelCode) {
  single_.SetShown(true);
  singleLabel_.SetText(MessageText(labelCode));
  okAction_ = std::move(ok);
  ok_.SetShown(false);
  cancel_.SetShown(false);
  // Keeps the cancel action of an earlier two-button box from outliving it.
  cancelAction_ = nullptr;
}

// Without a box the call returns before storing the actions, so neither of them will run.
void OrvaneLanguchGameHotUpdate::ShowMsgBox(MsgBoxKind kind, int code, UpdateAction ok, UpdateAction cancel) {
  if (!msgBox_.Present()) return;
  SetTitleAndBody(kind, code);
  single_.SetShown(false);
  ok_.SetShown(true);
  cancel_.SetShown(true);
  okAction_ = std::move(ok);
  cancelAction_ = std::move(cancel);
}

void OrvaneLanguchGameHotUpdate::ShowMsgBoxSingle(MsgBoxKind kind, int code, UpdateAction ok, int labelCode) {
  if (!msgBox_.Present()) return;
  SetTitleAndBody(kind, code);
  ShowSingleButton(std::move(ok), labelCode);
}

void OrvaneLanguchGameHotUpdate::ShowMsgBoxText(const std::string* title, std::string_view content,
                                                UpdateAction ok, int labelCode) {
  if (!msgBox_.Present()) return;
  // A null title leaves the previous box's title in place.
  if (title != nullptr) title_.SetText(*title);
  msgBox_.SetShown(true);
  body_.SetText(std::string(content));
  LogHelper::Log(LogHelper::Format("[update] {0}: {1}", title_.text, body_.text));
  FailureNotice::Report("the update screen shows the box \"" + title_.text + "\"", body_.text);
  ShowSingleButton(std::move(ok), labelCode);
}

void OrvaneLanguchGameHotUpdate::OnOkClick() {
  // Hidden before the action runs: the action may open another box, which hiding afterwards would
  // close.
  msgBox_.SetShown(false);
  // The action may replace the box (and its actions): run a copy.
  if (UpdateAction action = okAction_) action();
}

void OrvaneLanguchGameHotUpdate::OnCancelClick() {
  msgBox_.SetShown(false);
  if (UpdateAction action = cancelAction_) action();
}

// Counts from 1 to 100 in steps of 0.02 seconds, about two seconds after the initial wait. If
// curState changes meanwhile, the loop ends and fakeValue_ stays, so the next run goes on from
// there.
engine::Task OrvaneLanguchGameHotUpdate::FakeProgress() {
  co_await engine::WaitForSeconds{1.5f};
  curState = UpdateCtrlState::CC_DownloadFile;
  while (curState == UpdateCtrlState::CC_DownloadFile) {
    if (fakeValue_ < 100.0f) {
      fakeValue_ += 1.0f;
      ShowProgress(fakeValue_, 100.0f, true);
      co_await engine::WaitForSeconds{0.02f};
    } else {
      curState = UpdateCtrlState::CC_None;
      fakeValue_ = 0.0f;
    }
  }
}

}  // namespace club
