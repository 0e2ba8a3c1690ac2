-- Loads the sample's login messages into pb, once.
LoginProto = LoginProto or {}

local pb = require "pb"

function LoginProto.Load()
  if LoginProto.loaded then return true end
  local ok, err = pb.load(require "Logic/LoginSchema")
  if not ok then
    engine.Debug.LogError("LoginProto: cannot load the login messages: " .. tostring(err))
    return false
  end
  LoginProto.loaded = true
  return true
end

function LoginProto.EncodeRequest(fields)
  LoginProto.Load()
  return pb.encode("sample.LoginRequest", fields)
end

function LoginProto.DecodeResponse(bytes)
  LoginProto.Load()
  return pb.decode("sample.LoginResponse", bytes)
end

function LoginProto.DecodeBalanceChange(bytes)
  LoginProto.Load()
  return pb.decode("sample.BalanceChange", bytes)
end

return LoginProto
