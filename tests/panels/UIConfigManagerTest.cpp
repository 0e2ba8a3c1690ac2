/*
 * Checks the lookups of a UIConfigManager before and after Init hands it a root record. Without a
 * root, a lookup logs the not-initialised message and answers with a fixed fallback. With one,
 * panel names are searched in list order and a miss takes the root's default record, while a
 * function type that is not found gives null.
 */
#include <gtest/gtest.h>

#include <memory>

#include "panels/UIConfigManager.h"
#include "tests/support/ConsoleCapture.h"

namespace club::test {
namespace {

using ClubFramework::UIConfigManager;
using ClubFramework::UIFuncInfo;
using ClubFramework::UIInfo;
using ClubFramework::UIPanelInfo;

constexpr const char* kNotInit = "UIConfigManager.uiInfo.get mUIInfo is null. Please use before Init";

std::shared_ptr<UIPanelInfo> Record(const char* name, int funcType) {
  auto info = std::make_shared<UIPanelInfo>();
  info->name = name;
  info->func_type = funcType;
  return info;
}

TEST(UIConfigManagerTest, BeforeInitEveryLookupLogsOnceAndFallsBack) {
  UIConfigManager config;
  test_support::ConsoleCapture console(false);
  EXPECT_EQ(config.GetPanelInfo(""), nullptr);
  EXPECT_EQ(console.CountContaining(kNotInit), 0u) << "an empty name is answered before the root is read";
  EXPECT_EQ(config.CanvasCount(), 4);
  EXPECT_EQ(config.InspectionFrequency(), 10.0f);
  EXPECT_EQ(config.GetPanelInfo("p_aPanel"), nullptr);
  EXPECT_EQ(config.GetFuncInfo(1), nullptr);
  // Four lookups follow the empty name, and each adds one message.
  EXPECT_EQ(console.CountContaining(kNotInit), 4u);
}

TEST(UIConfigManagerTest, PanelAndFunctionLookups) {
  UIConfigManager config;
  auto root = std::make_shared<UIInfo>();
  root->default_data = Record("p_defaultPanel", 7);
  root->panel_list = std::make_shared<ClubFramework::UIPanelInfoList>();
  root->panel_list->panel_info = {Record("p_aPanel", 1), Record("p_aPanel", 2), Record("p_bPanel", 3)};
  root->func_list = std::make_shared<ClubFramework::UIFuncList>();
  // The type -1 is matched like any other number: it does not stand in for type 2 below.
  auto every = std::make_shared<UIFuncInfo>();
  every->func_type = -1;
  root->func_list->func_info = {every};
  config.Init(root);

  EXPECT_EQ(config.GetPanelInfo("p_aPanel")->func_type, 1) << "the first of two records of one name";
  EXPECT_EQ(config.GetPanelInfo("p_bPanel")->func_type, 3);
  EXPECT_EQ(config.GetPanelInfo("p_APanel"), root->default_data) << "names compare case-sensitively";
  EXPECT_EQ(config.GetPanelInfo("p_xPanel"), config.GetPanelInfo("p_yPanel"));
  EXPECT_EQ(config.GetFuncInfo(-1), every);
  EXPECT_EQ(config.GetFuncInfo(2), nullptr);

  // The test changes the root after Init and the next lookup sees it, so the manager reads the
  // shared record and keeps no copy of the list.
  root->panel_list.reset();
  EXPECT_EQ(config.GetPanelInfo("p_aPanel"), root->default_data) << "no list: every panel takes the default";
  root->default_data.reset();
  EXPECT_EQ(config.GetPanelInfo("p_aPanel"), nullptr);
}

}  // namespace
}  // namespace club::test
