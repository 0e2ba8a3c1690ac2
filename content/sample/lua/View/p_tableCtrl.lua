-- A table of the club, opened from its row in the lobby's list: its name and stake, and a button
-- that closes it.
local ctrl = PanelRouter.Bind("p_tableCtrl", p_tableCtrl or {})

function ctrl.Awake(panelId)
  ctrl.panelId = panelId
  local PM = ClubFramework.PanelManager
  ctrl.txtTable = PM.GetPanelComponent(panelId, "Text", "box/txtTable")
  ctrl.txtStake = PM.GetPanelComponent(panelId, "Text", "box/txtStake")
  local close = PM.GetPanelComponent(panelId, "Button", "box/btnClose")
  PM.GetLuaBehaviourByID(panelId):AddButtonClick(close, ctrl.OnCloseClick)
end

-- Opens the panel for the table at `index` of the lobby's list.
function ctrl.Open(index)
  ctrl.index = index
  ShowPanel("p_tablePanel")
end

function ctrl.OnEnable()
  if ctrl.panelId == nil or ctrl.index == nil then return end
  local PM = ClubFramework.PanelManager
  PM.SetTextValue(ctrl.panelId, ctrl.txtTable, p_lobbyCtrl.TableName(ctrl.index))
  PM.SetTextValue(ctrl.panelId, ctrl.txtStake, "stake " .. tostring(p_lobbyCtrl.TableStake(ctrl.index)))
end

function ctrl.OnCloseClick()
  ClosePanel("p_tablePanel")
end

function ctrl.OnDestroy()
  ctrl.panelId = nil
end

return ctrl
