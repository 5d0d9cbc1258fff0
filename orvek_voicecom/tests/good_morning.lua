-- A freshly loaded module hears "good morning" word for word, and hands it
-- out twice in a row, the flag down after the first.
local t = dofile(arg[0]:match("^(.*/)") .. "common.lua")
t.equal(t.voice.INIT_VOICE, 1, "INIT_VOICE after loading")
assert(t.wait_for_phrase(30), "the phrase raised no flag")
t.equal(t.get_text(), "good morning", "first fetch")
t.equal(t.voice.VOICE_TEXT_FOUND, 0, "flag after the first fetch")
t.equal(t.get_text(), "good morning", "second fetch")
t.equal(t.voice.VOICE_TEXT_FOUND, 0, "flag after the second fetch")
print("good morning ok")
