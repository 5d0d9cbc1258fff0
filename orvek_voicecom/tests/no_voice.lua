-- The context has no voice: setup stops after "Perfil de voz recolectado",
-- INIT_VOICE stays 0, nothing is spoken, and the parameter is still given up.
local t = dofile(arg[0]:match("^(.*/)") .. "common.lua")
os.remove(arg[1])
t.equal(t.voice.INIT_VOICE, 0, "INIT_VOICE")
t.equal(t.speak("hello"), 1, "VOICE_SPEAK_TEXT")
orvek.sleep(1000)
t.equal(t.wav_data(arg[1]), nil, "speech written")
t.equal(t.get_text(), "", "fetch")
print("no voice ok")
