-- The entry file: the host runs it, then calls Main. Main runs before the tables and the panel
-- manager are up, so it only sets up the script side.
require "Logic/Define"
require "Logic/ContentInfo"
require "Logic/LoginProto"
require "Logic/PanelRouter"
require "Logic/Game"
require "Logic/LoginManager"
require "Logic/PlayerDataManager"
require "Logic/CoinShop"
require "Logic/TableRows"
require "Logic/TableGuide"
require "Logic/AdReward"
require "Logic/DeepLink"
require "View/p_loginCtrl"
require "View/p_waitCtrl"
require "View/p_WeekNetworkCtrl"
require "View/LobbyNews"
require "View/p_newsCtrl"
require "View/p_lobbyCtrl"
require "View/p_tableCtrl"
require "View/p_TipsCtrl"

function Main()
  MainStarted = true
  LoginProto.Load()
  engine.Debug.Log("Main.lua: Main started")
end
