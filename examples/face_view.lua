-- What the script sees: frames of camera 0, the face followed in them with
-- the tracker, its rectangle drawn into each frame, each frame copied into a
-- graph and shown in a window. Runs until the window is closed, or until
-- SECONDS have passed; prints the frame rate at the end.
--   build/bin/orvek examples/face_view.lua [SECONDS [DETECTOR_FILE]]
-- DETECTOR_FILE is a Haar cascade (OpenCV's frontal-face cascade by default)
-- or the face-detection model, models/face_detection_front_128.onnx.
-- Without a display the face is followed all the same, for SECONDS.
local seconds = tonumber(arg[1] or "")
if arg[1] ~= nil and seconds == nil then
  io.stderr:write("usage: orvek examples/face_view.lua [SECONDS [DETECTOR_FILE]]\n")
  os.exit(1)
end

local cv = orvek.load("orvekcv")
local face_steps = dofile((arg[0]:match("^(.*)/") or ".") .. "/face_steps.lua")
local detector = arg[2] or "/usr/share/opencv4/haarcascades/haarcascade_frontalface_alt.xml"
local graph = 1
local green = 0x00FF00

-- Wall-clock seconds, finer than os.time's.
local function now()
  local uptime = assert(io.open("/proc/uptime"))
  local value = uptime:read("n")
  uptime:close()
  return value
end

local camera = cv.CVCAMERANEW(0)
if camera <= 0 then
  error(("no camera 0 (CVCAMERANEW gave %d); ORVEK_CAMERA_0 can name a video file"):format(camera))
end
cv.CVCAMERASETSIZE(camera, 320, 240)
local width, height = cv.CVCAMERAGETWIDTH(camera), cv.CVCAMERAGETHEIGHT(camera)
local tracker = cv.CVTRACKERNEW(detector)
if tracker <= 0 then error(("cannot read the face detector %s (CVTRACKERNEW gave %d)"):format(detector, tracker)) end

local frame = cv.CVIMAGECOLORNEW(width, height)
local previous = cv.CVIMAGECOLORNEW(width, height)
local face = cv.CVRECTNEW(-1, -1, -1, -1)
orvek.graph_new(0, graph, width, height)

print(("camera 0: %d x %d"):format(width, height))
local start = now()
local frames, faces = 0, 0
local window = true
while seconds == nil or now() - start < seconds do
  if face_steps.pass(cv, camera, tracker, frame, previous, face) then
    face_steps.box(cv, frame, face, green, 2)  -- after the pass took its copy for the next template
    faces = faces + 1
  end
  cv.CVIMAGETOGRAPH(frame, graph)
  frames = frames + 1

  if window then
    local shown, why = orvek.show(0, graph, "face_view.lua")
    if shown == false then break end  -- the user closed the window
    if shown == nil then
      print(why)
      if seconds == nil then break end
      window = false
    end
  end
end
local elapsed = now() - start

print(("%d frames in %.2f s: %.1f frames per second, a face in %d"):format(
  frames, elapsed, frames / math.max(elapsed, 0.01), faces))
cv.CVIMAGEDESTROY(frame)
cv.CVIMAGEDESTROY(previous)
cv.CVCAMERADESTROY(camera)
