-- The game's script start; the game manager calls Game.OnInitOK once the managers are up.
Game = Game or {}

function Game.OnInitOK()
  Game.started = true
  PlayerDataManager.RegisterHandlers()
end

function Game.OnApplicationPause(paused)
  Game.paused = paused
end

-- Client events the host raises for the scripts.
CsToLuaManager = CsToLuaManager or {}
function CsToLuaManager.PushEvent(eventId)
  CsToLuaManager.lastEvent = eventId
end

ErrorCodeHandle = ErrorCodeHandle or {}
function ErrorCodeHandle.ErrorHandle(code)
  engine.Debug.LogWarning("server error " .. tostring(code))
  ClosePanel("p_waitPanel")
end

AccountManager = AccountManager or {}
function AccountManager.AccountDeleteNotice(text)
  p_TipsCtrl.MsgText(text)
end

return Game
