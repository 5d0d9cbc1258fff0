-- A model whose dictionary spells a word with an accent (UTF-8, as
-- PocketSphinx dictionaries are): the phrase reaches the script in the ANSI
-- code page, the "ñ" as its one Windows-1252 byte.
local t = dofile(arg[0]:match("^(.*/)") .. "common.lua")
t.equal(t.voice.INIT_VOICE, 1, "INIT_VOICE")
assert(t.wait_for_phrase(30), "the phrase raised no flag")
t.equal(t.get_text(), "good day se\241or", "the phrase")
print("accented phrase ok")
