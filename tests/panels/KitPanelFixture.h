#pragma once

#include <memory>
#include <string>

#include "panels/PanelManager.h"
#include "panels/UIConfigManager.h"
#include "platform/engine/Instantiate.h"
#include "tests/script/ScriptFixture.h"

namespace club::test {

// Scripts with an empty Main, a UI configuration of two canvas layers (panels on layer 1), and one
// template, `kit`, that the test builds and OpenKit serves for every panel.
class KitPanelFixture : public ScriptFixture {
 protected:
  void SetUp() override {
    ClubFramework::PanelManager::ResetForTests();
    ClubFramework::PanelManager::ResetClassStateForTests();
    ScriptFixture::SetUp();
    auto root = std::make_shared<ClubFramework::UIInfo>();
    root->canvas_count = 2;
    root->default_data = std::make_shared<ClubFramework::UIPanelInfo>();
    root->default_data->canvas_type = 1;
    ClubFramework::UIConfigManager::GetInstance()->Init(root);
  }
  void TearDown() override {
    ClubFramework::PanelManager::ResetClassStateForTests();
    ClubFramework::UIConfigManager::GetInstance()->Init(nullptr);
    ScriptFixture::TearDown();
  }

  // Starts the scripts and opens "p_kit" (panel 0), a copy of `kit`.
  void OpenKit() {
    ClubFramework::PanelManager::panelLoader = [this](const std::string& name,
                                                      ClubFramework::PanelManager::PanelLoadCompletion done,
                                                      std::int32_t, bool) {
      engine::GameObject* copy = engine::Instantiate(kit.get());
      copy->SetName(name);
      done(name, copy);
    };
    WriteScript("Main.lua", "function Main() end\n");
    Start();
    manager = ClubFramework::PanelManager::Instance();
    manager->Initialize();
    ClubFramework::PanelManager::callLuaFuncAdapter = lua;
    manager->ShowPanel("p_kit", 1);
  }

  std::shared_ptr<engine::GameObject> kit;
  ClubFramework::PanelManager* manager = nullptr;
};

}  // namespace club::test
