-- The clipboard cannot be opened the whole time: another thread of the
-- process holds it open (ORVEK_CLIPBOARD_TEST_HOLDER=1), or X11 is forced
-- with no display.  Both functions fail at once, without waiting.
local t = dofile(arg[0]:match("^(.*/)") .. "common.lua")

for attempt = 1, 2 do
  assert(t.write("texto " .. attempt) == -1, "writing gives -1")
  t.equal(t.read(), t.ERROR, "reading gives the error text")
end
assert(t.write("") == -1, "also for an empty text")
print("closed clipboard ok")
