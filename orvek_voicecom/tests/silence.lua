-- Nobody speaks: the first fetch gives an empty string and leaves the flag down.
-- arg[1]: the INIT_VOICE expected (1 with speech ready, 0 on a failure path);
-- arg[2]: how long to listen for a phrase, in seconds (1 unless given).
local t = dofile(arg[0]:match("^(.*/)") .. "common.lua")
t.equal(t.voice.INIT_VOICE, tonumber(arg[1]), "INIT_VOICE")
t.equal(t.get_text(), "", "fetch before any phrase")
t.equal(t.voice.VOICE_TEXT_FOUND, 0, "flag after it")
assert(not t.wait_for_phrase(tonumber(arg[2] or 1)), "silence raised the flag")
print("silence ok")
