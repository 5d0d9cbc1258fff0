# orvek_add_module(TARGET OUTPUT_NAME SOURCES...): a plug-in module, the shared
# library OUTPUT_NAME.so in ORVEK_MODULE_OUTPUT_DIRECTORY (by default the
# modules folder of the top build folder), installed into
# ORVEK_MODULE_INSTALL_DESTINATION (by default <libdir>/orvek/modules; an
# installed kit sets its own).
# Used by this project's own build and, installed, by module authors.
include_guard(GLOBAL)
include(GNUInstallDirs)

if(NOT DEFINED ORVEK_MODULE_OUTPUT_DIRECTORY)
  set(ORVEK_MODULE_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/modules)
endif()
if(NOT DEFINED ORVEK_MODULE_INSTALL_DESTINATION)
  set(ORVEK_MODULE_INSTALL_DESTINATION ${CMAKE_INSTALL_LIBDIR}/orvek/modules)
endif()

function(orvek_add_module target output_name)
  add_library(${target} MODULE ${ARGN})
  set_target_properties(${target} PROPERTIES
    PREFIX ""
    OUTPUT_NAME ${output_name}
    LIBRARY_OUTPUT_DIRECTORY ${ORVEK_MODULE_OUTPUT_DIRECTORY}
    # Installed modules sit two folders below the runtime's libraries.
    INSTALL_RPATH "$ORIGIN/../..")
  target_link_libraries(${target} PRIVATE Orvek::module_interface)
  target_link_options(${target} PRIVATE -Wl,--no-undefined)
  install(TARGETS ${target} LIBRARY DESTINATION ${ORVEK_MODULE_INSTALL_DESTINATION})
endfunction()
