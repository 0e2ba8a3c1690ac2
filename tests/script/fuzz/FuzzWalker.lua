-- A seeded walk over every registered script table: each function, reader and writer is called
-- with hostile argument lists, every call in pcall and written to the host's call log first.
-- The host (ScriptFuzzTest.cpp) fills FuzzHost: classes (full name, class table, readers, writers,
-- member records), live and destroyed (one component of each component class, by full name),
-- note(text), seed, budget (random calls per member), shard and shards. It calls Prepare once
-- (the number of this shard's members), then Run(i, probe) for each of Probes(i), with a frame after each.

local host = FuzzHost
local note = host.note
local pcall, type, unpack, tostring = pcall, type, unpack, tostring
-- Taken before any call can replace them.
local rawMetatable, registry = debug.getmetatable, debug.getregistry()

-- Members that end the process or block it: never called.
local ENDS_OR_BLOCKS = {
  ["pb.io.read"] = "with no file name it reads standard input to its end",
  ["engine.Application.Quit"] = "asks the player to quit: no frame runs after it",
  ["socket.core.sleep"] = "sleeps for as long as it is told (1e9 seconds)",
  ["socket.core.select"] = "with no socket and no time-out it waits for ever",
}
-- Members whose job is to write where a script says (a relative file name lands in the working
-- folder, which the walk checks stays empty): never called.
local WRITES_WHERE_TOLD = {
  ["pb.io.dump"] = "writes its data to the named file",
  ["pb.io.write"] = "writes its data to standard output (megabytes of the test's output)",
}

local function skipped(where)
  return ENDS_OR_BLOCKS[where] or WRITES_WHERE_TOLD[where]
end

-- Park-Miller: exact in doubles, so one seed walks the same way on both VMs.
local state = host.seed % 2147483646 + 1
local function random(n)
  state = state * 16807 % 2147483647
  return state % n + 1
end

local calls, errors = 0, 0

-- Objects met on the way: the components the host made, and whatever calls return.
local classOfTable = {}
local baseOf = {}       -- full name -> its base's full name
local instancesOf = {}  -- full name -> list of objects of that class
local objects = {}      -- every object met (capped), for "an object of another class"
local destroyed = {}
local known = setmetatable({}, {__mode = "k"})
-- Socket objects block in their calls unless told not to, and any call may tell them to: they are
-- never kept, each call gets a new one (see socketMakers).
local socketMetatables = {}
local function remember(value)
  if type(value) ~= "userdata" or #objects >= 400 or known[value] then return end
  if socketMetatables[rawMetatable(value) or false] then return end
  known[value] = true
  local ok, cls = pcall(bridge.typeof, value)
  local name = ok and classOfTable[cls] or "userdata of a library"
  -- An object serves as self for the members of its class and of each of its bases.
  local kept = false
  while name do
    local list = instancesOf[name]
    if not list then
      list = {}
      instancesOf[name] = list
    end
    if #list >= 4 then break end
    list[#list + 1] = value
    kept = true
    name = baseOf[name]
  end
  if kept then objects[#objects + 1] = value end
end
local noInstances = {}

-- Moves the objects that calls destroyed from the lists of live ones to the destroyed ones.
local function sortOutDestroyed(list)
  local kept = 0
  for i = 1, #list do
    local value = list[i]
    list[i] = nil
    if bridge.isnull(value) then
      if #destroyed < 100 then destroyed[#destroyed + 1] = value end
    else
      kept = kept + 1
      list[kept] = value
    end
  end
end

-- The hostile values, each with the label the call log shows.
local huge = string.rep("x", 1024 * 1024)
local deep = {}
do
  local t = deep
  for _ = 1, 10000 do
    t[1] = {}
    t = t[1]
  end
end
local cyclic = {}
cyclic[1], cyclic.self, cyclic.x = cyclic, cyclic, cyclic
local function raise() error("raised by a metamethod") end
local raising = setmetatable({}, {__index = raise, __newindex = raise, __len = raise, __tostring = raise,
  __eq = raise, __lt = raise, __le = raise, __concat = raise, __call = raise, __unm = raise, __add = raise})
local nan = 0 / 0
local values = {
  {"nil", nil}, {"NaN", nan}, {"+inf", math.huge}, {"-inf", -math.huge}, {"2^31", 2 ^ 31}, {"2^31-1", 2 ^ 31 - 1},
  {"-2^31", -2 ^ 31}, {"-2^31-1", -2 ^ 31 - 1}, {"-2^63", -2 ^ 63}, {"2^64", 2 ^ 64}, {"1e308", 1e308}, {"-1", -1},
  {"0", 0}, {"0.5", 0.5}, {"true", true}, {"false", false},
  {"''", ""}, {"huge string", huge}, {"'a\\0b'", "a\0b"}, {"'\\0'", "\0"}, {"'1e308'", "1e308"},
  {"'../escape'", "../escape"},
  {"deep table", deep}, {"cyclic table", cyclic}, {"raising table", raising}, {"{}", {}},
  {"NaN vector", {x = nan, y = math.huge, z = -math.huge, w = nan, r = nan, g = nan, b = nan, a = nan}},
  {"raising function", raise}, {"coroutine", coroutine.create(raise)},
  -- Plausible values, so that calls get past their first checks: small counts and indexes, names,
  -- callbacks that do nothing or hand back hostile results.
  {"1", 1}, {"3", 3}, {"100", 100}, {"1e9", 1e9}, {"'test'", "test"}, {"'Main.lua'", "Main.lua"},
  {"function", function() end}, {"function returning NaN", function() return nan, math.huge, huge end},
  -- Drawn per call: an object of another class, a destroyed one.
  {"object"}, {"destroyed"},
}

local function pick(index)
  local entry = values[index]
  if entry[1] == "object" then
    if #objects == 0 then return "nil", nil end
    local i = random(#objects)
    return "object #" .. i, objects[i]
  elseif entry[1] == "destroyed" then
    if #destroyed == 0 then return "nil", nil end
    local i = random(#destroyed)
    return "destroyed #" .. i, destroyed[i]
  end
  return entry[1], entry[2]
end

-- Calls f with self (when selfLabel is given), then `count` values drawn from `indexes` (or at random),
-- logging the labels first.
local args = {}
local function callWith(where, f, self, selfLabel, indexes, count)
  local labels = {}
  if selfLabel then labels[1] = selfLabel end
  for i = 1, count do
    local label, value = pick(indexes and indexes[i] or random(#values))
    args[i] = value
    labels[#labels + 1] = label
  end
  calls = calls + 1
  note(where .. "(" .. table.concat(labels, ", ") .. ")")
  local ok, result
  if selfLabel then
    ok, result = pcall(f, self, unpack(args, 1, count))
  else
    ok, result = pcall(f, unpack(args, 1, count))
  end
  for i = 1, count do args[i] = nil end
  if ok then remember(result) else errors = errors + 1 end
end

-- The socket module's classes, by the walk's name for them: a maker of a new object of the class
-- that waits for nothing (a client connected to the walk's own listening socket, whose peer has
-- sent a line and closed), closed after its call.
local socketMakers = {}
local function prepareSockets()
  local ok, socket = pcall(require, "socket.core")
  if not ok then return end
  local listening = socket.tcp()
  assert(listening:bind("127.0.0.1", 0))
  assert(listening:listen(64))
  listening:settimeout(0)
  local _, port = listening:getsockname()
  local function master()
    local made = socket.tcp()
    made:settimeout(0)
    return made
  end
  socketMakers["socket.core tcp{master}"] = master
  socketMakers["socket.core tcp{server}"] = function()
    local made = master()
    if made:bind("127.0.0.1", 0) then made:listen(4) end
    return made
  end
  socketMakers["socket.core tcp{client}"] = function()
    local made = socket.tcp()
    made:settimeout(1)
    made:connect("127.0.0.1", port)
    made:settimeout(0)
    local peer = listening:accept()
    if peer then
      peer:send("a line\nand the rest")
      peer:close()
    end
    return made
  end
  local function udp()
    local made = socket.udp()
    made:settimeout(0)
    return made
  end
  socketMakers["socket.core udp{unconnected}"] = udp
  socketMakers["socket.core udp{connected}"] = function()
    local made = udp()
    made:setpeername("127.0.0.1", port)
    return made
  end
end

-- A self for an instance member: mostly a live object of the class, sometimes a hostile one. A
-- socket class's object is made anew (the third result: close it after the call).
local function selfFor(unit, forceLive)
  local make = socketMakers[unit.cls.fullName]
  if make and (forceLive or random(4) > 1) then
    local ok, made = pcall(make)
    if ok then return made, "new " .. unit.cls.fullName, made end
  end
  local list = instancesOf[unit.cls.fullName] or noInstances
  if #list > 0 and (forceLive or random(4) > 1) then
    local i = random(#list)
    return list[i], "self #" .. i
  end
  local label, value = pick(random(#values))
  return value, label
end

local units = {}

-- The functions of a table, by name, as member records.
local function functionsOf(library, isInstance)
  local members = {}
  for key, value in pairs(library) do
    if type(key) == "string" and type(value) == "function" then
      members[#members + 1] = {name = key, isFunction = true, isInstance = isInstance}
    end
  end
  table.sort(members, function(a, b) return a.name < b.name end)
  return members
end

-- The host's own Lua libraries that are no bridge classes, and the packaged native modules: their
-- functions are walked as statics; the socket module's classes' methods as instance members.
local function plainLibraries()
  local found = {}
  for _, name in ipairs({"pb", "pb.io", "pb.conv", "pb.buffer", "pb.slice", "bridge", "int64", "uint64",
                         "socket.core", "mime.core", "cjson"}) do
    local library = package.loaded[name] or _G[name]
    if library == nil then
      local ok, opened = pcall(require, name)
      if ok then library = opened end
    end
    if type(library) == "table" then
      found[#found + 1] = {fullName = name, table = library, readers = {}, writers = {},
                           members = functionsOf(library, false)}
    end
  end
  for _, class in ipairs({"tcp{master}", "tcp{client}", "tcp{server}", "udp{unconnected}", "udp{connected}"}) do
    local metatable = registry[class]
    if type(metatable) == "table" and type(metatable.__index) == "table" then
      socketMetatables[metatable] = true
      found[#found + 1] = {fullName = "socket.core " .. class, table = metatable.__index, readers = {},
                           writers = {}, members = functionsOf(metatable.__index, true)}
    end
  end
  return found
end

FuzzWalker = {}

function FuzzWalker.Prepare()
  for _, library in ipairs(plainLibraries()) do host.classes[#host.classes + 1] = library end
  prepareSockets()
  for _, cls in ipairs(host.classes) do
    classOfTable[cls.table] = cls.fullName
    baseOf[cls.fullName] = cls.base
  end
  -- In registration order, so that a seed walks the same way each time.
  for _, cls in ipairs(host.classes) do
    local live, gone = host.live[cls.fullName], host.destroyed[cls.fullName]
    if live then
      remember(live)
      remember(live.gameObject)
    end
    if gone then destroyed[#destroyed + 1] = gone end
  end
  -- The objects the statics hand out (instances, singletons): constructors without arguments and
  -- static readers, in every shard, so each shard has instances of the classes it walks.
  for _, cls in ipairs(host.classes) do
    for _, member in ipairs(cls.members) do
      local where = cls.fullName .. "." .. member.name
      if not member.isInstance and not skipped(where) then
        if member.isFunction and member.name == "New" then
          callWith(where, cls.table.New, nil, nil, nil, 0)
        elseif not member.isFunction and member.canRead then
          callWith(where .. " (read)", cls.readers[member.name], cls.table, "class", nil, 0)
        end
      end
    end
  end
  local index = 0
  for _, cls in ipairs(host.classes) do
    for _, member in ipairs(cls.members) do
      index = index + 1
      local where = cls.fullName .. "." .. member.name
      if index % host.shards == host.shard and not skipped(where) then
        units[#units + 1] = {cls = cls, member = member, where = where}
      end
    end
  end
  -- Statics first: what they return is walked by the instance members after them.
  local ordered = {}
  for _, unit in ipairs(units) do if not unit.member.isInstance then ordered[#ordered + 1] = unit end end
  for _, unit in ipairs(units) do if unit.member.isInstance then ordered[#ordered + 1] = unit end end
  units = ordered
  return #units
end

-- A member's calls come in probes, with a frame after each, so that a value a call stores (a
-- duration, a limit) meets the next frame's update before another call replaces it.
local kCallsPerProbe = 4
local single = {}

-- Functions: no arguments, then each value alone (after a live self), then random lists of 0 to 5.
local function functionCalls()
  return #values + 1 + host.budget
end
local function runFunction(unit, probe)
  local f = rawget(unit.cls.table, unit.member.name)
  if type(f) ~= "function" then return end
  local isInstance, where = unit.member.isInstance, unit.where
  local own = instancesOf[unit.cls.fullName] or noInstances
  local last = math.min(probe * kCallsPerProbe, functionCalls())
  for position = (probe - 1) * kCallsPerProbe + 1, last do
    local indexes, count = nil, random(6) - 1
    if position <= #values + 1 then
      single[1] = position - 1
      indexes, count = single, position == 1 and 0 or 1
    end
    if isInstance then
      local self, label, made = selfFor(unit, indexes ~= nil)
      callWith(where, f, self, label, indexes, count)
      if made then pcall(made.close, made) end
    elseif indexes == nil and #own > 0 and random(2) == 1 then
      -- Statics and metamethods that take an object of their own class first (__gc, __eq ...).
      local i = random(#own)
      callWith(where, f, own[i], "own #" .. i, nil, count)
    else
      callWith(where, f, nil, nil, indexes, count)
    end
  end
end

-- Variables: the reads in the first probe, then one probe per write: each value (through a live
-- self), then random ones, each also assigned as scripts write it.
local function randomWrites()
  return math.floor(host.budget / 4)
end
local function runVariable(unit, probe)
  local member, cls = unit.member, unit.cls
  local name, where = member.name, unit.where
  local reader, writer = cls.readers[name], cls.writers[name]
  local function target(forceLive)
    if not member.isInstance then return cls.table, "class" end
    return selfFor(unit, forceLive)
  end
  if probe == 1 then
    if not reader then return end
    for _ = 1, 4 + host.budget / 8 do
      local self, label = target(false)
      callWith(where .. " (read)", reader, self, label, nil, 0)
      -- The same read as scripts write it, through the proxy's or class table's __index.
      callWith(where .. " (index)", function(o) return o[name] end, self, label, nil, 0)
    end
    return
  end
  if not writer then return end
  local position = probe - 1
  if position <= #values then
    single[1] = position
    local self, label = target(true)
    callWith(where .. " (write)", writer, self, label, single, 1)
  else
    local self, label = target(false)
    callWith(where .. " (write)", writer, self, label, nil, 1)
    callWith(where .. " (assign)", function(o, v) o[name] = v end, self, label, nil, 1)
  end
end

-- The number of probes of member i.
function FuzzWalker.Probes(i)
  local unit = units[i]
  if unit.member.isFunction then return math.ceil(functionCalls() / kCallsPerProbe) end
  if not unit.cls.writers[unit.member.name] then return 1 end
  return 1 + #values + randomWrites()
end

-- Before each member: the objects that calls destroyed, or whose proxies a script's own __gc
-- call emptied, leave the lists of live ones; then the host hands in its live components again
-- (a new proxy where the old one was emptied, a new component where calls destroyed it).
function FuzzWalker.SortOut()
  for _, list in pairs(instancesOf) do sortOutDestroyed(list) end
  sortOutDestroyed(objects)
end
function FuzzWalker.Remember(object)
  remember(object)
  remember(object.gameObject)
end

function FuzzWalker.Run(i, probe)
  local unit = units[i]
  if unit.member.isFunction then
    runFunction(unit, probe)
  else
    runVariable(unit, probe)
  end
end

function FuzzWalker.Calls()
  return calls
end

function FuzzWalker.Summary()
  return string.format("%d members, %d calls, %d Lua errors, %d objects met", #units, calls, errors, #objects)
end
