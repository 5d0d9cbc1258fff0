-- Through the sound server, with no ORVEK_SPEECH_INPUT: a recording played
-- into the "microphone" sink after loading reaches the module through SDL2's
-- capture device and is heard word for word. arg[1]: the WAV; arg[2]: its
-- first phrase ("good morning" by default).
SOUND_TEST = true
local t = dofile(arg[0]:match("^(.*/)") .. "common.lua")
t.equal(t.voice.INIT_VOICE, 1, "INIT_VOICE")
assert(os.execute("paplay --device=microphone " .. arg[1]), "paplay failed")
assert(t.wait_for_phrase(30), "the phrase raised no flag")
t.equal(t.get_text(), arg[2] or "good morning", "phrase heard through the microphone")
print("microphone ok")
