-- Short tips from the host ("Connect failed!" ...): kept for the scripts and logged.
p_TipsCtrl = p_TipsCtrl or {}

function p_TipsCtrl.MsgText(text)
  p_TipsCtrl.last = text
  engine.Debug.Log("Tip: " .. tostring(text))
end

return p_TipsCtrl
