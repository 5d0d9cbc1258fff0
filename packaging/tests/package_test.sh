#!/usr/bin/env bash
# package_test.sh SOURCE_DIR RELEASE_TREE: scripts/package makes the .deb,
# which holds the installed layout under /usr, passes lintian without error,
# and whose runner, unpacked into a temporary root, runs the modules.
source "$(dirname "$0")/install_helpers.sh"
source_dir=$1 package_build=$2
libdir=usr/lib/x86_64-linux-gnu

deb=$(BUILD_DIR="$package_build" "$source_dir/scripts/package" | tail -n 1)
[[ "$(basename "$deb")" =~ ^orvek-extensions_[0-9.]+_amd64\.deb$ ]] || fail "scripts/package printed $deb"

dpkg -x "$deb" "$work/root"
expect_layout "$package_build" "$work/root/usr" lib/x86_64-linux-gnu
expect_files "$work/root" usr/share/doc/orvek-extensions/copyright usr/share/doc/orvek-extensions/changelog.gz
expect_relative_run_paths "$work/root"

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
