-- Sign-in: the launcher calls LoginManager.AutoLogin once the start-up is done. The login panel
-- sits under the waiting panel; a first run (no earlier sign-in) only closes the waiting panel,
-- so the player sees the guest button; a later run signs in with the stored login type.
LoginManager = LoginManager or {}

function LoginManager.Net()
  return Lua2CsBridge.GetNetManager()
end

function LoginManager.AutoLogin()
  LoginManager.autoLoginCalled = true
  ShowPanel("p_loginPanel")
  ShowPanel("p_waitPanel")
  local net = LoginManager.Net()
  if net == nil then
    engine.Debug.LogError("LoginManager.AutoLogin: no network manager")
    ClosePanel("p_waitPanel")
    return
  end
  -- The login screen replaces the update view (the launcher hides it on client event 3013).
  net:HideUpdataUI()
  net:SDKLoginAuto(LoginManager.OnSignInResult)
end

function LoginManager.LoginAsGuest()
  local net = LoginManager.Net()
  if net == nil then return end
  LoginManager.guestPressed = true
  net:SDKLoginGuest(LoginManager.OnSignInResult)
end

-- The host reports failures and disconnects here (with false). A drop in the lobby is the host's
-- to mend: it reconnects under its own panel, and brings the login panel back itself when that
-- fails. So the login panel comes back here only while the player is not signed in.
function LoginManager.OnSignInResult(ok)
  if ok then return end
  ClosePanel("p_waitPanel")
  if PlayerDataManager.player == nil then
    ShowPanel("p_loginPanel")
  end
end

return LoginManager
