-- Writes a text to the clipboard and ends at once, leaving the text to
-- whoever keeps it after us.  arg[1]: "sentence", "4MB", "50MB", or the text
-- itself.
local clip = orvek.load("libmod_cliptext")
local texts = {
  -- "¿Qué tal, España? ¡Olá, Él Ñandú!" in code page 850
  sentence = "\168Qu\130 tal, Espa\164a? \173Ol\160, \144l \165and\163!",
  -- "ñandú ¿qué? abc\n", 16 bytes, 262144 times: 4 MB
  ["4MB"] = string.rep("\164and\163 \168qu\130? abc\n", 262144),
  ["50MB"] = string.rep("\164and\163 \168qu\130? abc\n", 50 * 65536),
}
local text = texts[arg[1]] or arg[1]
assert(clip.CLIPBOARD_WRITE(text) == 1, "CLIPBOARD_WRITE failed")
