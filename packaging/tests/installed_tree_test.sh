#!/usr/bin/env bash
# installed_tree_test.sh BUILD_DIR: the installed layout, relative run paths,
# and a moved tree whose runner loads its own modules and examples.
source "$(dirname "$0")/install_helpers.sh"
build_dir=$1
libdir=$(release_tree_libdir "$build_dir")

install_moved "$build_dir"

expect_layout "$build_dir" "$prefix" "$libdir"
expect_relative_run_paths "$prefix"
readelf -d "$prefix/bin/orvek" | grep -q "\$ORIGIN/../$libdir" || fail "bin/orvek has no \$ORIGIN run path"

output=$(ORVEK_CLIPBOARD=memory run_orvek "$prefix/bin/orvek" "$tests_dir/scripts/uses_modules.lua" \
  "$prefix/share/orvek/examples/messi5.jpg")
expect_loaded_from "$prefix/$libdir/orvek/modules" "$output" orvekcv libmod_cliptext

# ORVEK_MODULE_PATH comes first; a module it lacks is still found in the tree.
mkdir "$work/override"
cp "$prefix/$libdir/orvek/modules/libmod_cliptext.so" "$work/override/"
output=$(ORVEK_MODULE_PATH=$work/override ORVEK_CLIPBOARD=memory run_orvek "$prefix/bin/orvek" \
  "$tests_dir/scripts/uses_modules.lua" "$prefix/share/orvek/examples/messi5.jpg")
grep -q "^loaded $work/override/libmod_cliptext.so$" <<<"$output" || fail "ORVEK_MODULE_PATH not searched first: $output"
grep -q "^loaded $prefix/$libdir/orvek/modules/orvekcv.so$" <<<"$output" || fail "orvekcv not found in the tree: $output"

# Outside a build tree only the installed module folder is searched.
output=$(run_orvek "$prefix/bin/orvek" "$tests_dir/scripts/load_failure.lua")
grep -q "no_such_module.so not found in $prefix/bin/[./]*$libdir/orvek/modules$" <<<"$output" \
  || fail "unexpected folders searched: $output"

# An installed example finds the photo installed beside it.
mkdir "$work/pictures"
output=$(run_orvek "$prefix/bin/orvek" "$prefix/share/orvek/examples/vision.lua" "$work/pictures")
grep -q "^loaded $prefix/share/orvek/examples/messi5.jpg" <<<"$output" || fail "vision.lua: $output"
expect_files "$work/pictures" gray.png threshold.png opened.png
echo "installed tree OK"
