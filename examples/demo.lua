-- A short tour of the Orvek extensions: every module that is built is loaded
-- and shown at work; a module that is not built yet is named and skipped.

local function try_load(name)
  local ok, module = pcall(orvek.load, name)
  if ok then
    print(("[%s] loaded"):format(name))
    return module
  end
  print(("[%s] not available: %s"):format(name, module))
  return nil
end

-- Graphs of the runtime: what the vision module paints into.
orvek.graph_new(0, 1, 2, 2)
orvek.graph_put(0, 1, 1, 1, 0xFF336699)
print(("[runtime] graph (0, 1) is %d x %d, pixel (1, 1) = %08X"):format(
  orvek.graph_size(0, 1), select(2, orvek.graph_size(0, 1)), orvek.graph_get(0, 1, 1, 1)))

local clip = try_load("libmod_cliptext")
if clip then
  -- Scripts speak code page 850: "¿Qué tal, señor?" in DOS bytes.
  local text = "\168Qu\130 tal, se\164or?"
  print("[libmod_cliptext] write:", clip.CLIPBOARD_WRITE(text))
  local back = clip.CLIPBOARD_READ()
  print("[libmod_cliptext] read back the same bytes:", back == text)
end

local cv = try_load("orvekcv")
if cv then
  local sample = dofile((arg[0]:match("^(.*)/") or ".") .. "/sample_data.lua")
  local image = cv.CVIMAGELOAD(sample("messi5.jpg"))
  if image ~= 0 then
    print(("[orvekcv] messi5.jpg: %d x %d, %d channels"):format(
      cv.CVIMAGEGETWIDTH(image), cv.CVIMAGEGETHEIGHT(image), cv.CVIMAGEGETCHANNELS(image)))
    -- The script makes the graph; the module paints it and gives it the image's size.
    orvek.graph_new(0, 2, cv.CVIMAGEGETWIDTH(image), cv.CVIMAGEGETHEIGHT(image))
    cv.CVIMAGETOGRAPH(image, 2)
    print(("[orvekcv] copied into graph (0, 2): %d x %d"):format(orvek.graph_size(0, 2), select(2, orvek.graph_size(0, 2))))
    cv.CVIMAGEDESTROY(image)
  else
    print("[orvekcv] messi5.jpg not found (install opencv-doc)")
  end
  print(("[orvekcv] camera globals: CAMERA_X=%d CAMERA_Y=%d CAMERA_WIDTH=%d CAMERA_HEIGHT=%d"):format(
    cv.CAMERA_X, cv.CAMERA_Y, cv.CAMERA_WIDTH, cv.CAMERA_HEIGHT))
end

print(("[runtime] strings alive at the end: %d"):format(orvek.strings()))
