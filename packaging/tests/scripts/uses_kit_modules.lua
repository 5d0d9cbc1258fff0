-- Calls the modules built against the installed kit (CMake and pkg-config,
-- each with both include forms), then prints the file each was loaded from.
for _, name in ipairs({ "kit_cmake_quoted", "kit_cmake_prefixed", "kit_pc_quoted", "kit_pc_prefixed" }) do
  local module = orvek.load(name)
  assert(module.KIT_ADD(40, 2) == 42, name .. ": KIT_ADD")
  assert(module.KIT_ADD(-7, 3) == -4, name .. ": KIT_ADD with a negative")
  local greeting = module.KIT_GREET("Ana")
  assert(greeting == "hola, Ana (" .. name .. ")", name .. ": KIT_GREET gave " .. tostring(greeting))
end
assert(orvek.strings() == 0, "strings left alive: " .. orvek.strings())

for line in io.lines("/proc/self/maps") do
  local file = line:match("(/%S*/kit_[a-z]*_[a-z]*%.so)$")
  if file then print("loaded " .. file) end
end
