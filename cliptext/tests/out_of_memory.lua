-- Allocations of more than 8 bytes fail (ORVEK_CLIPTEXT_BUFFER_LIMIT for the
-- module's working buffer, or ORVEK_CLIPBOARD_ALLOC_LIMIT for the clipboard
-- block): the write gives -1 and leaves the clipboard as it was.
local t = dofile(arg[0]:match("^(.*/)") .. "common.lua")

assert(t.write("\164and\163") == 1, "seven bytes and the NUL fit")
assert(t.write("a text too long for the memory left") == -1, "no memory: -1")
t.equal(t.read(), "\164and\163", "the clipboard still holds the earlier text")
assert(t.write("\129\130\131\132\133\134\135\136") == -1, "nine bytes with the NUL: -1")
t.equal(t.read(), "\164and\163", "and still after that")
print("out of memory ok")
