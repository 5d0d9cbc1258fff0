-- Each broken module fails to load with one message naming it and the problem.
local cases = {
  {"does_not_exist", "cannot load module 'does_not_exist': does_not_exist.so not found"},
  {"no_table", "cannot load module 'no_table': it exports no no_table_functions_exports"},
  {"bad_globals", "cannot load module 'bad_globals': globals declaration line 2: expected \"; \\n\""},
  {"globals_without_fixup", "cannot load module 'globals_without_fixup': it exports globals_without_fixup_globals_def without globals_without_fixup_globals_fixup"},
  {"unknown_dependency", "cannot load module 'unknown_dependency': it needs module 'libnothere', which the runner does not provide"},
  {"../minimal_module", "a module name is a plain file name"},
  {"minimal_module\0junk", "a module name must not contain a NUL byte"},
}
for _, case in ipairs(cases) do
  local ok, err = pcall(orvek.load, case[1])
  assert(not ok, case[1] .. " loaded")
  assert(err:find(case[2], 1, true), "message for " .. case[1] .. " was: " .. err)
end
print("load failures ok")
