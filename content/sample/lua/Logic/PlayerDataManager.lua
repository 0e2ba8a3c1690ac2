-- The player's data from the server. The host hands the login data to OnLoginRequest once the
-- connection is started; the scripts build and send the login message themselves.
PlayerDataManager = PlayerDataManager or {}

function PlayerDataManager.RegisterHandlers()
  if PlayerDataManager.registered then return end
  local net = Lua2CsBridge.GetNetManager()
  if net == nil then return end
  net:Register(Define.MSG_Login_Response, PlayerDataManager.OnLoginResponse)
  net:Register(Define.MSG_Balance_Change, PlayerDataManager.OnBalanceChange)
  PlayerDataManager.registered = true
end

function PlayerDataManager.OnLoginRequest(isReconnect, utcOffsetHours, resVersion, loginType, key,
                                          androidVersion, language, region, ip, deviceId)
  PlayerDataManager.RegisterHandlers()
  PlayerDataManager.loginType = loginType
  local bytes = LoginProto.EncodeRequest({
    is_reconnect = isReconnect, utc_offset_hours = utcOffsetHours, res_version = resVersion,
    login_type = loginType, key = key, android_version = androidVersion, language = language,
    region = region, ip = ip, device_id = deviceId,
  })
  Lua2CsBridge.GetNetManager():SendFromLua(Define.MSG_Login_Request, bytes)
end

function PlayerDataManager.OnLoginResponse(id, code, bytes)
  local ok, response = pcall(LoginProto.DecodeResponse, bytes or "")
  if not ok or response.code ~= 0 then
    engine.Debug.LogWarning("login refused: " .. tostring(ok and response.code or response))
    ClosePanel("p_waitPanel")
    ShowPanel("p_loginPanel")
    return
  end
  PlayerDataManager.player = response
  Lua2CsBridge.GetNetManager():OnLoginSucceed()
  ClosePanel("p_waitPanel")
  ClosePanel("p_loginPanel")
  ShowPanel("p_lobbyPanel")
end

-- The server's new balance; the lobby rolls its coin label from the old one to it.
function PlayerDataManager.OnBalanceChange(id, code, bytes)
  local ok, change = pcall(LoginProto.DecodeBalanceChange, bytes or "")
  if not ok or change.coins == nil then
    engine.Debug.LogWarning("balance change unreadable: " .. tostring(ok and "no coins" or change))
    return
  end
  local player = PlayerDataManager.player
  if player == nil then return end
  local old = player.coins or 0
  player.coins = change.coins
  p_lobbyCtrl.RollCoins(old, change.coins)
end

function PlayerDataManager.PlayerName()
  local player = PlayerDataManager.player
  return player and player.player_name or ""
end

function PlayerDataManager.GetGroupId()
  return ""
end

return PlayerDataManager
