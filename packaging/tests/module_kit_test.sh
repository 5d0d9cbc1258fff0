#!/usr/bin/env bash
# module_kit_test.sh BUILD_DIR: modules built against the moved kit with
# find_package(Orvek) and orvek_add_module, and with a plain compiler call and
# pkg-config, each way with both include forms (<orvek/module_descriptor.h>
# and "module_descriptor.h"); the moved runner loads and calls them all.
source "$(dirname "$0")/install_helpers.sh"
build_dir=$1

install_moved "$build_dir"

# The CMake package: built out of tree, installed into the kit's module folder.
cmake -S "$tests_dir/module_kit" -B "$work/kit-build" -DCMAKE_PREFIX_PATH="$prefix" \
  -DCMAKE_INSTALL_PREFIX="$prefix" >/dev/null || fail "find_package(Orvek) project did not configure"
output=$(cmake --build "$work/kit-build" 2>&1) || fail "orvek_add_module project did not build: $output"
for form in quoted prefixed; do
  [[ -e "$work/kit-build/modules/kit_cmake_$form.so" ]] || fail "orvek_add_module did not make modules/kit_cmake_$form.so"
done
cmake --install "$work/kit-build" >/dev/null

# pkg-config: one compiler call, the module written straight into moduledir.
export PKG_CONFIG_PATH=$(dirname "$(find "$prefix" -name orvek-module.pc)")
moduledir=$(pkg-config --variable=moduledir orvek-module)
[[ "$(cd "$moduledir" && pwd -P)" == "$(cd "$prefix" && pwd -P)"/*/orvek/modules ]] \
  || fail "moduledir $moduledir is not the kit's module folder"
for form in quoted prefixed; do
  defines=(-DMODULE=kit_pc_$form)
  [[ $form == quoted ]] || defines+=(-DKIT_PREFIXED_INCLUDES)
  # shellcheck disable=SC2046
  output=$(c++ -std=c++20 -shared -fPIC -Wl,--no-undefined "${defines[@]}" "$tests_dir/module_kit/greeting_module.cpp" \
    $(pkg-config --cflags --libs orvek-module) -o "$moduledir/kit_pc_$form.so" 2>&1) \
    || fail "pkg-config orvek-module does not build a module with $form includes: $output"
done

output=$(run_orvek "$prefix/bin/orvek" "$tests_dir/scripts/uses_kit_modules.lua")
expect_loaded_from "$(cd "$moduledir" && pwd -P)" "$output" kit_cmake_quoted kit_cmake_prefixed kit_pc_quoted kit_pc_prefixed
echo "module kit OK"
