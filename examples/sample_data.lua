-- Where the examples find OpenCV's sample files: beside the scripts in an
-- installed tree (share/orvek/examples), else where opencv-doc puts them.
--   local sample = dofile((arg[0]:match("^(.*)/") or ".") .. "/sample_data.lua")
--   local picture = sample("messi5.jpg")
local here = arg[0]:match("^(.*)/") or "."

return function(name)
  local beside = here .. "/" .. name
  local file = io.open(beside, "rb")
  if file then
    file:close()
    return beside
  end
  return "/usr/share/doc/opencv-doc/examples/data/" .. name
end
