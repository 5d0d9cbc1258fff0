-- Gray copy, threshold and opening of a sample picture, saved as PNG files,
-- and the colour picture copied into a graph of the runtime.
--   build/bin/orvek examples/vision.lua OUTPUT_FOLDER
local folder = arg[1]
if folder == nil then
  io.stderr:write("usage: orvek examples/vision.lua OUTPUT_FOLDER\n")
  os.exit(1)
end

local cv = orvek.load("orvekcv")
local sample = dofile((arg[0]:match("^(.*)/") or ".") .. "/sample_data.lua")
local picture = sample("messi5.jpg")

local color = cv.CVIMAGELOAD(picture)
if color == 0 then error("cannot load " .. picture) end
local width, height = cv.CVIMAGEGETWIDTH(color), cv.CVIMAGEGETHEIGHT(color)
print(("loaded %s: %d x %d, %d channels"):format(picture, width, height, cv.CVIMAGEGETCHANNELS(color)))

local gray = cv.CVIMAGEGRAYNEW(width, height)
local thresholded = cv.CVIMAGEGRAYNEW(width, height)
local opened = cv.CVIMAGEGRAYNEW(width, height)
cv.CVIMAGERGBTOGRAY(color, gray)
cv.CVIMAGETHRESHOLDUPPER(gray, 100, thresholded)
cv.CVIMAGEOPEN(thresholded, 2, opened)

local outputs = { gray = gray, threshold = thresholded, opened = opened }
for _, name in ipairs({ "gray", "threshold", "opened" }) do
  local file = folder .. "/" .. name .. ".png"
  cv.CVIMAGESAVE(outputs[name], file)
  print("saved " .. file)
end

-- Graph 1 of file 0 receives the colour picture; it takes the picture's size.
orvek.graph_new(0, 1, width, height)
cv.CVIMAGETOGRAPH(color, 1)
local graph_width, graph_height = orvek.graph_size(0, 1)
local centre = orvek.graph_get(0, 1, width // 2, height // 2)
print(("graph (0, 1): %d x %d, centre pixel %08X, image centre %06X"):format(
  graph_width, graph_height, centre, cv.CVIMAGEGETPIXEL(color, width // 2, height // 2)))

for _, image in ipairs({ color, gray, thresholded, opened }) do cv.CVIMAGEDESTROY(image) end
