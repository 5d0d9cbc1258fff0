-- The sound server goes away while the module runs: the recognition thread
-- waits quietly, unloading ends within a second, and once the server is back
-- a new load hears again. arg[1]: scripts/sound-server, arg[2]: the "good
-- morning" WAV. Run under a server of its own (scripts/with-sound), which it
-- stops and starts again.
local t = dofile(arg[0]:match("^(.*/)") .. "common.lua")
local server, fixture, folder = arg[1], arg[2], os.getenv("ORVEK_SOUND_FOLDER")
t.equal(t.voice.INIT_VOICE, 1, "INIT_VOICE")

local function cpu_ticks()  -- this process's user and system time, in clock ticks
  local stat = io.open("/proc/self/stat"):read("a"):gsub("^.*%) ", "")
  local fields = {}
  for field in stat:gmatch("%S+") do fields[#fields + 1] = field end
  return tonumber(fields[12]) + tonumber(fields[13])
end
local function now_ms()
  return tonumber(io.popen("date +%s%3N"):read("l"))
end

assert(os.execute(server .. " stop " .. folder))
orvek.sleep(500)
local before = cpu_ticks()
orvek.sleep(3000)
local used = cpu_ticks() - before
print(string.format("CPU while the server is gone: %d ticks in 3 s", used))
assert(used < 90, "the process is busy while the server is gone")

local start = now_ms()
orvek.unload(t.voice)
local took = now_ms() - start
print(string.format("unloading took %d ms", took))
assert(took < 1000, "unloading took a second or more")

assert(os.execute(server .. " start " .. folder))
local voice = orvek.load("orvek_voicecom")
t.equal(voice.INIT_VOICE, 1, "INIT_VOICE after the server came back")
assert(os.execute("paplay --device=microphone " .. fixture), "paplay failed")
for _ = 1, 6000 do
  if voice.VOICE_TEXT_FOUND == 1 then break end
  orvek.sleep(5)
end
t.equal(voice.VOICE_GET_TEXT(), "good morning", "phrase heard after the server came back")
print("server gone ok")
