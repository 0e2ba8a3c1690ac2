-- The panel the host shows over the others while the connection to the game server is lost and
-- being made again; the host closes it once the sign-in answers.
local ctrl = PanelRouter.Bind("p_WeekNetworkCtrl", p_WeekNetworkCtrl or {})

function ctrl.Awake(panelId)
  ctrl.panelId = panelId
  local PM = ClubFramework.PanelManager
  local text = PM.GetPanelComponent(panelId, "Text", "txtNetwork")
  PM.SetTextValue(panelId, text, "Connection lost. Reconnecting...")
end

return ctrl
