-- Follows the largest face in front of camera 0: the camera thread publishes
-- its centre in CAMERA_X and CAMERA_Y, printed ten times a second for five
-- seconds. Then a few frames are taken on the script's own thread, the face
-- followed by a tracker and boxed in green, and saved as JPEG files.
--   build/bin/orvek examples/face_follow.lua [OUTPUT_FOLDER [DETECTOR_FILE]]
-- DETECTOR_FILE is a Haar cascade (OpenCV's frontal-face cascade by default)
-- or the face-detection model, models/face_detection_front_128.onnx.
-- ORVEK_CAMERA_0 may name a video file that stands in for the webcam.
local folder = arg[1]
local detector = arg[2] or "/usr/share/opencv4/haarcascades/haarcascade_frontalface_alt.xml"
local cv = orvek.load("orvekcv")

print(("waiting for a face in front of camera 0 (detector %s)..."):format(detector))
if cv.CVINITCAMERATHREAD(0, 320, 240, detector) ~= 1 then
  error("no camera 0, or no face detector in " .. detector .. " (opencv-data has the cascade, scripts/setup fetches the model)")
end
local width, height = cv.CAMERA_WIDTH, cv.CAMERA_HEIGHT
print(("camera 0 gives %d x %d pictures; face centre, mirrored like a mirror:"):format(width, height))
for tenth = 1, 50 do
  print(("%4.1f s  CAMERA_X %4d  CAMERA_Y %4d"):format(tenth / 10, cv.CAMERA_X, cv.CAMERA_Y))
  orvek.sleep(100)
end
cv.CVUNLOADCAMERATHREAD()

if folder == nil then return end

-- The same steps as the camera thread, on a camera and tracker of our own.
local camera = cv.CVCAMERANEW(0)
local tracker = cv.CVTRACKERNEW(detector)
if camera <= 0 or tracker <= 0 then error("camera 0 or the detector could not be opened again") end
cv.CVCAMERASETSIZE(camera, 320, 240)
width, height = cv.CVCAMERAGETWIDTH(camera), cv.CVCAMERAGETHEIGHT(camera)
local frame = cv.CVIMAGECOLORNEW(width, height)
local previous = cv.CVIMAGECOLORNEW(width, height)
local face = cv.CVRECTNEW(-1, -1, -1, -1)

local face_steps = dofile((arg[0]:match("^(.*)/") or ".") .. "/face_steps.lua")
local green = 0x00FF00

local saved = 0
for pass = 1, 80 do
  if face_steps.pass(cv, camera, tracker, frame, previous, face) then
    if pass % 20 == 0 then
      face_steps.box(cv, frame, face, green, 3)
      saved = saved + 1
      local file = ("%s/face_%d.jpg"):format(folder, saved)
      cv.CVIMAGESAVE(frame, file)
      print(("saved %s: face at (%d, %d), %d x %d"):format(file, cv.CVRECTGETX(face), cv.CVRECTGETY(face),
        cv.CVRECTGETWIDTH(face), cv.CVRECTGETHEIGHT(face)))
    end
  end
end
cv.CVIMAGEDESTROY(frame)
cv.CVIMAGEDESTROY(previous)
cv.CVCAMERADESTROY(camera)
