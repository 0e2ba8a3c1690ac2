-- The login panel: a title and the guest button.
local ctrl = PanelRouter.Bind("p_loginCtrl", p_loginCtrl or {})

function ctrl.Awake(panelId)
  ctrl.panelId = panelId
  local PM = ClubFramework.PanelManager
  ctrl.btnGuest = PM.GetPanelComponent(panelId, "Button", "btnGuest")
  ctrl.txtTitle = PM.GetPanelComponent(panelId, "Text", "txtTitle")
  PM.SetTextValue(panelId, ctrl.txtTitle, "Card Club")
  local behaviour = PM.GetLuaBehaviourByID(panelId)
  behaviour:AddButtonClick(ctrl.btnGuest, ctrl.OnGuestClick)
end

function ctrl.OnEnable()
  ctrl.shown = true
end

function ctrl.OnDisable()
  ctrl.shown = false
end

function ctrl.OnGuestClick()
  ctrl.guestClicks = (ctrl.guestClicks or 0) + 1
  LoginManager.LoginAsGuest()
end

function ctrl.OnDestroy()
  ctrl.panelId = nil
end

return ctrl
