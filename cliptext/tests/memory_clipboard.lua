-- On the in-memory clipboard: empty clipboard, empty text, round trips.
local t = dofile(arg[0]:match("^(.*/)") .. "common.lua")

t.equal(t.read(), t.ERROR, "reading the empty clipboard of a new process")
t.equal(t.read(), t.ERROR, "reading it again")

assert(t.write("") == 1, "an empty text is written")
t.equal(t.read(), "", "an empty text reads back as empty, not as the error text")

local all_letters = ""
for _, l in ipairs(t.LETTERS) do all_letters = all_letters .. string.char(l[2]) end
local text = "Hola " .. all_letters .. " \129 fin"  -- 129: ü in code page 850, outside the table
assert(t.write(text) == 1)
t.equal(t.read(), text, "ASCII, the sixteen letters and a byte outside the table come back as written")
t.equal(t.read(), text, "a second read finds the same text")

for _, l in ipairs(t.LETTERS) do
  assert(t.write(string.char(l[2])) == 1)
  t.equal(t.read(), string.char(l[2]), l[1] .. " on its own")
end

local long = string.rep(all_letters .. "0123456789", 40000)
assert(t.write(long) == 1)
t.equal(t.read(), long, "a text of over a megabyte")
print("memory clipboard ok")
