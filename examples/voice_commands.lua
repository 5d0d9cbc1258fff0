-- Voice commands for a game: the recogniser hears only the commands of a
-- grammar, so a short command is heard as it is meant. Run it as
--   ORVEK_SPEECH_GRAMMAR=examples/commands.gram build/bin/orvek examples/voice_commands.lua 30
-- and say "go left", "jump", "open the main menu", ... ("quit" ends it).
local seconds = tonumber(arg[1]) or 30
local voice = orvek.load("orvek_voicecom")
if voice.INIT_VOICE ~= 1 then
  print("Speech is not ready (see the lines above; is ORVEK_SPEECH_GRAMMAR a readable grammar?).")
  return
end

local x, y = 0, 0
local steps = {["go up"] = {0, -1}, ["go down"] = {0, 1}, ["go left"] = {-1, 0}, ["go right"] = {1, 0},
               ["go forward"] = {0, -1}, ["go back"] = {0, 1}}

print(string.format("Listening for commands for %d seconds...", seconds))
for _ = 1, seconds * 20 do
  if voice.VOICE_TEXT_FOUND == 1 then
    local command = voice.VOICE_GET_TEXT()
    local step = steps[command]
    if step then
      x, y = x + step[1], y + step[2]
      print(string.format("%s: the player is at %d, %d", command, x, y))
    elseif command == "quit" then
      voice.VOICE_SPEAK_TEXT("Goodbye")
      print("quit")
      break
    else
      print(command)
    end
  end
  orvek.sleep(50)
end
