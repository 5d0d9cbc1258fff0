-- A recording of several sentences, each followed by a pause, as the first
-- audio after loading: the whole is heard within a word error rate, and so
-- is its first sentence, which is decoded before the normalisation has
-- settled on the speaker's audio.
-- arg[1]: the transcript (PocketSphinx's format); arg[2]: the highest word
-- error rate (%) over the whole; arg[3], if given: the same for the first
-- sentence.
local t = dofile(arg[0]:match("^(.*/)") .. "common.lua")
t.equal(t.voice.INIT_VOICE, 1, "INIT_VOICE")
local said = t.transcript(arg[1])
-- A sentence takes a few seconds to decode with sanitizers on a shared machine.
local heard = table.concat(t.phrases_until_quiet(10), " ")
print("heard: " .. heard)

local errors, count = t.word_errors(table.concat(said, " "), heard)
local first_errors, first_count = t.errors_of_beginning(said[1], heard)
local rate, first_rate = 100 * errors / count, 100 * first_errors / first_count
print(string.format("word error %.1f %% (%d/%d), first sentence %.1f %% (%d/%d)",
                    rate, errors, count, first_rate, first_errors, first_count))
assert(rate <= tonumber(arg[2]), "word error rate above " .. arg[2] .. " %")
assert(not arg[3] or first_rate <= tonumber(arg[3]), "first sentence's word error rate above " .. tostring(arg[3]) .. " %")
print("transcript ok")
