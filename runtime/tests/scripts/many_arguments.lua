-- Every command-line argument reaches `...` and `arg`, however many there are.
local expected = tonumber(arg[1])
assert(select("#", ...) == expected, "got " .. select("#", ...) .. " arguments")
for i = 2, expected do
  assert(arg[i] == tostring(i), "arg[" .. i .. "] is " .. tostring(arg[i]))
  assert(select(i, ...) == tostring(i), "argument " .. i .. " of ... is " .. tostring((select(i, ...))))
end
assert(arg[expected + 1] == nil)
print(expected .. " arguments ok")
