-- Speech into ORVEK_SPEECH_OUTPUT (arg[1], removed first): two texts in a row
-- both spoken, in order; "%" and accented letters spoken as text; nothing
-- while INIT_VOICE is 0; a text over 259 bytes cut to its first 259. What is
-- spoken is compared with espeak-ng's own rendering of each text.
local t = dofile(arg[0]:match("^(.*/)") .. "common.lua")
local output = arg[1]
os.remove(output)
t.equal(t.voice.INIT_VOICE, 1, "INIT_VOICE")

local first = t.espeak_data("Good morning")
local second = t.espeak_data("100% sure, señor, día")
t.equal(t.speak("Good morning"), 1, "first VOICE_SPEAK_TEXT")
t.equal(t.speak("100% sure, se\241or, d\237a"), 1, "second VOICE_SPEAK_TEXT")  -- Windows-1252 ñ, í

-- The synthesiser carries a little state from one text to the next, so only
-- a text spoken first matches espeak-ng's rendering sample for sample; later
-- ones must match its length within 1 %, which a "%" taken as a format or a
-- letter lost in conversion would break.
local function close(a, b) return math.abs(#a - #b) <= #b // 100 end
local function both_in_order(data)
  local at = data:find(first, 1, true)
  return at ~= nil and t.trim(data:sub(1, at - 1)) == "" and close(t.trim(data:sub(at + #first)), second)
end
local spoken = t.wait_for_wav(output, both_in_order)
assert(spoken and both_in_order(spoken), "the two texts were not both spoken, in order, as text")

t.voice.INIT_VOICE = 0
t.equal(t.speak("not now"), 1, "VOICE_SPEAK_TEXT while INIT_VOICE is 0")
t.voice.INIT_VOICE = 1
local long = string.rep("ab ", 86) .. "c elephant"  -- cut after its 259th byte, the "c"
t.equal(t.speak(long), 1, "VOICE_SPEAK_TEXT of a long text")
local cut = t.espeak_data(long:sub(1, 259))
local after = t.wait_for_wav(output, function(data) return #data > #spoken end)
orvek.sleep(1000)  -- time enough for "not now" to show, had it been spoken
after = t.wav_data(output)
assert(close(t.trim(after:sub(#spoken + 1)), cut), "the long text was not spoken cut to 259 bytes, alone")
print("speech output ok")
