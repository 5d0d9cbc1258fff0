-- The steps of following a face on the script's own thread, shared by the
-- face examples: one pass of the module's own camera loop, and a box drawn
-- around the face with the module's pixel setter.
--   local face_steps = dofile((arg[0]:match("^(.*)/") or ".") .. "/face_steps.lua")
local steps = {}

-- Takes a frame and follows the face while the match holds, or detects it
-- again after a lost one, as the camera thread does. True when the frame has
-- a face; PREVIOUS then holds a copy of the frame, the next template's source.
function steps.pass(cv, camera, tracker, frame, previous, face)
  cv.CVCAMERAGETFRAME(camera, frame)
  if cv.CVTRACKERISTRACKING(tracker) == 1 then
    cv.CVTRACKERTRACKPATTERN(tracker, frame, previous, face)
  else
    cv.CVTRACKERFINDPATTERN(tracker, frame, face)
  end
  if cv.CVRECTISVALID(face) == 1 then
    cv.CVIMAGECOPY(frame, previous)
    return true
  end
  cv.CVTRACKERRESTART(tracker)
  return false
end

-- The rectangle's outline, THICKNESS pixels wide inwards, in COLOR (0xRRGGBB);
-- the pixel setter leaves out what falls outside the image.
function steps.box(cv, image, rect, color, thickness)
  local x, y = cv.CVRECTGETX(rect), cv.CVRECTGETY(rect)
  local w, h = cv.CVRECTGETWIDTH(rect), cv.CVRECTGETHEIGHT(rect)
  for line = 0, thickness - 1 do
    for i = x, x + w - 1 do
      cv.CVIMAGESETPIXEL(image, i, y + line, color)
      cv.CVIMAGESETPIXEL(image, i, y + h - 1 - line, color)
    end
    for j = y, y + h - 1 do
      cv.CVIMAGESETPIXEL(image, x + line, j, color)
      cv.CVIMAGESETPIXEL(image, x + w - 1 - line, j, color)
    end
  end
end

return steps
