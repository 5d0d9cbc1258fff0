-- A graph too large to be sane is refused with a Lua error that gives the
-- limit, before any memory is asked for.
for _, size in ipairs({
  {2147483647, 1024},
  {1048576, 1048576},
  {2147483647, 2147483647},
  {8193, 8192},
  {67108865, 1},
  {1, 67108865},
}) do
  local ok, err = pcall(orvek.graph_new, 0, 1, size[1], size[2])
  assert(not ok, size[1] .. " x " .. size[2] .. " was made")
  assert(err:find("at most 67108864 pixels", 1, true), err)
end
orvek.graph_new(0, 1, 67108864, 0)
orvek.graph_new(0, 1, 4096, 2)
assert(select(1, orvek.graph_size(0, 1)) == 4096)
print("graph limits ok")
