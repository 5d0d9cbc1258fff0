-- File names given to CVIMAGELOAD and CVIMAGESAVE are given up on every path:
-- the runner exits with status 2 if a string parameter is kept or discarded twice.
local folder = assert(arg[1], "usage: image_file_strings.lua FOLDER")
local cv = orvek.load("orvekcv")

local function expect_no_strings(step)
  local alive = orvek.strings()
  if alive ~= 0 then error(step .. ": " .. alive .. " strings still alive") end
end

local image = cv.CVIMAGELOAD("/usr/share/doc/opencv-doc/examples/data/messi5.jpg")
assert(image > 0, "the sample picture loads")
expect_no_strings("load")

assert(cv.CVIMAGELOAD(folder .. "/missing.png") == 0, "a missing file gives no image")
expect_no_strings("failed load")

local saved = folder .. "/saved.png"
cv.CVIMAGESAVE(image, saved)
expect_no_strings("save")
local again = cv.CVIMAGELOAD(saved)
assert(again > 0, "the saved file loads")
assert(cv.CVIMAGEGETWIDTH(again) == cv.CVIMAGEGETWIDTH(image), "the saved file has the width")

cv.CVIMAGESAVE(image, folder .. "/no-such-folder/x.png")
cv.CVIMAGESAVE(image, folder .. "/unknown.format")
cv.CVIMAGESAVE(0, folder .. "/no-image.png")
expect_no_strings("failed saves")
print("image file strings: ok")
