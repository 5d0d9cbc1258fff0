-- Shared by the voice module's scripts: the module, waiting for phrases,
-- word accuracy and the WAV files that speech goes into.
local M = {}

-- The sound tests need the private server of scripts/with-sound; without
-- one they are skipped (ctest's skip code) before the module is loaded.
if SOUND_TEST and not os.getenv("PULSE_SERVER") then
  print("skipped: no PULSE_SERVER (run under scripts/with-sound)")
  os.exit(77)
end

M.voice = orvek.load("orvek_voicecom")

-- True once VOICE_TEXT_FOUND is up, false after `seconds`.
function M.wait_for_phrase(seconds)
  for _ = 1, seconds * 200 do
    if M.voice.VOICE_TEXT_FOUND == 1 then return true end
    orvek.sleep(5)
  end
  return false
end

-- Every call leaves no string behind.
function M.get_text()
  local text = M.voice.VOICE_GET_TEXT()
  assert(orvek.strings() == 0, "VOICE_GET_TEXT left a string alive")
  return text
end

function M.speak(text)
  local result = M.voice.VOICE_SPEAK_TEXT(text)
  assert(orvek.strings() == 0, "VOICE_SPEAK_TEXT kept its parameter")
  return result
end

function M.equal(actual, expected, what)
  if actual ~= expected then
    error(what .. ": got " .. string.format("%q", tostring(actual)) .. ", expected " ..
          string.format("%q", tostring(expected)), 2)
  end
end

local function words(text)
  local list = {}
  for word in text:lower():gmatch("%S+") do list[#list + 1] = word end
  return list
end

-- Word errors (substitutions, insertions, deletions) of each beginning of
-- `heard` against all of `said`: errors[j] for the first j words heard.
local function errors_by_beginning(said, heard)
  local a, b = words(said), words(heard)
  local previous = {}
  for j = 0, #b do previous[j] = j end
  for i = 1, #a do
    local row = {[0] = i}
    for j = 1, #b do
      local cost = a[i] == b[j] and 0 or 1
      row[j] = math.min(previous[j] + 1, row[j - 1] + 1, previous[j - 1] + cost)
    end
    previous = row
  end
  return previous, #a, #b
end

-- Word errors of `heard` against `said`, and the number of words said.
function M.word_errors(said, heard)
  local errors, count, heard_count = errors_by_beginning(said, heard)
  return errors[heard_count], count
end

-- The least word errors of any beginning of `heard` against `said`: how
-- well the first sentence of a recording was heard, wherever its phrase ended.
function M.errors_of_beginning(said, heard)
  local errors, count, heard_count = errors_by_beginning(said, heard)
  local best = errors[0]
  for j = 1, heard_count do best = math.min(best, errors[j]) end
  return best, count
end

-- The sentences of a PocketSphinx transcript ("<s> words </s> (id)" a line).
function M.transcript(path)
  local sentences = {}
  for line in io.lines(path) do
    local text = line:gsub("%b()", ""):gsub("</?s>", ""):gsub("^%s+", ""):gsub("%s+$", "")
    if text ~= "" then sentences[#sentences + 1] = text end
  end
  return sentences
end

-- The phrases heard until none has come for `idle` seconds, the first
-- awaited for up to a minute (the recogniser may still be loading).
function M.phrases_until_quiet(idle)
  local heard = {}
  local wait = 60
  while M.wait_for_phrase(wait) do
    heard[#heard + 1] = M.get_text()
    wait = idle
  end
  return heard
end

-- The samples of a WAV file as a byte string, nil when there is no file.
function M.wav_data(path)
  local f = io.open(path, "rb")
  if not f then return nil end
  local all = f:read("a")
  f:close()
  local at = all:find("data", 13, true)
  if not at then return nil end
  return all:sub(at + 8)
end

-- Speech is written in the background: waits until `found(data)` is true
-- for the file's samples, or 60 s have passed; gives the samples.
function M.wait_for_wav(path, found)
  local data
  for _ = 1, 1200 do
    data = M.wav_data(path)
    if data ~= nil and found(data) then return data end
    orvek.sleep(50)
  end
  return data
end

-- The samples without the near-silence at either end, whose length depends
-- on the synthesiser's buffering rather than on the text.
function M.trim(data)
  local first, last
  for i = 1, #data - 1, 2 do
    if math.abs(string.unpack("<i2", data, i)) > 50 then first = first or i; last = i end
  end
  if not first then return "" end
  return data:sub(first, last + 1)
end

-- espeak-ng's own rendering of a UTF-8 text, trimmed, for comparison.
function M.espeak_data(utf8_text, voice)
  local file = os.tmpname()
  local quoted = "'" .. utf8_text:gsub("'", "'\\''") .. "'"
  assert(os.execute("espeak-ng -v " .. (voice or "en") .. " -w " .. file .. " " .. quoted))
  local data = M.wav_data(file)
  os.remove(file)
  return M.trim(data)
end

return M
