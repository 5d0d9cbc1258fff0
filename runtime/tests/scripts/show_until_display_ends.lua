-- Shows a graph until something outside the script ends its window, then
-- checks that the script goes on as without a display.
-- arg[1]: "lost" (the X server goes away; the clipboard module holds a
-- connection of its own too) or "destroyed" (another program destroys the
-- window); arg[2]: a file made once the window is shown, for the test to act.
local how, ready_file = arg[1], arg[2]
if how == "lost" then
  local clip = orvek.load("libmod_cliptext")
  assert(clip.CLIPBOARD_WRITE("antes") == 1, "no X11 clipboard")
end

orvek.graph_new(0, 1, 32, 24)
local deadline = os.time() + 20
local shown, message = orvek.show(0, 1, "display ends")
assert(shown == true, "the window did not open: " .. tostring(message))
io.open(ready_file, "w"):close()
while shown == true do
  assert(os.time() < deadline, "the window went on")
  orvek.graph_put(0, 1, 0, 0, os.time())
  orvek.sleep(20)
  shown, message = orvek.show(0, 1, "display ends")
end

assert(shown == nil, "show gave " .. tostring(shown))
local expected = {
  lost = "^no display to show the graph on: ",
  destroyed = "^the window of graph %(0, 1%) was destroyed by another program$",
}
assert(message:find(expected[how]), message)
local again, again_message = orvek.show(0, 1)
assert(again == nil and again_message == message, "a later show gave " .. tostring(again_message))

orvek.graph_new(0, 2, 8, 8)
local other = orvek.show(0, 2, "another graph")
if how == "lost" then
  assert(other == nil, "another graph was shown without a server")
else
  assert(other == true, "the display no longer shows other graphs")
end
local path = os.tmpname()
assert(orvek.graph_save(0, 1, path) == true, "graphs can no longer be saved")
os.remove(path)
print("the script went on")
