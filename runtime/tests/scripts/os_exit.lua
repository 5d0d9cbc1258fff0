-- os.exit ends the script the ordinary way: every module is finalised and
-- unloaded, newest first, and the string accounting is checked before the
-- process exits. The hooked module's finalise hook logs to stderr and stops
-- a thread, which would abort the process if it were left running.
local how = ...
orvek.load("minimal_module")
orvek.load("hooked_module")
if how == "KEEP" then
  orvek.load("minimal_module").KEEP("kept by the module")
  os.exit(0)
elseif how == "TRUE" then
  os.exit(true)
elseif how == "FALSE" then
  os.exit(false)
else
  os.exit(tonumber(how))
end
error("os.exit returned")
