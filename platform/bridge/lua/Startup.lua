-- The bridge's Lua-side start-up: per-frame event lists and the coroutine helpers. The per-frame
-- driver calls the three frame functions this chunk returns. Nothing here yields across pcall,
-- a metamethod or a C call (PUC Lua 5.1 cannot): waits yield a request straight to the resume of
-- the scheduler below, and coroutine.pcall is a protected call inside which waits still work.
-- Argument: the error reporter (message with traceback). Returns {Update, LateUpdate, FixedUpdate}.
local report = ...

local create, resume, yield, status, running = coroutine.create, coroutine.resume, coroutine.yield,
  coroutine.status, coroutine.running
local traceback = debug.traceback
local setmetatable, select, type, unpack, xpcall, error, tostring = setmetatable, select, type, unpack, xpcall,
  error, tostring

-- ---- event lists ----
-- event(name): a list of listeners called in the order added. Add(func[, self]) and
-- Remove(func[, self]) may be called during a dispatch: an added listener is first called at the
-- next dispatch, a removed one is not called again. An error in one listener is reported and the
-- others are still called.
local Event = {}
Event.__index = Event

function event(name)
  return setmetatable({name = name or "event", list = {}}, Event)
end

function Event:Add(func, self_)
  if type(func) ~= "function" then error("event " .. self.name .. ": Add expects a function", 2) end
  local list = self.list
  list[#list + 1] = {func = func, self = self_}
end

function Event:Remove(func, self_)
  local list = self.list
  for i = 1, #list do
    local entry = list[i]
    if entry.func == func and entry.self == self_ and not entry.removed then
      entry.removed = true
      if self.dispatching then
        self.dirty = true
      else
        table.remove(list, i)
      end
      return true
    end
  end
  return false
end

function Event:Count()
  local n = 0
  for _, entry in ipairs(self.list) do
    if not entry.removed then n = n + 1 end
  end
  return n
end

function Event:Clear()
  for _, entry in ipairs(self.list) do entry.removed = true end
  if self.dispatching then self.dirty = true else self.list = {} end
end

local function handler(message) return traceback(tostring(message), 2) end

function Event:__call(...)
  local list = self.list
  local n = #list
  local nested = self.dispatching
  self.dispatching = true
  local args, count = {...}, select("#", ...)
  for i = 1, n do
    local entry = list[i]
    if not entry.removed then
      local func, owner = entry.func, entry.self
      local ok, message
      if owner ~= nil then
        ok, message = xpcall(function() return func(owner, unpack(args, 1, count)) end, handler)
      else
        ok, message = xpcall(function() return func(unpack(args, 1, count)) end, handler)
      end
      if not ok then report(self.name .. ": " .. tostring(message)) end
    end
  end
  if not nested then
    self.dispatching = nil
    if self.dirty then
      self.dirty = nil
      local kept = {}
      for _, entry in ipairs(self.list) do
        if not entry.removed then kept[#kept + 1] = entry end
      end
      self.list = kept
    end
  end
end

UpdateBeat = event("UpdateBeat")
LateUpdateBeat = event("LateUpdateBeat")
FixedUpdateBeat = event("FixedUpdateBeat")

-- ---- coroutines ----
-- A coroutine started with coroutine.start runs at once up to its first wait. Waits:
-- coroutine.step([frames]) (default 1), coroutine.wait(seconds) (game time),
-- coroutine.waitrealtime(seconds) (unscaled time), coroutine.waitfor(x) (until x is done: a
-- function returning true, or a host object whose IsDone(), IsDone or isDone is true, or whose
-- KeepWaiting() is false). Every wait lasts at least until the next frame; waits are checked in
-- Update after the UpdateBeat listeners. coroutine.stop(co) ends a started coroutine.
local Wait = {}  -- metatable of the wait requests
local scheduled = {}  -- co -> request it waits on
local order = {}  -- started coroutines in start order (resumed in that order)
local frame = 0

local function Resume(co, ...)
  local ok, request = resume(co, ...)
  if not ok then
    scheduled[co] = nil
    report(traceback(co, tostring(request)))
    return
  end
  if status(co) == "dead" then
    scheduled[co] = nil
    return
  end
  if type(request) ~= "table" or getmetatable(request) ~= Wait then
    -- A plain yield waits one frame.
    request = setmetatable({frames = 1}, Wait)
  end
  request.since = frame
  scheduled[co] = request
end

local function Ready(request, dt, udt)
  if request.since == frame then return false end  -- at least until the next frame
  if request.frames then
    request.frames = request.frames - 1
    return request.frames <= 0
  elseif request.seconds then
    request.seconds = request.seconds - dt
    return request.seconds <= 0
  elseif request.realtime then
    request.realtime = request.realtime - udt
    return request.realtime <= 0
  else
    local x = request.target
    if type(x) == "function" then return x() and true or false end
    local isDone = x.IsDone
    if type(isDone) == "function" then return isDone(x) and true or false end
    if type(isDone) == "boolean" then return isDone end
    local keepWaiting = x.KeepWaiting
    if type(keepWaiting) == "function" then return not keepWaiting(x) end
    return x.isDone and true or false
  end
end

local function Step(dt, udt)
  -- Coroutines started during this pass are looked at from the next one.
  local n = #order
  for i = 1, n do
    local co = order[i]
    local request = scheduled[co]
    if request ~= nil and not request.stopped then
      local ok, ready = xpcall(function() return Ready(request, dt, udt) end, handler)
      if not ok then
        scheduled[co] = nil
        report(tostring(ready))
      elseif ready then
        Resume(co)
      end
    end
  end
  local kept = {}
  for _, co in ipairs(order) do
    if scheduled[co] ~= nil then kept[#kept + 1] = co end
  end
  order = kept
end

local function InCoroutine(what)
  if running() == nil then error("coroutine." .. what .. " must be called inside a coroutine", 3) end
end

function coroutine.start(f, ...)
  local co = create(f)
  order[#order + 1] = co
  Resume(co, ...)
  return co
end

function coroutine.stop(co)
  local request = scheduled[co]
  if request ~= nil then request.stopped = true end
  scheduled[co] = nil
end

function coroutine.step(frames)
  InCoroutine("step")
  return yield(setmetatable({frames = frames or 1}, Wait))
end

function coroutine.wait(seconds)
  InCoroutine("wait")
  return yield(setmetatable({seconds = seconds or 0}, Wait))
end

function coroutine.waitrealtime(seconds)
  InCoroutine("waitrealtime")
  return yield(setmetatable({realtime = seconds or 0}, Wait))
end

function coroutine.waitfor(target)
  InCoroutine("waitfor")
  if target == nil then error("coroutine.waitfor: nothing to wait for", 2) end
  return yield(setmetatable({target = target}, Wait))
end

-- A protected call inside which the waits work on both VMs: the function runs in a coroutine of
-- its own whose yields are passed on to the enclosing coroutine. Outside a coroutine it is pcall.
local function Pass(co, ok, ...)
  if not ok then return false, ... end
  if status(co) == "dead" then return true, ... end
  return Pass(co, resume(co, yield(...)))
end

function coroutine.pcall(f, ...)
  if running() == nil then return pcall(f, ...) end
  local co = create(f)
  return Pass(co, resume(co, ...))
end

-- ---- frame functions for the driver ----
local function Update(dt, udt)
  frame = frame + 1
  UpdateBeat(dt, udt)
  Step(dt, udt)
end

local function LateUpdate()
  LateUpdateBeat()
end

local function FixedUpdate(fdt)
  FixedUpdateBeat(fdt)
end

return {Update = Update, LateUpdate = LateUpdate, FixedUpdate = FixedUpdate}
