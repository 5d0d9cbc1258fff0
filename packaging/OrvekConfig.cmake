# find_package(Orvek): the targets a module builds against (Orvek::module_interface
# for the headers, Orvek::orvrtm for strings, Orvek::orvgfx and Orvek::orvblit for
# graphs), orvek_add_module, and ORVEK_MODULE_INSTALL_DIR, the folder the runner
# of this installed tree loads modules from.
include(${CMAKE_CURRENT_LIST_DIR}/OrvekTargets.cmake)
include(${CMAKE_CURRENT_LIST_DIR}/OrvekModule.cmake)
# This file is in <libdir>/cmake/Orvek.
get_filename_component(ORVEK_MODULE_INSTALL_DIR ${CMAKE_CURRENT_LIST_DIR}/../../orvek/modules ABSOLUTE)
