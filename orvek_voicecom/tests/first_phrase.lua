-- One phrase as the first audio after loading is heard as `arg[1]`, with
-- at most `arg[2]` word errors (0 by default), and nothing else is heard: a
-- keyphrase inside other speech, or a command said into a quiet microphone.
local t = dofile(arg[0]:match("^(.*/)") .. "common.lua")
t.equal(t.voice.INIT_VOICE, 1, "INIT_VOICE")
assert(t.wait_for_phrase(60), "no phrase was heard")
local heard = t.get_text()
print("heard: " .. heard)
assert(t.word_errors(arg[1], heard) <= tonumber(arg[2] or 0), "the phrase heard is not \"" .. arg[1] .. "\"")
assert(not t.wait_for_phrase(2), "a second phrase was heard")
print("first phrase ok")
