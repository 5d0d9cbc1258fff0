#!/usr/bin/env bash
# module_kit_test.sh BUILD_DIR: a module built against the moved kit with
# find_package(Orvek) and orvek_add_module, another with a plain compiler call
# and pkg-config; the moved runner loads and calls both.
source "$(dirname "$0")/install_helpers.sh"
build_dir=$1

install_moved "$build_dir"

# The CMake package: built out of tree, installed into the kit's module folder.
cmake -S "$tests_dir/module_kit" -B "$work/kit-build" -DCMAKE_PREFIX_PATH="$prefix" \
  -DCMAKE_INSTALL_PREFIX="$prefix" >/dev/null || fail "find_package(Orvek) project did not configure"
cmake --build "$work/kit-build" >/dev/null || fail "orvek_add_module project did not build"
[[ -e "$work/kit-build/modules/kit_cmake_module.so" ]] || fail "orvek_add_module did not make modules/kit_cmake_module.so"
cmake --install "$work/kit-build" >/dev/null

# pkg-config: one compiler call, the module written straight into moduledir.
export PKG_CONFIG_PATH=$(dirname "$(find "$prefix" -name orvek-module.pc)")
moduledir=$(pkg-config --variable=moduledir orvek-module)
[[ "$(cd "$moduledir" && pwd -P)" == "$(cd "$prefix" && pwd -P)"/*/orvek/modules ]] \
  || fail "moduledir $moduledir is not the kit's module folder"
# shellcheck disable=SC2046
c++ -std=c++20 -shared -fPIC -Wl,--no-undefined -DMODULE=kit_pc_module "$tests_dir/module_kit/greeting_module.cpp" \
  $(pkg-config --cflags --libs orvek-module) -o "$moduledir/kit_pc_module.so" \
  || fail "pkg-config orvek-module does not build a module"

output=$(run_orvek "$prefix/bin/orvek" "$tests_dir/scripts/uses_kit_modules.lua")
expect_loaded_from "$(cd "$moduledir" && pwd -P)" "$output" kit_cmake_module kit_pc_module
echo "module kit OK"
