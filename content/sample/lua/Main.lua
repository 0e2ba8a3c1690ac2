-- The entry file: the host runs it, then calls Main.
require "Logic/Game"

function Main()
  MainStarted = true
  engine.Debug.Log("Main.lua: Main started")
end
