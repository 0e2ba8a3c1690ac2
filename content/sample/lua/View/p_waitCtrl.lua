-- The waiting panel shown over the others while the sign-in is on its way.
local ctrl = PanelRouter.Bind("p_waitCtrl", p_waitCtrl or {})

function ctrl.Awake(panelId)
  ctrl.panelId = panelId
  local PM = ClubFramework.PanelManager
  local text = PM.GetPanelComponent(panelId, "Text", "txtWait")
  PM.SetTextValue(panelId, text, "Connecting...")
end

return ctrl
