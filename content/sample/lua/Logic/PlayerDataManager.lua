-- The player's data from the server. The host hands the login data to OnLoginRequest once the
-- connection is started; the scripts build and send the login message themselves.
PlayerDataManager = PlayerDataManager or {}

function PlayerDataManager.RegisterHandlers()
  if PlayerDataManager.registered then return end
  local net = Lua2CsBridge.GetNetManager()
  if net == nil then return end
  net:Register(Define.MSG_Login_Response, PlayerDataManager.OnLoginResponse)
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

function PlayerDataManager.PlayerName()
  local player = PlayerDataManager.player
  return player and player.player_name or ""
end

function PlayerDataManager.GetGroupId()
  return ""
end

return PlayerDataManager
