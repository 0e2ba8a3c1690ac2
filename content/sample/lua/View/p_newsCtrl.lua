-- The club's news in full, opened from the link of the lobby's news line: a title, the news, and
-- a button that closes it.
local ctrl = PanelRouter.Bind("p_newsCtrl", p_newsCtrl or {})

function ctrl.Awake(panelId)
  ctrl.panelId = panelId
  local PM = ClubFramework.PanelManager
  ctrl.txtTitle = PM.GetPanelComponent(panelId, "Text", "box/txtTitle")
  ctrl.txtBody = PM.GetPanelComponent(panelId, "Text", "box/txtBody")
  local close = PM.GetPanelComponent(panelId, "Button", "box/btnClose")
  PM.GetLuaBehaviourByID(panelId):AddButtonClick(close, ctrl.OnCloseClick)
end

function ctrl.Open()
  ShowPanel("p_newsPanel")
end

function ctrl.OnEnable()
  if ctrl.panelId == nil then return end
  local PM = ClubFramework.PanelManager
  PM.SetTextValue(ctrl.panelId, ctrl.txtTitle, Lua2CsBridge.GetLocalizationText("news_panel_title", nil))
  PM.SetTextValue(ctrl.panelId, ctrl.txtBody, Lua2CsBridge.GetLocalizationText("news_panel_body", nil))
end

function ctrl.OnCloseClick()
  ClosePanel("p_newsPanel")
end

function ctrl.OnDestroy()
  ctrl.panelId = nil
end

return ctrl
