-- The clipboard module at work: a Spanish sentence goes onto the desktop
-- clipboard and comes back.  Scripts speak code page 850 (DOS); the clipboard
-- holds Windows-1252, which other programs see as UTF-8 on X11.
--
--   build/bin/orvek examples/clipboard.lua
--
-- With no display the module uses a clipboard of its own process
-- (ORVEK_CLIPBOARD=memory forces it).

local clip = orvek.load("libmod_cliptext")

-- Only to show DOS text on a UTF-8 terminal: the sixteen letters the module
-- translates, from their code page 850 bytes.
local dos_letters = {
  [128] = "Ç", [130] = "é", [135] = "ç", [144] = "É", [160] = "á", [161] = "í",
  [162] = "ó", [163] = "ú", [164] = "ñ", [165] = "Ñ", [168] = "¿", [173] = "¡",
  [181] = "Á", [214] = "Í", [224] = "Ó", [233] = "Ú",
}
local function shown(dos)
  return (dos:gsub("[\128-\255]", function(c) return dos_letters[c:byte()] or "?" end))
end

print("On the clipboard before: " .. shown(clip.CLIPBOARD_READ()))

-- "¿Qué día más bonito, señor Núñez!" in code page 850.
local sentence = "\168Qu\130 d\161a m\160s bonito, se\164or N\163\164ez!"
local result = clip.CLIPBOARD_WRITE(sentence)
print("CLIPBOARD_WRITE returned " .. result)

local back = clip.CLIPBOARD_READ()
print("Read back: " .. shown(back) .. (back == sentence and "  (the same bytes)" or "  (different bytes!)"))

-- What any other program on the desktop now pastes.
if os.getenv("DISPLAY") and os.getenv("ORVEK_CLIPBOARD") ~= "memory" then
  local xclip = io.popen("xclip -selection clipboard -o 2>/dev/null")
  local pasted = xclip and xclip:read("a")
  if xclip and xclip:close() then
    print("Other programs paste: " .. pasted)
  else
    print("Other programs paste: (xclip is not installed)")
  end
end
