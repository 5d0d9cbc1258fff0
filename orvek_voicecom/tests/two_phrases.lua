-- "good morning", a second's silence, "thank you very much".
-- arg[1] "each": every phrase raises VOICE_TEXT_FOUND and is fetched in turn.
-- arg[1] "last": both are heard before the first fetch, which gives the second.
local t = dofile(arg[0]:match("^(.*/)") .. "common.lua")
assert(t.voice.INIT_VOICE == 1, "speech setup failed")

if arg[1] == "each" then
  assert(t.wait_for_phrase(30), "the first phrase raised no flag")
  t.equal(t.get_text(), "good morning", "first phrase")
  t.equal(t.voice.VOICE_TEXT_FOUND, 0, "flag after the fetch")
  assert(t.wait_for_phrase(30), "the second phrase raised no flag")
  t.equal(t.get_text(), "thank you very much", "second phrase")
else
  assert(t.wait_for_phrase(30), "no phrase raised the flag")
  -- The whole file is decoded within seconds; then only silence follows.
  orvek.sleep(8000)
  t.equal(t.voice.VOICE_TEXT_FOUND, 1, "flag before the fetch")
  t.equal(t.get_text(), "thank you very much", "the phrase kept")
  t.equal(t.voice.VOICE_TEXT_FOUND, 0, "flag after the fetch")
end
print("two phrases ok")
