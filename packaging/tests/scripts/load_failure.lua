-- Prints the error of loading a module that no folder holds.
local ok, message = pcall(orvek.load, "no_such_module")
assert(not ok, "no_such_module loaded")
print(message)
