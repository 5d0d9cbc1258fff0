-- orvek uses_modules.lua PHOTO: calls orvekcv and libmod_cliptext, then prints
-- the file each module was loaded from.
local cv = orvek.load("orvekcv")
local clip = orvek.load("libmod_cliptext")

local image = cv.CVIMAGELOAD(arg[1])
assert(image ~= 0, "CVIMAGELOAD failed on " .. arg[1])
assert(cv.CVIMAGEGETWIDTH(image) > 0 and cv.CVIMAGEGETCHANNELS(image) == 3, "unexpected picture")
cv.CVIMAGEDESTROY(image)

local text = "\168Qu\130 tal, se\164or?"
assert(clip.CLIPBOARD_WRITE(text) == 1, "CLIPBOARD_WRITE failed")
assert(clip.CLIPBOARD_READ() == text, "CLIPBOARD_READ gave other bytes")
assert(orvek.strings() == 0, "strings left alive: " .. orvek.strings())

for line in io.lines("/proc/self/maps") do
  local file = line:match("(/%S*/[^/]*orvekcv%.so)$") or line:match("(/%S*/libmod_cliptext%.so)$")
  if file then print("loaded " .. file) end
end
