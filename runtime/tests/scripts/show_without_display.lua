-- In a terminal without a display, orvek.show gives nil and a message each
-- time it is called, never an error, and graphs can still be saved.
orvek.graph_new(0, 1, 4, 3)
for _ = 1, 3 do
  local shown, message = orvek.show(0, 1, "nowhere")
  assert(shown == nil, "shown: " .. tostring(shown))
  assert(message == "no display to show the graph on" or message:find("^no display to show the graph on: "), message)
end
local path = os.tmpname()
assert(orvek.graph_save(0, 1, path) == true)
local file = assert(io.open(path, "rb"))
assert(file:read(8) == "\137PNG\r\n\26\n", "not a PNG file")
file:close()
os.remove(path)

-- Something else put where the runner keeps its windows is not taken for them.
debug.getregistry()["orvek.graph_windows"] = io.stdout
local ok, err = pcall(orvek.show, 0, 1)
assert(not ok and err:find("window list was replaced", 1, true), tostring(err))
print("show without display ok")
