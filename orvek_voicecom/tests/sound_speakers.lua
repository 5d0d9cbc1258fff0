-- Through the sound server, with no ORVEK_SPEECH_OUTPUT: VOICE_SPEAK_TEXT
-- plays to the default output. Recorded from the speakers' monitor, the
-- speech is not silent and lasts as long as espeak-ng's rendering of the same
-- text (within 20 %). arg[1]: a file for the recording.
SOUND_TEST = true
local t = dofile(arg[0]:match("^(.*/)") .. "common.lua")
local recording = arg[1]
os.remove(recording)
t.equal(t.voice.INIT_VOICE, 1, "INIT_VOICE")

local text = "Good morning. The weather is nice today."
local rendered = t.espeak_data(text)  -- trimmed, 22050 Hz mono like the recording below
local pid_file = os.tmpname()
assert(os.execute("parecord --device=speakers.monitor --rate=22050 --channels=1 --format=s16le " ..
                  "--file-format=wav " .. recording .. " & echo $! > " .. pid_file))
orvek.sleep(500)  -- parecord connected
t.equal(t.speak(text), 1, "VOICE_SPEAK_TEXT")
orvek.sleep(math.floor(#rendered / 2 / 22050 * 1000) + 3000)
local pid = io.open(pid_file):read("l")
os.execute("kill -INT " .. pid .. "; while kill -0 " .. pid .. " 2>/dev/null; do sleep 0.05; done")
os.remove(pid_file)

local heard = t.trim(t.wav_data(recording) or "")
assert(#heard > 0, "the speakers' monitor recorded silence")
local ratio = #heard / #rendered
print(string.format("speech recorded %.2f s, espeak-ng renders %.2f s", #heard / 44100, #rendered / 44100))
assert(ratio > 0.8 and ratio < 1.2, "the recorded speech does not last as long as the text")
print("speakers ok")
