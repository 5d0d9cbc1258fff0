# The Debian package orvek-extensions_<version>_amd64.deb, made by scripts/package
# from a release tree configured with the prefix /usr.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME orvek-extensions)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_CONTACT "Orvek Extensions Developers <orvek-extensions@example.org>")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION interpreters)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# CPack indents every line after the synopsis and turns empty lines into " .".
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "plug-in modules for the Orvek script runtime
Modules for scripts of the Orvek runtime, and a calculator program:

 - orvekcv: images, filters, camera capture and face tracking on OpenCV;
 - orvek_voicecom: dictation and speech output;
 - libmod_cliptext: clipboard text with the Spanish letters translated
   between code pages 850 and 1252;
 - valuepad: a calculator dialog that writes the accepted value to a file.

The package holds a stand-in of the runtime (the orvek runner, which runs
Lua 5.4 scripts against the modules, and its string and graph libraries),
example scripts, and a kit for module authors: the module contract's
headers, a CMake package and a pkg-config file.")
# Dependencies from the binaries (dpkg-shlibdeps); the examples' face
# cascades come from opencv-data, the voice module's recogniser model from
# pocketsphinx-en-us and its voices from espeak-ng-data.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "opencv-data, pocketsphinx-en-us, espeak-ng-data")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION ON)
# The libraries' names carry no version (modules load "liborvrtm.so" by that
# name), so CPack writes no shlibs entry for them. It still adds ldconfig
# calls to postinst and postrm; the trigger is what dpkg expects today.
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA ${CMAKE_CURRENT_SOURCE_DIR}/triggers)
include(CPack)
