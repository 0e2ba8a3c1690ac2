-- What the lobby's table rows show besides the name: the icon of the table's kind, drawn from the
-- run-time icon atlas of the "table_icons" group (the row's icon is in atlas mode), and the stake
-- as a number that rolls up from 0 each time a row comes to show a table.
TableRows = TableRows or {}

TableRows.Kinds = {"spades", "hearts", "diamonds", "clubs"}
TableRows.RollSteps = 10
TableRows.RollInterval = 0.03

-- The kind of the table at `index` (from 0) and the icon it calls for.
function TableRows.Kind(index)
  return TableRows.Kinds[index % #TableRows.Kinds + 1]
end

function TableRows.IconName(index)
  return "table_" .. TableRows.Kind(index)
end

-- Finds the row object's icon, stake label and roller once; `row.stake` is the label's index.
function TableRows.Setup(row, panelId, itemId)
  local PM = ClubFramework.PanelManager
  local behaviour = PM.GetLuaBehaviourByID2(panelId, itemId)
  row.icon = PM.GetPanelComponent(panelId, itemId, "UIIcon", "imgIcon")
  row.stakeText = behaviour:GetBehaviour(row.stake)
  row.roller = behaviour:GetBehaviour(PM.GetPanelComponent(panelId, itemId, "OrvaneScrollNumberAnimationScript",
                                                           "txtStake"))
end

-- Shows the table's icon and rolls its stake; a roll still running on the row (for the table it
-- showed before) stops. Once a roll stands, the log tells in how many steps it got there.
function TableRows.Show(row, panelId, itemId, index, stake)
  local PM = ClubFramework.PanelManager
  PM.SetIcon(panelId, itemId, row.icon, TableRows.IconName(index))
  -- The label holds the stake even if the roll cannot run (an inactive row starts no roll).
  PM.SetTextValue(panelId, itemId, row.stake, tostring(stake))
  local steps = 0
  row.roller:NumberScrollChange2(row.stakeText, 0, stake, false, "",
    System.Action(function()
      engine.Debug.Log(string.format("lobby: table %d's stake rolled to %d in %d steps", index + 1, stake, steps))
    end),
    TableRows.RollSteps, System.Action_string(function() steps = steps + 1 end), TableRows.RollInterval)
end

return TableRows
