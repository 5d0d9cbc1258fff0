-- orvek.unload accepts only the tables orvek.load gave; anything a script
-- can make itself is a Lua error, and the real module stays loaded.
local m = orvek.load("minimal_module")
for _, case in ipairs({
  {"file as reference", setmetatable({}, {__orvek_module = io.stdout})},
  {"string as reference", setmetatable({}, {__orvek_module = "minimal_module"})},
  {"table as reference", setmetatable({}, {__orvek_module = {}})},
  {"plain table", {}},
  {"number", 42},
}) do
  local name, value = case[1], case[2]
  local ok, err = pcall(orvek.unload, value)
  assert(not ok, name .. " was accepted")
  assert(tostring(err):find("module table", 1, true), name .. ": " .. tostring(err))
end
local ok, err = pcall(orvek.unload)
assert(not ok and err:find("module table", 1, true), "no argument: " .. tostring(err))
assert(m.ADD(1, 2) == 3, "the module is still loaded")

-- A table that shares a module table's metatable names that same module.
orvek.unload(setmetatable({}, getmetatable(m)))
assert(not pcall(m.ADD, 1, 2), "the module is unloaded")
orvek.unload(m)  -- already unloaded: nothing to do
print("forged unloads refused")
