-- Modules still loaded when the script fails are unloaded all the same: the
-- hooked module's finalise hook logs to stderr through HOOKED_MODULE_LOG.
orvek.load("minimal_module")
orvek.load("hooked_module")
error("failing with modules loaded")
