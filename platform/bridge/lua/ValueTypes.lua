-- The bridge's value types: plain tables of numbers with one metatable per kind. The metatable's
-- __valuetype is the tag by which the host tells the kinds apart; the host reads and writes the
-- fields raw (x, y, z ...), so scripts may also pass plain tables where a value is expected.
-- Arguments: the tag numbers by kind name. Returns the metatables by kind name.
local tags = ...

local sqrt, sin, cos, acos, abs, min, max = math.sqrt, math.sin, math.cos, math.acos, math.abs, math.min, math.max
local rad, deg = math.rad, math.deg
local setmetatable, rawget, type, tostring, error = setmetatable, rawget, type, tostring, error
local concat = table.concat

local kinds = {}

-- A kind: its metatable (methods through __index, properties through `get`), and a class table
-- whose __call makes a value and whose missing keys are static properties (`Vector3.zero`).
local function Kind(name)
  local mt = {__valuetype = tags[name], __typename = name}
  local get = {}
  mt.get = get
  mt.__index = function(self, key)
    local method = rawget(mt, key)
    if method ~= nil then return method end
    local getter = get[key]
    if getter ~= nil then return getter(self) end
    return nil
  end
  local statics = {}
  mt.statics = statics
  setmetatable(mt, {
    __call = function(_, ...) return mt.New(...) end,
    __index = function(_, key)
      local getter = statics[key]
      if getter ~= nil then return getter() end
      return nil
    end,
  })
  kinds[name] = mt
  _G[name] = mt
  return mt, get, statics
end

local function Text(...)
  local parts = {...}
  for i = 1, #parts do parts[i] = tostring(parts[i]) end
  return "(" .. concat(parts, ", ") .. ")"
end

local function Clamp01(t)
  if t < 0 then return 0 elseif t > 1 then return 1 end
  return t
end

-- ---- Vector2 ----
local Vector2, v2get, v2static = Kind("Vector2")
local function V2(x, y) return setmetatable({x = x or 0, y = y or 0}, Vector2) end
Vector2.New = V2
function Vector2:Set(x, y) self.x, self.y = x or 0, y or 0 end
function Vector2:Get() return self.x, self.y end
function Vector2:Clone() return V2(self.x, self.y) end
function Vector2.Dot(a, b) return a.x * b.x + a.y * b.y end
function Vector2:SqrMagnitude() return self.x * self.x + self.y * self.y end
function Vector2:Magnitude() return sqrt(self.x * self.x + self.y * self.y) end
function Vector2:Normalize()
  local m = Vector2.Magnitude(self)
  if m > 1e-5 then return V2(self.x / m, self.y / m) end
  return V2(0, 0)
end
function Vector2.Distance(a, b) return Vector2.Magnitude(V2(a.x - b.x, a.y - b.y)) end
function Vector2.Lerp(a, b, t)
  t = Clamp01(t)
  return V2(a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t)
end
function Vector2.Scale(a, b) return V2(a.x * b.x, a.y * b.y) end
Vector2.__add = function(a, b) return V2(a.x + b.x, a.y + b.y) end
Vector2.__sub = function(a, b) return V2(a.x - b.x, a.y - b.y) end
Vector2.__mul = function(a, b)
  if type(a) == "number" then return V2(a * b.x, a * b.y) end
  if type(b) == "number" then return V2(a.x * b, a.y * b) end
  return V2(a.x * b.x, a.y * b.y)
end
Vector2.__div = function(a, b) return V2(a.x / b, a.y / b) end
Vector2.__unm = function(a) return V2(-a.x, -a.y) end
Vector2.__eq = function(a, b) return a.x == b.x and a.y == b.y end
Vector2.__tostring = function(a) return Text(a.x, a.y) end
v2get.magnitude = Vector2.Magnitude
v2get.sqrMagnitude = Vector2.SqrMagnitude
v2get.normalized = Vector2.Normalize
v2static.zero = function() return V2(0, 0) end
v2static.one = function() return V2(1, 1) end
v2static.up = function() return V2(0, 1) end
v2static.down = function() return V2(0, -1) end
v2static.left = function() return V2(-1, 0) end
v2static.right = function() return V2(1, 0) end

-- ---- Vector3 ----
local Vector3, v3get, v3static = Kind("Vector3")
local function V3(x, y, z) return setmetatable({x = x or 0, y = y or 0, z = z or 0}, Vector3) end
Vector3.New = V3
function Vector3:Set(x, y, z) self.x, self.y, self.z = x or 0, y or 0, z or 0 end
function Vector3:Get() return self.x, self.y, self.z end
function Vector3:Clone() return V3(self.x, self.y, self.z) end
function Vector3.Dot(a, b) return a.x * b.x + a.y * b.y + a.z * b.z end
function Vector3.Cross(a, b) return V3(a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x) end
function Vector3:SqrMagnitude() return self.x * self.x + self.y * self.y + self.z * self.z end
function Vector3:Magnitude() return sqrt(self.x * self.x + self.y * self.y + self.z * self.z) end
function Vector3:Normalize()
  local m = Vector3.Magnitude(self)
  if m > 1e-5 then return V3(self.x / m, self.y / m, self.z / m) end
  return V3(0, 0, 0)
end
function Vector3.Distance(a, b) return Vector3.Magnitude(V3(a.x - b.x, a.y - b.y, a.z - b.z)) end
function Vector3.Lerp(a, b, t)
  t = Clamp01(t)
  return V3(a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t)
end
function Vector3.Scale(a, b) return V3(a.x * b.x, a.y * b.y, a.z * b.z) end
function Vector3.Angle(a, b)
  local d = Vector3.Magnitude(a) * Vector3.Magnitude(b)
  if d < 1e-15 then return 0 end
  return deg(acos(max(-1, min(1, Vector3.Dot(a, b) / d))))
end
Vector3.__add = function(a, b) return V3(a.x + b.x, a.y + b.y, a.z + b.z) end
Vector3.__sub = function(a, b) return V3(a.x - b.x, a.y - b.y, a.z - b.z) end
Vector3.__mul = function(a, b)
  if type(a) == "number" then return V3(a * b.x, a * b.y, a * b.z) end
  return V3(a.x * b, a.y * b, a.z * b)
end
Vector3.__div = function(a, b) return V3(a.x / b, a.y / b, a.z / b) end
Vector3.__unm = function(a) return V3(-a.x, -a.y, -a.z) end
Vector3.__eq = function(a, b) return a.x == b.x and a.y == b.y and a.z == b.z end
Vector3.__tostring = function(a) return Text(a.x, a.y, a.z) end
v3get.magnitude = Vector3.Magnitude
v3get.sqrMagnitude = Vector3.SqrMagnitude
v3get.normalized = Vector3.Normalize
v3static.zero = function() return V3(0, 0, 0) end
v3static.one = function() return V3(1, 1, 1) end
v3static.up = function() return V3(0, 1, 0) end
v3static.down = function() return V3(0, -1, 0) end
v3static.left = function() return V3(-1, 0, 0) end
v3static.right = function() return V3(1, 0, 0) end
v3static.forward = function() return V3(0, 0, 1) end
v3static.back = function() return V3(0, 0, -1) end

-- ---- Vector4 ----
local Vector4, v4get, v4static = Kind("Vector4")
local function V4(x, y, z, w) return setmetatable({x = x or 0, y = y or 0, z = z or 0, w = w or 0}, Vector4) end
Vector4.New = V4
function Vector4:Set(x, y, z, w) self.x, self.y, self.z, self.w = x or 0, y or 0, z or 0, w or 0 end
function Vector4:Get() return self.x, self.y, self.z, self.w end
function Vector4:Clone() return V4(self.x, self.y, self.z, self.w) end
function Vector4.Dot(a, b) return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w end
function Vector4:Magnitude() return sqrt(Vector4.Dot(self, self)) end
Vector4.__add = function(a, b) return V4(a.x + b.x, a.y + b.y, a.z + b.z, a.w + b.w) end
Vector4.__sub = function(a, b) return V4(a.x - b.x, a.y - b.y, a.z - b.z, a.w - b.w) end
Vector4.__mul = function(a, b)
  if type(a) == "number" then return V4(a * b.x, a * b.y, a * b.z, a * b.w) end
  return V4(a.x * b, a.y * b, a.z * b, a.w * b)
end
Vector4.__div = function(a, b) return V4(a.x / b, a.y / b, a.z / b, a.w / b) end
Vector4.__unm = function(a) return V4(-a.x, -a.y, -a.z, -a.w) end
Vector4.__eq = function(a, b) return a.x == b.x and a.y == b.y and a.z == b.z and a.w == b.w end
Vector4.__tostring = function(a) return Text(a.x, a.y, a.z, a.w) end
v4get.magnitude = Vector4.Magnitude
v4static.zero = function() return V4(0, 0, 0, 0) end
v4static.one = function() return V4(1, 1, 1, 1) end

-- ---- Quaternion (Euler degrees applied about z, then x, then y, as the engine does) ----
local Quaternion, qget, qstatic = Kind("Quaternion")
local function Q(x, y, z, w) return setmetatable({x = x or 0, y = y or 0, z = z or 0, w = w or 1}, Quaternion) end
Quaternion.New = Q
function Quaternion:Set(x, y, z, w) self.x, self.y, self.z, self.w = x or 0, y or 0, z or 0, w or 1 end
function Quaternion:Get() return self.x, self.y, self.z, self.w end
function Quaternion:Clone() return Q(self.x, self.y, self.z, self.w) end
local function QMul(a, b)
  return Q(a.w * b.x + a.x * b.w + a.y * b.z - a.z * b.y, a.w * b.y + a.y * b.w + a.z * b.x - a.x * b.z,
           a.w * b.z + a.z * b.w + a.x * b.y - a.y * b.x, a.w * b.w - a.x * b.x - a.y * b.y - a.z * b.z)
end
function Quaternion.Euler(x, y, z)
  if type(x) == "table" then x, y, z = x.x, x.y, x.z end
  local hx, hy, hz = rad(x) / 2, rad(y) / 2, rad(z) / 2
  return QMul(QMul(Q(0, sin(hy), 0, cos(hy)), Q(sin(hx), 0, 0, cos(hx))), Q(0, 0, sin(hz), cos(hz)))
end
function Quaternion.AngleAxis(angle, axis)
  local unit = Vector3.Normalize(axis)
  if unit.x == 0 and unit.y == 0 and unit.z == 0 then return Q(0, 0, 0, 1) end
  local half = rad(angle) / 2
  local s = sin(half)
  return Q(unit.x * s, unit.y * s, unit.z * s, cos(half))
end
function Quaternion.Dot(a, b) return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w end
function Quaternion.Inverse(q) return Q(-q.x, -q.y, -q.z, q.w) end
function Quaternion.Angle(a, b)
  local d = min(abs(Quaternion.Dot(a, b)), 1)
  return deg(2 * acos(d))
end
function Quaternion:Normalize()
  local m = sqrt(Quaternion.Dot(self, self))
  if m < 1e-15 then return Q(0, 0, 0, 1) end
  return Q(self.x / m, self.y / m, self.z / m, self.w / m)
end
Quaternion.__mul = function(a, b)
  if getmetatable(b) == Quaternion or rawget(b, "w") ~= nil then return QMul(a, b) end
  -- The vector rotated: q * v * q^-1.
  local r = QMul(QMul(a, Q(b.x, b.y, b.z, 0)), Q(-a.x, -a.y, -a.z, a.w))
  return V3(r.x, r.y, r.z)
end
Quaternion.__eq = function(a, b) return a.x == b.x and a.y == b.y and a.z == b.z and a.w == b.w end
Quaternion.__tostring = function(a) return Text(a.x, a.y, a.z, a.w) end
qget.normalized = Quaternion.Normalize
qstatic.identity = function() return Q(0, 0, 0, 1) end

-- ---- Color ----
local Color, cget, cstatic = Kind("Color")
local function C(r, g, b, a) return setmetatable({r = r or 0, g = g or 0, b = b or 0, a = a or 1}, Color) end
Color.New = C
function Color:Set(r, g, b, a) self.r, self.g, self.b, self.a = r or 0, g or 0, b or 0, a or 1 end
function Color:Get() return self.r, self.g, self.b, self.a end
function Color:Clone() return C(self.r, self.g, self.b, self.a) end
function Color.Lerp(x, y, t)
  t = Clamp01(t)
  return C(x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t, x.a + (y.a - x.a) * t)
end
Color.__add = function(x, y) return C(x.r + y.r, x.g + y.g, x.b + y.b, x.a + y.a) end
Color.__sub = function(x, y) return C(x.r - y.r, x.g - y.g, x.b - y.b, x.a - y.a) end
Color.__mul = function(x, y)
  if type(x) == "number" then return C(x * y.r, x * y.g, x * y.b, x * y.a) end
  if type(y) == "number" then return C(x.r * y, x.g * y, x.b * y, x.a * y) end
  return C(x.r * y.r, x.g * y.g, x.b * y.b, x.a * y.a)
end
Color.__div = function(x, y) return C(x.r / y, x.g / y, x.b / y, x.a / y) end
Color.__eq = function(x, y) return x.r == y.r and x.g == y.g and x.b == y.b and x.a == y.a end
Color.__tostring = function(x) return "RGBA" .. Text(x.r, x.g, x.b, x.a) end
cget.grayscale = function(x) return 0.299 * x.r + 0.587 * x.g + 0.114 * x.b end
cstatic.white = function() return C(1, 1, 1, 1) end
cstatic.black = function() return C(0, 0, 0, 1) end
cstatic.red = function() return C(1, 0, 0, 1) end
cstatic.green = function() return C(0, 1, 0, 1) end
cstatic.blue = function() return C(0, 0, 1, 1) end
cstatic.yellow = function() return C(1, 0.92156863, 0.015686275, 1) end
cstatic.gray = function() return C(0.5, 0.5, 0.5, 1) end
cstatic.clear = function() return C(0, 0, 0, 0) end

-- ---- Ray ----
local Ray = Kind("Ray")
function Ray.New(origin, direction)
  return setmetatable({origin = origin or V3(0, 0, 0), direction = Vector3.Normalize(direction or V3(0, 0, 1))}, Ray)
end
function Ray:GetPoint(distance) return self.origin + self.direction * distance end
Ray.__tostring = function(r) return "Origin: " .. tostring(r.origin) .. ", Dir: " .. tostring(r.direction) end

-- ---- Bounds (centre and half size) ----
local Bounds, bget = Kind("Bounds")
function Bounds.New(center, size)
  size = size or V3(0, 0, 0)
  return setmetatable({center = center or V3(0, 0, 0), extents = V3(size.x / 2, size.y / 2, size.z / 2)}, Bounds)
end
function Bounds:GetSize() return self.extents * 2 end
function Bounds:GetMin() return self.center - self.extents end
function Bounds:GetMax() return self.center + self.extents end
function Bounds:Contains(p)
  local c, e = self.center, self.extents
  return abs(p.x - c.x) <= e.x and abs(p.y - c.y) <= e.y and abs(p.z - c.z) <= e.z
end
bget.size = Bounds.GetSize
bget.min = Bounds.GetMin
bget.max = Bounds.GetMax
Bounds.__eq = function(a, b) return a.center == b.center and a.extents == b.extents end
Bounds.__tostring = function(b) return "Center: " .. tostring(b.center) .. ", Extents: " .. tostring(b.extents) end

-- ---- LayerMask (a mask of layer bits) ----
local LayerMask = Kind("LayerMask")
function LayerMask.New(value) return setmetatable({value = value or 0}, LayerMask) end
LayerMask.__eq = function(a, b) return a.value == b.value end
LayerMask.__tostring = function(m) return tostring(m.value) end

-- ---- RaycastHit and Touch (made by the host) ----
local RaycastHit = Kind("RaycastHit")
function RaycastHit.New(point, normal, distance, transform)
  return setmetatable({point = point or V3(0, 0, 0), normal = normal or V3(0, 0, 0), distance = distance or 0,
                       transform = transform}, RaycastHit)
end

local Touch = Kind("Touch")
function Touch.New(fingerId, position, deltaPosition, phase)
  return setmetatable({fingerId = fingerId or 0, position = position or V2(0, 0),
                       deltaPosition = deltaPosition or V2(0, 0), phase = phase or 0}, Touch)
end

-- ---- Rect (lower-left corner and size) ----
local Rect, rget = Kind("Rect")
local function R(x, y, width, height)
  return setmetatable({x = x or 0, y = y or 0, width = width or 0, height = height or 0}, Rect)
end
Rect.New = R
function Rect:Set(x, y, width, height) self.x, self.y, self.width, self.height = x or 0, y or 0, width or 0, height or 0 end
function Rect:Get() return self.x, self.y, self.width, self.height end
function Rect:Clone() return R(self.x, self.y, self.width, self.height) end
-- Lower edges inside, upper edges outside.
function Rect:Contains(p)
  return p.x >= self.x and p.x < self.x + self.width and p.y >= self.y and p.y < self.y + self.height
end
rget.xMin = function(r) return r.x end
rget.yMin = function(r) return r.y end
rget.xMax = function(r) return r.x + r.width end
rget.yMax = function(r) return r.y + r.height end
rget.size = function(r) return V2(r.width, r.height) end
rget.center = function(r) return V2(r.x + r.width / 2, r.y + r.height / 2) end
Rect.__eq = function(a, b) return a.x == b.x and a.y == b.y and a.width == b.width and a.height == b.height end
Rect.__tostring = function(r) return Text(r.x, r.y, r.width, r.height) end

return kinds
