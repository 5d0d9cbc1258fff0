#!/usr/bin/env bash
# package_test.sh SOURCE_DIR PACKAGE_BUILD_DIR: scripts/package makes the .deb,
# which holds the installed layout under /usr, passes lintian without error,
# and whose runner, unpacked into a temporary root, runs the modules.
source "$(dirname "$0")/install_helpers.sh"
source_dir=$1 package_build=$2
libdir=usr/lib/x86_64-linux-gnu

deb=$(BUILD_DIR="$package_build" "$source_dir/scripts/package" | tail -n 1)
[[ "$(basename "$deb")" =~ ^orvek-extensions_[0-9.]+_amd64\.deb$ ]] || fail "scripts/package printed $deb"

dpkg -x "$deb" "$work/root"
expect_files "$work/root" usr/bin/orvek \
  $libdir/liborvrtm.so $libdir/liborvgfx.so $libdir/liborvblit.so \
  $libdir/orvek/modules/orvekcv.so $libdir/orvek/modules/libmod_cliptext.so $libdir/orvek/orvek-clipboard-keeper \
  usr/include/orvek/module_descriptor.h usr/include/orvek/runtime_services.h usr/include/orvek/global_access.h \
  $libdir/cmake/Orvek/OrvekConfig.cmake $libdir/pkgconfig/orvek-module.pc \
  usr/share/orvek/examples/demo.lua usr/share/orvek/examples/messi5.jpg \
  usr/share/man/man1/orvek.1.gz usr/share/doc/orvek-extensions/copyright usr/share/doc/orvek-extensions/changelog.gz
for module in "$package_build"/modules/*.so; do
  expect_files "$work/root" "$libdir/orvek/modules/$(basename "$module")"
done
if [[ -e "$package_build/bin/valuepad" ]]; then
  expect_files "$work/root" usr/bin/valuepad usr/share/man/man1/valuepad.1.gz
fi

depends=$(dpkg-deb -f "$deb" Depends)
for library in liblua5.4 libopencv-core libx11; do
  grep -q "$library" <<<"$depends" || fail "Depends lacks $library: $depends"
done

lintian_output=$(lintian --fail-on error "$deb" 2>&1) || fail "lintian: $lintian_output"
printf '%s\n' "$lintian_output"

output=$(ORVEK_CLIPBOARD=memory run_orvek "$work/root/usr/bin/orvek" "$tests_dir/scripts/uses_modules.lua" \
  "$work/root/usr/share/orvek/examples/messi5.jpg")
expect_loaded_from "$work/root/$libdir/orvek/modules" "$output" orvekcv libmod_cliptext
echo "package OK: $deb"
