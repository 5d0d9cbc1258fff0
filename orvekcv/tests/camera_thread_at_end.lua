-- Leaves the camera thread running when the script ends, normally or by
-- os.exit (arg[1] == "exit"): the module's unload must stop it first.
local cv = orvek.load("orvekcv")
assert(cv.CVINITCAMERATHREAD(0, 320, 240, "/usr/share/opencv4/haarcascades/haarcascade_frontalface_alt.xml") == 1)
orvek.sleep(300)
print(("following at %d, %d"):format(cv.CAMERA_X, cv.CAMERA_Y))
if arg[1] == "exit" then os.exit(0) end
