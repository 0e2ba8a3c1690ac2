-- The lobby: greets the player by the name the server sent in the login response, and shows the
-- featured table from the language table (a content step may change it).
local ctrl = PanelRouter.Bind("p_lobbyCtrl", p_lobbyCtrl or {})

function ctrl.Awake(panelId)
  ctrl.panelId = panelId
  local PM = ClubFramework.PanelManager
  ctrl.txtName = PM.GetPanelComponent(panelId, "Text", "txtName")
  ctrl.txtClub = PM.GetPanelComponent(panelId, "Text", "txtClub")
  ctrl.txtContent = PM.GetPanelComponent(panelId, "Text", "txtContent")
  ctrl.txtFeatured = PM.GetPanelComponent(panelId, "Text", "txtFeatured")
end

function ctrl.OnEnable()
  if ctrl.panelId == nil then return end
  local PM = ClubFramework.PanelManager
  local player = PlayerDataManager.player or {}
  ctrl.shownName = PlayerDataManager.PlayerName()
  PM.SetTextValue(ctrl.panelId, ctrl.txtName, "Welcome, " .. ctrl.shownName)
  PM.SetTextValue(ctrl.panelId, ctrl.txtClub, (player.club_name or "") .. "  " .. tostring(player.coins or 0) .. " coins")
  PM.SetTextValue(ctrl.panelId, ctrl.txtContent, "content " .. tostring(ContentInfo.version))
  -- The text comes back through the out parameter, for which the call passes a placeholder.
  PM.SetTextValue(ctrl.panelId, ctrl.txtFeatured, Lua2CsBridge.GetLocalizationText("lobby_featured", nil))
end

return ctrl
