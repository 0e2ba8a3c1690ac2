/*
 * Sends states with loosely typed arguments to UpdateUIControl and reads the effect from the
 * screen: log text, progress caption, box and buttons. MakeScreen comes first in each test because
 * it hands the screen to the dispatcher, which passes the reports on. The meaning of the arguments
 * depends on the state: a text code for a log line, a "done:total" text for progress, or kind,
 * body code, actions and label code for a box. Expected texts are looked up by code, so a change
 * of wording does not break the tests.
 */
#include <gtest/gtest.h>

#include "config/SystemLanguage.h"
#include "tests/update/UpdateFixture.h"

namespace club::test {
namespace {

class UpdateScreenTest : public UpdateFixture {
 protected:
  UpdateUIControl* ui() { return UpdateUIControl::Instance(); }
  // value() throws for a code without a text, so a wrong code fails the test and is not compared
  // as an empty string.
  static std::string Msg(int code) { return std::string(SystemLanguage::GetTextByMessageCode(code).value()); }
  static std::string Upd(int code) { return std::string(SystemLanguage::GetTextByUpdateCode(code).value()); }
};

TEST_F(UpdateScreenTest, LogLinesByCode) {
  auto* screen = MakeScreen();
  EXPECT_FALSE(screen->MsgBox().Shown());  // hidden at creation
  ui()->SetUpdateState(UpdateCtrlState::CC_LoadSrvList, {10001});
  ui()->SetUpdateState(UpdateCtrlState::CC_CheckRes, {10003});
  // The presence check reports an update code: it names its own text, not the "NOTICE" fallback.
  ui()->SetUpdateState(UpdateCtrlState::CC_CheckRes, {-22523});
  EXPECT_EQ(screen->LogText().text, Msg(10001) + "\r\n" + Msg(10003) + "\r\n" + Upd(-22523) + "\r\n");
  EXPECT_NE(Upd(-22523), "NOTICE");
  // With this flag off, a new line replaces the whole log and carries no line break; with it on,
  // lines pile up, each ending in "\r\n".
  screen->isshowall = false;
  ui()->SetUpdateState(UpdateCtrlState::CC_UpdateEnd, {10008});
  EXPECT_EQ(screen->LogText().text, Msg(10008));
  ui()->SetUpdateState(UpdateCtrlState::CC_LoadConfEnd, {});  // no element: the text of message code 0
  EXPECT_EQ(screen->LogText().text, Msg(0));
}

TEST_F(UpdateScreenTest, ProgressCaptions) {
  auto* screen = MakeScreen();
  const std::string load = Msg(10001);
  const std::string download = Msg(10009);
  // The text is "done:total" and the caption its percentage: " 1:4" gives 25.00%, with the leading
  // space ignored. Fields after the second are ignored, "3:2" stops at 100%, and a total of 0
  // counts as finished.
  struct Case {
    UpdateCtrlState state;
    std::string text;
    std::string caption;
  } cases[] = {
      {UpdateCtrlState::CC_DownloadFile, "0.5:1", download + "50.00%"},
      {UpdateCtrlState::CC_DownloadFile, "0.5:1:a:b", download + "50.00%"},
      {UpdateCtrlState::CC_DownloadFile, "30:0", download + "100.00%"},
      {UpdateCtrlState::CC_DownloadFile, "3:2", download + "100.00%"},
      {UpdateCtrlState::CC_UnzipFile, " 1:4", load + "25.00%"},
  };
  for (const Case& c : cases) {
    ui()->SetUpdateState(c.state, {c.text});
    EXPECT_EQ(screen->ProgressCaption().text, c.caption) << c.text;
    EXPECT_TRUE(screen->Progress().Shown());
  }
  // Left by the last row, 1 of 4.
  EXPECT_FLOAT_EQ(screen->ProgressFill(), 0.25f);
  screen->ShowProgress(3, 4, false);
  EXPECT_EQ(screen->ProgressCaption().text, load + "3/4");
  // Texts that do not read change nothing.
  ui()->SetUpdateState(UpdateCtrlState::CC_DownloadFile, {std::string("12")});
  ui()->SetUpdateState(UpdateCtrlState::CC_DownloadFile, {std::string("x:1")});
  EXPECT_EQ(console.CountContaining("DownLoadProcess2 parse error ---"), 2u);
  // An empty argument list leaves the caption alone, just like the two unreadable texts before it.
  ui()->SetUpdateState(UpdateCtrlState::CC_DownloadFile, {});
  EXPECT_EQ(screen->ProgressCaption().text, load + "3/4");
}

TEST_F(UpdateScreenTest, BoxesButtonsAndActions) {
  auto* screen = MakeScreen();
  int ok = 0, cancel = 0, single = 0;
  // Arguments by position: kind, body code, OK action, Cancel action and, optionally, the code of
  // the single button's label. Two actions give the OK and Cancel pair.
  ui()->SetUpdateState(
      UpdateCtrlState::CC_CanUpgrade,
      {MsgBoxKind::E_Update, -22526, UpdateAction([&] { ++ok; }), UpdateAction([&] { ++cancel; })});
  EXPECT_TRUE(screen->MsgBox().Shown());
  EXPECT_EQ(screen->Title().text, "Update");
  EXPECT_EQ(screen->Body().text, Upd(-22526));
  EXPECT_TRUE(screen->OkButton().Shown());
  EXPECT_TRUE(screen->CancelButton().Shown());
  EXPECT_FALSE(screen->SingleButton().Shown());
  screen->OnCancelClick();
  EXPECT_EQ(cancel, 1);
  EXPECT_FALSE(screen->MsgBox().Shown());

  // With one action the single button takes the place of the pair. OnOkClick serves it too, so
  // `single` rises below while `ok` stays 0.
  ui()->SetUpdateState(UpdateCtrlState::CC_ForceUpgrade,
                       {MsgBoxKind::E_Update, -22525, UpdateAction([&] { ++single; })});
  EXPECT_FALSE(screen->CancelButton().Shown());
  EXPECT_TRUE(screen->SingleButton().Shown());
  EXPECT_EQ(screen->SingleLabel().text, "OK");  // no fifth element: 10014
  screen->OnOkClick();
  screen->OnCancelClick();  // the Cancel action went with the new box
  EXPECT_EQ(single, 1);
  EXPECT_EQ(ok, 0);
  EXPECT_EQ(cancel, 1);

  // The empty std::any values hold the places of the two actions, so that 10013 arrives as the
  // fifth element.
  ui()->SetUpdateState(UpdateCtrlState::CC_NotNetwork,
                       {MsgBoxKind::E_NoConnect, -22530, std::any(), std::any(), 10013});
  EXPECT_EQ(screen->SingleLabel().text, Msg(10013));
  screen->OnOkClick();  // no action: only hides

  // The click above has hidden the box, so a box opened by one of these states would be noticed.
  // The state is still recorded, even for the bare number 40.
  for (auto state : {UpdateCtrlState::CC_UpdateRes, UpdateCtrlState::CC_StopServiceUpdate,
                     UpdateCtrlState::CC_None, static_cast<UpdateCtrlState>(40)}) {
    ui()->SetUpdateState(state, {MsgBoxKind::E_Error, -22530});
    EXPECT_EQ(screen->curState, state);
    EXPECT_FALSE(screen->MsgBox().Shown());
  }
}

TEST_F(UpdateScreenTest, WithoutABoxOrAScreen) {
  auto* screen = MakeScreen(false);
  int ok = 0;
  ui()->SetUpdateState(UpdateCtrlState::CC_LoadConf,
                       {MsgBoxKind::E_Error, 5, UpdateAction([&] { ++ok; }), UpdateAction()});
  ui()->ShowMsgBoxText(
      "t", "c", [&] { ++ok; }, 10014);
  // Without a box the actions are not kept either, so this click has nothing to run.
  screen->OnOkClick();
  EXPECT_EQ(ok, 0);
  ui()->SetUpdateState(UpdateCtrlState::CC_LoadSrvList, {10001});
  ui()->SetUpdateState(UpdateCtrlState::CC_UnzipFile, {std::string("1:2")});
  // The progress report went to the caption and added no line to the log.
  EXPECT_EQ(screen->LogText().text, Msg(10001) + "\r\n");
  EXPECT_EQ(screen->ProgressCaption().text, Msg(10001) + "50.00%");

  // The screen goes: reports are dropped.
  engine::DestroyImmediate(screen->GetGameObject());
  EXPECT_FALSE(UpdateUIControl::HasView());
  // From here on `screen` points to a destroyed object, so the test just sends the report and does
  // not look at the screen.
  ui()->SetUpdateState(UpdateCtrlState::CC_LoadSrvList, {10001});
}

TEST_F(UpdateScreenTest, FakeProgressRunsToTheEndUnlessTheStateChanges) {
  auto* screen = MakeScreen();
  screen->StartCoroutine(screen->FakeProgress());
  player.Tick(100, 0.02f);
  EXPECT_EQ(screen->curState, UpdateCtrlState::CC_DownloadFile);
  // After 100 frames (2 s of game time) the run is still under way; after 300 (6 s) it must have
  // ended and set CC_None.
  player.Tick(200, 0.02f);
  EXPECT_EQ(screen->curState, UpdateCtrlState::CC_None);
  EXPECT_EQ(screen->ProgressCaption().text, Msg(10009) + "100.00%");
}

}  // namespace
}  // namespace club::test
