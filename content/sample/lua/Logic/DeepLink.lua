-- App links that open the sample: the host keeps the "_p" value of the link the app was opened
-- with, and the lobby asks for it once it is up. "table/N" opens the club's table N (from 1) in
-- the table panel; anything else is logged and left alone.
DeepLink = DeepLink or {}

function DeepLink.Take()
  if DeepLink.taken then return end
  DeepLink.taken = true
  Lua2CsBridge.AddDeepLinkHandler(DeepLink.Open)
end

-- The table number a link value names, or nil.
function DeepLink.TableOf(value)
  local number = tonumber(string.match(value or "", "^table/(%d+)$"))
  if number == nil or number < 1 or number > p_lobbyCtrl.TableCount then return nil end
  return number
end

function DeepLink.Open(value)
  local number = DeepLink.TableOf(value)
  if number == nil then
    engine.Debug.LogWarning("DeepLink: nothing to open for " .. tostring(value))
    return
  end
  engine.Debug.Log("DeepLink: opening table " .. number)
  p_tableCtrl.Open(number - 1)
end

return DeepLink
