-- Calls a row of the minimal module that breaks the string rules.
local m = orvek.load("minimal_module")
local row = ...
m[row]("some text")
print("the script goes on after " .. row)
