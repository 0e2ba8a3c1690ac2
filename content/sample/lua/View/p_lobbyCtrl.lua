-- The lobby: greets the player by the name the server sent in the login response, shows the
-- featured table from the language table (a content step may change it), and lists the club's
-- tables in a recycling list: only the rows in view exist, each filled again for the table it
-- comes to show. The coin balance rolls to each new balance the server sends. The club's news
-- (View/LobbyNews) sits above the greeting.
local ctrl = PanelRouter.Bind("p_lobbyCtrl", p_lobbyCtrl or {})

function ctrl.Awake(panelId)
  ctrl.panelId = panelId
  local PM = ClubFramework.PanelManager
  ctrl.txtName = PM.GetPanelComponent(panelId, "Text", "txtName")
  ctrl.txtClub = PM.GetPanelComponent(panelId, "Text", "txtClub")
  ctrl.txtContent = PM.GetPanelComponent(panelId, "Text", "txtContent")
  ctrl.txtFeatured = PM.GetPanelComponent(panelId, "Text", "txtFeatured")
  ctrl.listTables = PM.GetPanelComponent(panelId, "UIWarpContent", "listTables")
  ctrl.txtCoins = PM.GetPanelComponent(panelId, "Text", "txtCoins")
  local behaviour = PM.GetLuaBehaviourByID(panelId)
  ctrl.coinText = behaviour:GetBehaviour(ctrl.txtCoins)
  ctrl.coinRoller = behaviour:GetBehaviour(PM.GetPanelComponent(panelId, "OrvaneScrollNumberAnimationScript", "txtCoins"))
  ctrl.rows = {}
  LobbyNews.Awake(panelId)
end

function ctrl.Start()
  LobbyNews.Start()
end

ctrl.TableCount = 200

-- The club's tables, made up for the sample: a name and a stake for each.
function ctrl.TableName(index)
  return string.format("Table %03d", index + 1)
end

function ctrl.TableStake(index)
  return (index % 8 + 1) * 25
end

-- A row object keeps its item id, its widgets and its click while the list recycles it: they are
-- set up once per row, and the row is filled again for each table it shows (the click opens the
-- table the row shows at the time).
function ctrl.FillRow(itemId, index)
  local PM = ClubFramework.PanelManager
  local row = ctrl.rows[itemId]
  if row == nil then
    row = {name = PM.GetPanelComponent(ctrl.panelId, itemId, "Text", "txtName"),
           stake = PM.GetPanelComponent(ctrl.panelId, itemId, "Text", "txtStake")}
    ctrl.rows[itemId] = row
    TableRows.Setup(row, ctrl.panelId, itemId)
    local button = PM.GetPanelComponent(ctrl.panelId, itemId, "Button", "")
    -- Through the row's event listener, which the guide passes its tap on to.
    PanelRouter.Manager():SetEventClick(ctrl.panelId, itemId, button,
                                        System.Action(function() p_tableCtrl.Open(row.index) end))
  end
  row.index = index
  PM.SetTextValue(ctrl.panelId, itemId, row.name, ctrl.TableName(index))
  TableRows.Show(row, ctrl.panelId, itemId, index, ctrl.TableStake(index))
  if index == 0 then TableGuide.Show(ctrl.panelId, itemId) end
end

-- The list's own call for each row it binds; the filling is the list callback's.
TableRow = TableRow or {}
function TableRow.Create(panelId, itemId, index)
end

function ctrl.OnEnable()
  if ctrl.panelId == nil then return end
  local PM = ClubFramework.PanelManager
  local player = PlayerDataManager.player or {}
  ctrl.shownName = PlayerDataManager.PlayerName()
  PM.SetTextValue(ctrl.panelId, ctrl.txtName, "Welcome, " .. ctrl.shownName)
  PM.SetTextValue(ctrl.panelId, ctrl.txtClub, player.club_name or "")
  ctrl.RollCoins(player.coins or 0, player.coins or 0)
  PM.SetTextValue(ctrl.panelId, ctrl.txtContent, "content " .. tostring(ContentInfo.version))
  -- The text comes back through the out parameter, for which the call passes a placeholder.
  PM.SetTextValue(ctrl.panelId, ctrl.txtFeatured, Lua2CsBridge.GetLocalizationText("lobby_featured", nil))
  if not ctrl.tablesListed then
    ctrl.tablesListed = true
    PM.InitWarpContent(ctrl.panelId, ctrl.listTables, "TableRow", ctrl.TableCount, true,
                       System.Action_int_int(ctrl.FillRow))
  end
  CoinShop.Open()
  AdReward.Offer()
  DeepLink.Take()
  LobbyNews.Show()
end

-- Rolls the coin label from one balance to the other (at once when they are the same); once it
-- stands, the log tells in how many steps it got there.
ctrl.CoinRollSteps = 25
ctrl.CoinRollInterval = 0.02

function ctrl.RollCoins(from, to)
  if ctrl.panelId == nil then return end
  local steps = 0
  ctrl.coinRoller:NumberScrollChange2(ctrl.coinText, from, to, true, "",
    System.Action(function()
      engine.Debug.Log(string.format("lobby: coins rolled from %d to %d in %d steps", from, to, steps))
    end),
    from == to and 0 or ctrl.CoinRollSteps, System.Action_string(function() steps = steps + 1 end),
    ctrl.CoinRollInterval)
end

function ctrl.OnDestroy()
  TableGuide.Forget()
  LobbyNews.OnDestroy()
  ctrl.panelId = nil
  ctrl.rows = nil
  ctrl.tablesListed = nil
end

return ctrl
