-- Another thread of the process holds the clipboard open the whole time
-- (ORVEK_CLIPBOARD_TEST_HOLDER=1): both functions fail at once, no wait.
local t = dofile(arg[0]:match("^(.*/)") .. "common.lua")

for attempt = 1, 2 do
  assert(t.write("texto " .. attempt) == -1, "writing to a busy clipboard gives -1")
  t.equal(t.read(), t.ERROR, "reading a busy clipboard gives the error text")
end
assert(t.write("") == -1, "also for an empty text")
print("busy clipboard ok")
