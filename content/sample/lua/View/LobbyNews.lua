-- The lobby's news: a page view of the club's news pages (texts from the language table) whose
-- page dots light the page in view, and a line under it that types out, with a coin picture and a
-- link that opens the news panel.
LobbyNews = LobbyNews or {}

LobbyNews.PageKeys = {"lobby_news_1", "lobby_news_2", "lobby_news_3", "lobby_news_4"}
LobbyNews.LineKey = "lobby_news_line"
-- The typewriter pushes this client event when the whole line is shown.
LobbyNews.TypedEvent = 3004

local function Text(key)
  -- The text comes back through the out parameter, for which the call passes a placeholder.
  return Lua2CsBridge.GetLocalizationText(key, nil) or ""
end

function LobbyNews.Awake(panelId)
  local PM = ClubFramework.PanelManager
  LobbyNews.panelId = panelId
  local behaviour = PM.GetLuaBehaviourByID(panelId)
  LobbyNews.pageList = behaviour:GetBehaviour(PM.GetPanelComponent(panelId, "UIListView", "news"))
  LobbyNews.pageView = behaviour:GetBehaviour(PM.GetPanelComponent(panelId, "UIPageView", "news"))
  LobbyNews.dots = behaviour:GetBehaviour(PM.GetPanelComponent(panelId, "UIPageDotMgr", "newsDots"))
  LobbyNews.txtLine = PM.GetPanelComponent(panelId, "Text", "newsLine")
  -- The line's link presses this button (the listener stored with the panel).
  behaviour:AddButtonClick(PM.GetPanelComponent(panelId, "Button", "newsLine/linkRelay"), LobbyNews.OnLinkClick)
  LobbyNews.onTyped = TessorEngine.ClientEvents.ClientEventManager.EventDelegate(LobbyNews.OnTyped)
  TessorEngine.ClientEvents.ClientEventHelper.RegisterEvent(LobbyNews.TypedEvent, LobbyNews.onTyped)
end

-- Fills the pages (one made by the list view per news text), measures them for the page view,
-- makes a dot per page, and sets the line's text (it types out from Start).
function LobbyNews.Show()
  if LobbyNews.panelId == nil then return end
  local PM = ClubFramework.PanelManager
  local texts = {}
  for _, key in ipairs(LobbyNews.PageKeys) do
    texts[#texts + 1] = Text(key)
  end
  LobbyNews.texts = texts
  LobbyNews.pageList:InitListViewContent(#texts, System.Action_int_string(function(index, name)
    local label = PM.GetPanelComponent(LobbyNews.panelId, "Text", "news/Content/" .. name .. "/txtNews")
    PM.SetTextValue(LobbyNews.panelId, label, texts[index + 1])
  end))
  LobbyNews.pageView:Init(System.Action_int(LobbyNews.OnPage))
  LobbyNews.dots:InitListViewContent(#texts)
  PM.SetTextValue(LobbyNews.panelId, LobbyNews.txtLine, Text(LobbyNews.LineKey))
end

-- Types the line out once every part of the panel is enabled (the panel's OnEnable comes before
-- its children's, and an enabled typewriter waits hidden for the next start).
function LobbyNews.Start()
  LobbyNews.Type()
end

function LobbyNews.Type()
  LobbyNews.typeFrom = engine.Time.frameCount
  Lua2CsBridge.GetNetManager():ResetTypewriter()
end

function LobbyNews.OnTyped()
  if LobbyNews.typeFrom == nil then return end
  engine.Debug.Log(string.format("lobby: news line typed in %d frames", engine.Time.frameCount - LobbyNews.typeFrom))
  LobbyNews.typeFrom = nil
end

-- The page view turned to `page` (from 0): its dot lights.
function LobbyNews.OnPage(page)
  LobbyNews.dots:SetSelect(page)
  engine.Debug.Log(string.format("lobby: news page %d of %d", page + 1, #LobbyNews.texts))
end

function LobbyNews.OnLinkClick()
  engine.Debug.Log("lobby: news link clicked")
  p_newsCtrl.Open()
end

function LobbyNews.OnDestroy()
  if LobbyNews.onTyped ~= nil then
    TessorEngine.ClientEvents.ClientEventHelper.UnRegisterEvent(LobbyNews.TypedEvent, LobbyNews.onTyped)
  end
  LobbyNews.onTyped = nil
  LobbyNews.panelId = nil
  LobbyNews.typeFrom = nil
end

return LobbyNews
