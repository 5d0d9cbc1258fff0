#!/usr/bin/env bash
# installed_tree_test.sh BUILD_DIR LIBDIR: the installed layout, relative run
# paths, and a moved tree whose runner loads its own modules and examples.
source "$(dirname "$0")/install_helpers.sh"
build_dir=$1 libdir=$2

install_moved "$build_dir"

expect_files "$prefix" bin/orvek \
  "$libdir"/liborvrtm.so "$libdir"/liborvgfx.so "$libdir"/liborvblit.so \
  "$libdir"/orvek/orvek-clipboard-keeper \
  include/orvek/module_descriptor.h include/orvek/runtime_services.h include/orvek/global_access.h \
  "$libdir"/cmake/Orvek/OrvekConfig.cmake "$libdir"/pkgconfig/orvek-module.pc \
  share/orvek/examples/demo.lua share/orvek/examples/messi5.jpg share/orvek/examples/Megamind.avi share/man/man1/orvek.1.gz
# Whatever the build tree holds of modules and programs is installed too.
for module in "$build_dir"/modules/*.so; do
  expect_files "$prefix" "$libdir/orvek/modules/$(basename "$module")"
done
for library in "$build_dir"/lib/*.so; do
  [[ -n "$(find "$prefix" -name "$(basename "$library")")" ]] || fail "$(basename "$library") is not installed"
done
if [[ -e "$build_dir/bin/valuepad" ]]; then
  expect_files "$prefix" bin/valuepad share/man/man1/valuepad.1.gz
fi

# No installed binary names the build tree or the first prefix; each finds its
# libraries relative to itself.
while IFS= read -r -d '' file; do
  file --brief "$file" | grep -q '^ELF' || continue
  paths=$(readelf -d "$file" | grep -E 'RUNPATH|RPATH' || true)
  if grep -Eq "$build_dir|$work/installed" <<<"$paths"; then
    fail "$file keeps a run path into the build: $paths"
  fi
  if [[ -n "$paths" ]] && ! grep -q 'ORIGIN' <<<"$paths"; then
    fail "$file has an absolute run path: $paths"
  fi
  missing=$(ldd "$file" | grep 'not found' || true)
  [[ -z "$missing" ]] || fail "$file does not find its libraries: $missing"
done < <(find "$prefix" -type f -print0)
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
