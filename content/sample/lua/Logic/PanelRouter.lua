-- The panel globals the host calls ("ShowPanel", "ClosePanel", "showPanel"), over the panel
-- manager. Panels are named p_xxxPanel; their controller tables p_xxxCtrl.
PanelRouter = PanelRouter or {}

function PanelRouter.Manager()
  return Lua2CsBridge.GetPanelManager()
end

-- The panel's behaviour calls the table named after the panel object (p_loginPanel.Awake ...);
-- the controller table answers under both names.
function PanelRouter.Bind(ctrlName, ctrl)
  _G[ctrlName] = ctrl
  _G[(string.gsub(ctrlName, "Ctrl$", "Panel"))] = ctrl
  return ctrl
end

function ShowPanel(name, callback)
  local manager = PanelRouter.Manager()
  if manager == nil then
    engine.Debug.LogWarning("ShowPanel " .. tostring(name) .. ": no panel manager yet")
    return
  end
  manager:ShowPanel(name, 1, callback)
end

function ClosePanel(name)
  local manager = PanelRouter.Manager()
  if manager == nil then return end
  manager:ShowPanel(name, 0, nil)
end

-- The panel manager asks for companion and returning panels by controller name.
function showPanel(ctrlName)
  ShowPanel((string.gsub(ctrlName, "Ctrl", "Panel")))
end

return PanelRouter
