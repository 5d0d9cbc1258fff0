-- The whole phrase set through ORVEK_SPEECH_INPUT: each phrase is fetched as
-- its flag rises, and the word accuracy of the set is at least 80 %.
-- arg[1]: the phrase list the fixture was made from.
local t = dofile(arg[0]:match("^(.*/)") .. "common.lua")
assert(t.voice.INIT_VOICE == 1, "speech setup failed")

local said = {}
for line in io.lines(arg[1]) do
  if line ~= "" then said[#said + 1] = line end
end

local heard = {}
while t.wait_for_phrase(5) do heard[#heard + 1] = t.get_text() end

local errors = t.word_errors(table.concat(said, " "), table.concat(heard, " "))
local total = select(2, t.word_errors(table.concat(said, " "), ""))
local accuracy = 100 * (total - errors) / total
for i, phrase in ipairs(heard) do print(i, phrase) end
print(string.format("phrases said %d, heard %d; word accuracy %.1f %%", #said, #heard, accuracy))
assert(accuracy >= 80, "word accuracy below 80 %")
