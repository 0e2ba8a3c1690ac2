-- The lobby's newcomer guide. On the player's first lobby only (a stored key), the guide mask
-- darkens the lobby but for the row of the first table, with a line of help beside it. The
-- player's tap on that row (the guide's button over the hole) is passed on to the row, which opens
-- the table, and the guide is done for good.
TableGuide = TableGuide or {}

TableGuide.DoneKey = "sample_table_guide_done"
TableGuide.PanelName = "p_lobbyPanel"
-- The help line stands just under the hole, over the rows the mask darkens.
TableGuide.DialogPosition = {x = 0, y = -115}

function TableGuide.Wanted()
  return TableGuide.mask == nil and not LocalDatabaseManager.ExistKey(TableGuide.DoneKey)
end

-- Shows the guide over the row object `itemId` of the lobby's list, which shows the first table.
function TableGuide.Show(panelId, itemId)
  if not TableGuide.Wanted() then return end
  local PM = ClubFramework.PanelManager
  local maskId = PM.GetPanelComponent(panelId, "MaskImage", "guideMask")
  local rowButton = PM.GetPanelComponent(panelId, itemId, "Button", "")
  local rowRect = PM.GetPanelComponent(panelId, itemId, "RectTransform", "")
  if maskId < 0 or rowButton < 0 or rowRect < 0 then
    engine.Debug.LogWarning("TableGuide: the lobby has no guide mask or the first row no button")
    return
  end
  local mask = PM.GetLuaBehaviourByID(panelId):GetBehaviour(maskId)
  local row = PM.GetLuaBehaviourByID2(panelId, itemId)
  local button = row:GetBehaviour(rowButton)
  mask:SetPointer(0, {x = 0, y = 0}, 0, 1)
  if not mask:ShowOnButton(TableGuide.PanelName, button, row:GetBehaviour(rowRect), 1) then
    -- A refused button leaves the mask up, taking every touch: the lobby goes on without a guide.
    mask:Hide()
    engine.Debug.LogWarning("TableGuide: the guide mask did not show over the first table")
    return
  end
  mask:ShowDialog({x = 0, y = 0}, TableGuide.DialogPosition)
  TableGuide.mask = mask
  TableGuide.button = button
  -- Bound after the first show: the mask clears its button's handlers when it wakes.
  PM.ButtonAddClick(panelId, PM.GetPanelComponent(panelId, "Button", "guideMask/center/btn_guide"),
                    System.Action(TableGuide.OnTap))
  engine.Debug.Log("lobby: the table guide is shown over table 1")
end

-- The player tapped the first table through the guide.
function TableGuide.OnTap()
  local mask, button = TableGuide.mask, TableGuide.button
  if mask == nil then return end
  LocalDatabaseManager.SetIntDatabase(TableGuide.DoneKey, 1)
  TableGuide.button = nil
  engine.Debug.Log("lobby: the table guide is done")
  if not mask:ClickTarget(TableGuide.PanelName, button) then
    engine.Debug.LogWarning("TableGuide: the tap did not reach the first table")
  end
end

-- The lobby went away (its objects with it).
function TableGuide.Forget()
  TableGuide.mask = nil
  TableGuide.button = nil
end

return TableGuide
