# In a sanitizer build every executable carries the sanitizers' settings that
# the project runs with: the leak suppressions of tests/lsan.supp and the
# options below. A program run by hand then behaves as it does under
# scripts/test, and no caller has to export ASAN_OPTIONS, UBSAN_OPTIONS or
# LSAN_OPTIONS. The environment still overrides an option when it names it.
#
# An executable whose libraries need other ASan options names them in its
# target property ORVEK_ASAN_OPTIONS; they are appended, so they win.
include_guard(GLOBAL)

set(ORVEK_ASAN_OPTIONS "detect_leaks=1:abort_on_error=0:strict_string_checks=1")
set(ORVEK_UBSAN_OPTIONS "print_stacktrace=1:halt_on_error=1")
set(ORVEK_LSAN_OPTIONS "print_suppressions=0")
set(ORVEK_LSAN_SUPPRESSIONS ${PROJECT_SOURCE_DIR}/tests/lsan.supp)

define_property(TARGET PROPERTY ORVEK_ASAN_OPTIONS
  BRIEF_DOCS "ASan options appended to the project's defaults for this executable"
  FULL_DOCS "Colon-separated, starting with a colon, for example :strict_string_checks=0")

# The executables defined in DIR and the folders below it.
function(orvek_collect_executables dir out)
  set(found)
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    if(type STREQUAL "EXECUTABLE")
      list(APPEND found ${target})
    endif()
  endforeach()
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(subdir IN LISTS subdirs)
    orvek_collect_executables(${subdir} below)
    list(APPEND found ${below})
  endforeach()
  set(${out} ${found} PARENT_SCOPE)
endfunction()

# Called once, at the end of the top-level CMakeLists.txt, when every
# executable is known; sets ORVEK_SANITIZED_EXECUTABLES to them.
function(orvek_give_executables_sanitizer_defaults)
  set(generated ${CMAKE_BINARY_DIR}/sanitizer_defaults/lsan_suppressions.inc)
  add_custom_command(
    OUTPUT ${generated}
    COMMAND ${CMAKE_COMMAND} -DINPUT=${ORVEK_LSAN_SUPPRESSIONS} -DOUTPUT=${generated}
            -P ${PROJECT_SOURCE_DIR}/cmake/embed_text.cmake
    DEPENDS ${ORVEK_LSAN_SUPPRESSIONS} ${PROJECT_SOURCE_DIR}/cmake/embed_text.cmake
    COMMENT "Embedding the leak suppressions of tests/lsan.supp"
    VERBATIM)

  orvek_collect_executables(${PROJECT_SOURCE_DIR} executables)
  foreach(executable IN LISTS executables)
    get_target_property(extra ${executable} ORVEK_ASAN_OPTIONS)
    if(NOT extra)
      set(extra "")
    endif()
    # One object library for each set of options.
    string(MD5 key "${extra}")
    string(SUBSTRING ${key} 0 8 key)
    set(defaults orvek_sanitizer_defaults_${key})
    if(NOT TARGET ${defaults})
      add_library(${defaults} OBJECT ${PROJECT_SOURCE_DIR}/tests/sanitizer_defaults.c ${generated})
      target_include_directories(${defaults} PRIVATE ${CMAKE_BINARY_DIR}/sanitizer_defaults)
      target_compile_definitions(${defaults} PRIVATE
        ORVEK_ASAN_OPTIONS="${ORVEK_ASAN_OPTIONS}${extra}"
        ORVEK_UBSAN_OPTIONS="${ORVEK_UBSAN_OPTIONS}"
        ORVEK_LSAN_OPTIONS="${ORVEK_LSAN_OPTIONS}")
    endif()
    # target_sources, not target_link_libraries: it mixes with either
    # signature that the executable's own folder may use.
    target_sources(${executable} PRIVATE $<TARGET_OBJECTS:${defaults}>)
    add_dependencies(${executable} ${defaults})
  endforeach()
  set(ORVEK_SANITIZED_EXECUTABLES ${executables} PARENT_SCOPE)
endfunction()
