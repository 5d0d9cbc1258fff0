-- Globals hold their declared values, scripts read and write them, and the
-- module reads them through its fixup rows.
local h = orvek.load("hooked_module")
assert(h.STARTED == 1, "the initialise hook ran after the fixups were written")
assert(h.LEVEL == -7)
assert(h.LEVEL_NOW() == -7)
h.LEVEL = 123
assert(h.LEVEL == 123 and h.LEVEL_NOW() == 123, "a script write reaches the module")
local ok = pcall(function() h.LEVEL = 2^40 end)
assert(not ok, "a global holds 32 bits")
orvek.unload(h)
print("hooks and globals ok")
