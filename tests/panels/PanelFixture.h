/*
 * Gives panel tests a full panel manager whose loads and Lua calls the test controls. A test adds
 * a record and a template under one name, then opens the panel; the manager asks the loader, the
 * loader queues the request, and DeliverAll hands over a copy of the template. Calls into Lua end
 * in a recording adapter as readable strings that keep their order. The manager, its loader and
 * its adapter are static state, so the fixture resets them before and after each test.
 */
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "core/events/ClientEventManager.h"
#include "panels/LuaBehaviour.h"
#include "panels/PanelManager.h"
#include "panels/UIConfigManager.h"
#include "platform/engine/Engine.h"
#include "platform/engine/RectTransform.h"
#include "platform/engine/ui/Button.h"
#include "platform/engine/ui/CanvasGroup.h"
#include "platform/engine/ui/text/Text.h"
#include "script/LuaCallAdapter.h"
#include "tests/support/ConsoleCapture.h"

namespace club::test {

// Records the calls the panel side makes into Lua, by dotted name.
class RecordingAdapter : public club::LuaCallAdapter {
 public:
  void CallLuaFunc(const std::string& name) override { calls.push_back(name); }
  // Arguments are written in brackets, separated by commas without spaces, so Awake with id 0 is
  // recorded as "p_shopPanel.Awake(0)". A call without arguments has no brackets.
  void CallLuaFunc(const std::string& name, std::int32_t a) override {
    calls.push_back(name + "(" + std::to_string(a) + ")");
  }
  // An object is recorded by its name and a null one as "nil", so the text does not depend on
  // addresses.
  void CallLuaFunc(const std::string& name, engine::GameObject* a) override {
    calls.push_back(name + "(" + (a != nullptr ? a->GetName() : "nil") + ")");
  }
  void CallLuaFunc(const std::string& name, const std::string& a) override { calls.push_back(name + "(" + a + ")"); }
  void CallLuaFunc(const std::string& name, engine::GameObject* a, const std::string& b) override {
    calls.push_back(name + "(" + (a != nullptr ? a->GetName() : "nil") + "," + b + ")");
  }
  void CallLuaFunc(const std::string& name, std::int32_t a, std::int32_t b) override {
    calls.push_back(name + "(" + std::to_string(a) + "," + std::to_string(b) + ")");
  }
  void CallLuaFunc(const std::string& name, std::int32_t a, std::int32_t b, std::int32_t c) override {
    calls.push_back(name + "(" + std::to_string(a) + "," + std::to_string(b) + "," + std::to_string(c) + ")");
  }
  void CallLuaFunc(const std::string& name, std::int32_t a, std::int32_t b, std::int32_t c, std::int32_t d) override {
    calls.push_back(name + "(" + std::to_string(a) + "," + std::to_string(b) + "," + std::to_string(c) + "," +
                    std::to_string(d) + ")");
  }
  // Calls whose name starts with the prefix.
  std::vector<std::string> With(const std::string& prefix) const {
    std::vector<std::string> found;
    for (const std::string& call : calls) {
      // End the prefix with the dot: "p_shopPanel." leaves out a panel whose name merely begins
      // with the same letters.
      if (call.starts_with(prefix)) found.push_back(call);
    }
    return found;
  }
  // Grows for the whole test, across all overloads, so positions show the order of calls between
  // panels too.
  std::vector<std::string> calls;
};

// A panel record of the UI configuration.
inline std::shared_ptr<ClubFramework::UIPanelInfo> PanelRecord(std::string name, int funcType, int canvas,
                                                               bool autoRemove = true, float deleteTime = 10,
                                                               int priority = 900) {
  auto info = std::make_shared<ClubFramework::UIPanelInfo>();
  info->name = std::move(name);
  info->func_type = funcType;
  info->canvas_type = canvas;
  info->auto_remove = autoRemove;
  info->delete_time = deleteTime;
  info->loadingPriority = priority;
  return info;
}

inline std::shared_ptr<ClubFramework::UIFuncInfo> FuncRecord(int funcType, std::vector<int> exclusion,
                                                             bool unexclusion = false,
                                                             std::vector<std::string> accompanying = {},
                                                             std::vector<std::string> closeAccompanying = {}) {
  auto info = std::make_shared<ClubFramework::UIFuncInfo>();
  info->func_type = funcType;
  info->exclusion = std::move(exclusion);
  info->unexclusion = unexclusion;
  info->accompanying = std::move(accompanying);
  info->close_accompanying = std::move(closeAccompanying);
  return info;
}

// A player, a root "Canvas", a "panel_config" built here, panel templates made in code and served
// by a loader that delivers when the test says so (or at once for priorities below 1), the panel
// manager and a recording adapter.
class PanelFixture : public ::testing::Test {
 protected:
  // The resets come before anything else the test does, since earlier tests in the same process
  // may have left a manager, listeners, event ids or a click frame behind.
  PanelFixture() {
    ClubFramework::PanelManager::ResetForTests();
    ClubFramework::PanelManager::ResetClassStateForTests();
    TessorEngine::ClientEvents::ClientEventManager::ResetForTests();
    ClubFramework::LuaBehaviour::GameEventID_Game_UIFadePlay.reset();
    ClubFramework::LuaBehaviour::GameEventID_Game_UIShowClose.reset();
    ClubFramework::LuaBehaviour::OutLog = true;
    ClubFramework::LuaBehaviour::ResetClickFrameForTests();
  }
  // The static loader captures this fixture and the static adapter pointer names one of its
  // members, so the class state is reset here, while the members still exist.
  ~PanelFixture() override {
    ClubFramework::PanelManager::ResetClassStateForTests();
    ClubFramework::UIConfigManager::GetInstance()->Init(nullptr);
  }

  void SetUp() override {
    canvas = engine::GameObject::Create("Canvas");
    auto* rect = canvas->AddComponent<engine::RectTransform>();
    rect->SetSizeDelta({1280, 720});
    config = std::make_shared<ClubFramework::UIInfo>();
    config->canvas_count = 4;
    config->inspection_frequency = 10;
    config->panel_list = std::make_shared<ClubFramework::UIPanelInfoList>();
    config->func_list = std::make_shared<ClubFramework::UIFuncList>();
    // Init gets the shared pointer, and AddPanel and AddFunc later append to the same object; that
    // is how a test can add records after SetUp.
    ClubFramework::UIConfigManager::GetInstance()->Init(config);
    ClubFramework::PanelManager::panelLoader = [this](const std::string& name,
                                                     ClubFramework::PanelManager::PanelLoadCompletion done,
                                                     std::int32_t priority, bool ownCopy) {
      // As the UI resource facade: a name already waiting is dropped.
      for (const auto& queued : pending) {
        // The dropped request is not listed in `requested` and its completion is not called. A
        // caller that wants its own copy is queued even when the name is already waiting.
        if (!ownCopy && queued.first == name) return;
      }
      requested.push_back(name);
      // A priority of 0 delivers inside the ShowPanel call. The default 900 of PanelRecord waits
      // in `pending` until DeliverAll.
      if (priority < 1) {
        Deliver(name, done);
      } else {
        pending.emplace_back(name, std::move(done));
      }
    };
    ClubFramework::PanelManager::callLuaFuncAdapter = &adapter;
    // The canvas, configuration, loader and adapter are all in place before the manager is created
    // and initialized.
    manager = ClubFramework::PanelManager::Instance();
    manager->Initialize();
  }

  // The record and the template share one name; a record without a template would make Deliver
  // report a failed load.
  void AddPanel(const std::shared_ptr<ClubFramework::UIPanelInfo>& info) {
    config->panel_list->panel_info.push_back(info);
    AddTemplate(info->name);
  }
  void AddFunc(const std::shared_ptr<ClubFramework::UIFuncInfo>& info) { config->func_list->func_info.push_back(info); }

  // A panel template: a rectangle with a button "btnOk" (label child "Text") and a label "title".
  void AddTemplate(const std::string& name) {
    // The template is held by a shared pointer and serves as the source of copies, so opening a
    // panel leaves it unchanged for the next one.
    std::shared_ptr<engine::GameObject> root = engine::GameObject::CreateTemplate(name);
    root->AddComponent<engine::RectTransform>();
    root->AddComponent<engine::UI::CanvasGroup>();
    engine::GameObject* button = engine::GameObject::Create("btnOk", root.get());
    button->AddComponent<engine::RectTransform>();
    button->AddComponent<engine::UI::Button>();
    engine::GameObject* label = engine::GameObject::Create("Text", button);
    label->AddComponent<engine::RectTransform>();
    label->AddComponent<engine::UI::Text>()->SetText("OK");
    engine::GameObject* title = engine::GameObject::Create("title", root.get());
    title->AddComponent<engine::RectTransform>();
    title->AddComponent<engine::UI::Text>();
    templates[name] = std::move(root);
  }

  void Deliver(const std::string& name, const ClubFramework::PanelManager::PanelLoadCompletion& done) {
    auto found = templates.find(name);
    if (found == templates.end()) {
      // An unknown name completes with a null object, which lets a test follow the manager's path
      // for a failed load.
      done(name, nullptr);
      return;
    }
    engine::GameObject* copy = engine::Instantiate(found->second.get());
    // Renamed before the completion runs, so the manager sees the object under the name it asked
    // for.
    copy->SetName(name);
    done(name, copy);
  }
  // Delivers every queued load, in request order.
  void DeliverAll() {
    // The queue is moved out first because a completion may request further panels and so append
    // to `pending` during the loop. Those wait for the next DeliverAll.
    auto queued = std::move(pending);
    // A moved-from vector has no promised content, so it is emptied explicitly.
    pending.clear();
    for (auto& [name, done] : queued) Deliver(name, done);
  }

  ClubFramework::LuaBehaviour* Panel(const std::string& name) const {
    return ClubFramework::PanelManager::GetLuaBehaviourByName(name);
  }
  engine::GameObject* Object(const std::string& name) const {
    ClubFramework::LuaBehaviour* panel = Panel(name);
    return panel != nullptr ? panel->GetGameObject() : nullptr;
  }
  // Needs an open panel whose transform is a RectTransform; there is no value for a panel that is
  // absent.
  float AnchoredX(const std::string& name) const {
    auto* rect = dynamic_cast<engine::RectTransform*>(Object(name)->GetTransform());
    return rect->GetAnchoredPosition().x;
  }
  // Opens (and delivers) a panel; returns its id from the callback.
  int Open(const std::string& name, int canvasArg = 0) {
    // Open returns -2 if the callback has not run by the end of DeliverAll, so a test can tell
    // that from an id the manager passed on.
    int id = -2;
    manager->ShowPanel(name, 1, System::Action_int([&id](std::int32_t got) { id = got; }), canvasArg);
    DeliverAll();
    return id;
  }

  test_support::ConsoleCapture console{false};
  engine::Player player;
  RecordingAdapter adapter;
  engine::GameObject* canvas = nullptr;
  std::shared_ptr<ClubFramework::UIInfo> config;
  std::map<std::string, std::shared_ptr<engine::GameObject>> templates;
  std::vector<std::pair<std::string, ClubFramework::PanelManager::PanelLoadCompletion>> pending;
  std::vector<std::string> requested;
  ClubFramework::PanelManager* manager = nullptr;
};

}  // namespace club::test
