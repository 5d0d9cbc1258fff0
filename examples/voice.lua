-- Speaks a greeting, then prints every phrase it hears for a number of
-- seconds (the first argument, 10 by default).
--   build/bin/orvek examples/voice.lua 30
local seconds = tonumber(arg[1]) or 10
local voice = orvek.load("orvek_voicecom")
if voice.INIT_VOICE ~= 1 then
  print("Speech is not ready: no recogniser, microphone or voice (see the lines above).")
  return
end

voice.VOICE_SPEAK_TEXT("Hello. Say something, and I will write it down.")
print(string.format("Listening for %d seconds...", seconds))
for _ = 1, seconds * 20 do
  if voice.VOICE_TEXT_FOUND == 1 then
    print("heard: " .. voice.VOICE_GET_TEXT())
  end
  orvek.sleep(50)
end
