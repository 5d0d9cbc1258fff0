-- Reading another program's text when allocations of more than 8 bytes fail:
-- the error text, and the clipboard is left as it was.
local t = dofile(arg[0]:match("^(.*/)") .. "common.lua")
t.skip_without_display()

t.xclip_in("un texto demasiado largo")
t.equal(t.read(), t.ERROR, "no memory for the text: the error text")
t.equal(t.xclip_out(), "un texto demasiado largo", "the clipboard is unchanged")
t.xclip_in("corto")
t.equal(t.read(), "corto", "a text that fits is read")
print("desktop out of memory ok")
