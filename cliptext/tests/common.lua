-- Shared by the clipboard module's scripts: the module, the error text, the
-- string accounting and xclip as the other program on the desktop.
local M = {}

M.clip = orvek.load("libmod_cliptext")
M.ERROR = "Error, clipboard data type isn't a string or it's empty."

-- Every call must leave no string behind: the parameter given up once, the
-- result taken by the runner.  A double discard makes the runner exit 2.
function M.write(text)
  local result = M.clip.CLIPBOARD_WRITE(text)
  assert(orvek.strings() == 0, "CLIPBOARD_WRITE left a string alive")
  return result
end

function M.read()
  local text = M.clip.CLIPBOARD_READ()
  assert(orvek.strings() == 0, "CLIPBOARD_READ left a string alive")
  return text
end

local function bytes(s)
  if s == nil then return "nil" end
  if #s > 80 then return #s .. " bytes" end
  return (s:gsub("[^%w%p ]", function(c) return string.format("\\%d", c:byte()) end))
end

function M.equal(actual, expected, what)
  if actual ~= expected then
    error(what .. ": got \"" .. bytes(actual) .. "\", expected \"" .. bytes(expected) .. "\"", 2)
  end
end

function M.skip_without_display()
  if not os.getenv("DISPLAY") then
    print("skipped: no DISPLAY")
    os.exit(77)
  end
end

local function xclip(args)
  return "xclip -selection clipboard " .. args .. " 2>/dev/null"
end

-- What another program pastes; nil when the clipboard has no such target.
function M.xclip_out(target)
  local p = io.popen(xclip("-o" .. (target and (" -t " .. target) or "")), "r")
  local text = p:read("a")
  local ok = p:close()
  if not ok then return nil end
  return text
end

-- Another program copies `data`.  xclip's first process may exit before its
-- background process owns the clipboard, so wait until the clipboard shows it.
function M.xclip_in(data, target)
  local file = os.tmpname()
  local f = assert(io.open(file, "wb"))
  f:write(data)
  f:close()
  assert(os.execute(xclip((target and ("-t " .. target .. " ") or "") .. "-i " .. file .. " >/dev/null")))
  os.remove(file)
  for _ = 1, 500 do
    if target then
      local targets = M.xclip_out("TARGETS") or ""
      if targets:find(target, 1, true) and not targets:find("UTF8_STRING", 1, true) then return end
    elseif M.xclip_out() == data then
      return
    end
    orvek.sleep(10)
  end
  error("xclip never took the clipboard")
end

-- The sixteen letters: character, DOS byte (code page 850), ANSI byte
-- (Windows-1252, also the character's code point).
M.LETTERS = {
  {"Ç", 128, 199}, {"é", 130, 233}, {"ç", 135, 231}, {"É", 144, 201},
  {"á", 160, 225}, {"í", 161, 237}, {"ó", 162, 243}, {"ú", 163, 250},
  {"ñ", 164, 241}, {"Ñ", 165, 209}, {"¿", 168, 191}, {"¡", 173, 161},
  {"Á", 181, 193}, {"Í", 214, 205}, {"Ó", 224, 211}, {"Ú", 233, 218},
}

return M
