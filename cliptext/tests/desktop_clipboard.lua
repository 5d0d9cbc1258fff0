-- On the X11 clipboard, with xclip as the other program on the desktop.
local t = dofile(arg[0]:match("^(.*/)") .. "common.lua")
t.skip_without_display()

-- The letter table, one letter at a time, both ways.
for _, l in ipairs(t.LETTERS) do
  local name, dos, ansi = l[1], l[2], l[3]
  assert(t.write(string.char(dos)) == 1)
  t.equal(t.xclip_out(), utf8.char(ansi), "DOS " .. dos .. " pasted as " .. name)
  t.xclip_in(utf8.char(ansi))
  t.equal(t.read(), string.char(dos), name .. " copied by xclip read as DOS " .. dos)
end

-- 161 and 233 stand in both columns: each direction reads its own column.
assert(t.write("\161\233") == 1)
t.equal(t.xclip_out(), "íÚ", "DOS 161 and 233 are í and Ú")
t.xclip_in("¡é")
t.equal(t.read(), "\173\130", "ANSI 161 and 233 are ¡ and é")

-- Bytes outside the table pass unchanged: DOS 129 (ü in code page 850)
-- reaches the clipboard as Windows-1252 byte 129; ANSI 252 (ü) reaches the script.
assert(t.write("\129") == 1)
t.equal(t.xclip_out(), utf8.char(0x81), "DOS 129 on the clipboard as byte 129")
t.equal(t.read(), "\129", "and read back unchanged")
t.xclip_in("ü")
t.equal(t.read(), "\252", "ANSI 252 reaches the script unchanged")

local sentence = "\168Qu\130 tal, Espa\164a? \173Ol\160, \144l \165and\163!"
assert(t.write(sentence) == 1)
t.equal(t.xclip_out(), "¿Qué tal, España? ¡Olá, Él Ñandú!", "a sentence pasted by xclip")
t.equal(t.read(), sentence, "our own text read back")

t.xclip_in("ñ ¿ É 日本 €")
t.equal(t.read(), "\164 \168 \144 ?? \128", "xclip's UTF-8: letters to DOS, the rest as Windows-1252 or ?")
t.equal(t.read(), "\164 \168 \144 ?? \128", "a second read finds the same")
t.equal(t.xclip_out(), "ñ ¿ É 日本 €", "reading left other programs' clipboard unchanged")

assert(t.write("") == 1)
t.equal(t.xclip_out(), "", "an empty text is pasted as empty")
t.equal(t.read(), "", "and read as empty")

t.xclip_in("\137PNG\r\n\26\n\0\0\0\rIHDR", "image/png")
t.equal(t.read(), t.ERROR, "a clipboard with only a picture has no text")

-- A megabyte each way: INCR transfers with xclip.
local block = ""
for _, l in ipairs(t.LETTERS) do block = block .. string.char(l[2]) end
local ours = string.rep(block .. " abc\n", 50000)
local pasted = ""
for _, l in ipairs(t.LETTERS) do pasted = pasted .. l[1] end
assert(t.write(ours) == 1)
t.equal(t.xclip_out(), string.rep(pasted .. " abc\n", 50000), "a megabyte written, pasted by xclip")
t.xclip_in(string.rep(pasted .. " xyz\n", 50000))
t.equal(t.read(), string.rep(block .. " xyz\n", 50000), "a megabyte copied by xclip, read")
print("desktop clipboard ok")
