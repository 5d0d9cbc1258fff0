-- The module loaded, used and unloaded several times in one run: each load
-- sets speech up afresh, and each unload ends cleanly.
for i = 1, 4 do
  local voice = orvek.load("orvek_voicecom")
  assert(voice.INIT_VOICE == 1, "speech setup failed on load " .. i)
  assert(voice.VOICE_SPEAK_TEXT("load " .. i) == 1)
  assert(voice.VOICE_GET_TEXT() == "", "a phrase out of silence")
  orvek.unload(voice)
end
print("reload ok")
