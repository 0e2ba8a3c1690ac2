#pragma once

#include <cstdint>
#include <string>

#include "panels/LuaBehaviour.h"

namespace ClubFramework {

// The behaviour of a list item or sub-widget: not in the panel registry; its owner gives it a Lua
// table, the id of its panel and its own id (PanelId), and it calls the table's ".Create" and
// ".OnDestroy".
class ControlLuaBehaviour : public LuaBehaviour {
 public:
  ControlLuaBehaviour();
  ~ControlLuaBehaviour() override;

  void Init(std::int32_t panelId, std::int32_t id, std::int32_t dataIndex, const std::string& tableName);
  const std::string& GetTableName() const { return tableName_; }
  std::int32_t GetOwnerPanelId() const { return panelId_; }

 protected:
  void Awake() override;
  void Start() override;
  void OnDestroy() override;

 private:
  std::string tableName_;
  std::int32_t panelId_ = INVALID_ID;
};

}  // namespace ClubFramework
