#include "panels/ControlLuaBehaviour.h"

namespace ClubFramework {

ControlLuaBehaviour::ControlLuaBehaviour() = default;
ControlLuaBehaviour::~ControlLuaBehaviour() = default;

void ControlLuaBehaviour::Init(std::int32_t panelId, std::int32_t id, std::int32_t /*dataIndex*/,
                               const std::string& tableName) {
  tableName_ = tableName;
  panelId_ = panelId;
  PanelId = id;
}

void ControlLuaBehaviour::Awake() {}
void ControlLuaBehaviour::Start() {}
void ControlLuaBehaviour::OnDestroy() { LuaBehaviour::OnDestroy(); }

}  // namespace ClubFramework
