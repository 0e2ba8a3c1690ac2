-- The game's script start; the game manager calls Game.OnInitOK once the managers are up.
Game = Game or {}

function Game.OnInitOK()
  Game.started = true
end

function Game.OnApplicationPause(paused)
  Game.paused = paused
end

return Game
