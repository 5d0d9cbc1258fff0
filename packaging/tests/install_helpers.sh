# Sourced by the install tests. Every test works in a temporary folder that is
# removed at exit, and runs the runner from there, outside the source tree.
set -euo pipefail
tests_dir=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
work=$(cd "$(mktemp -d)" && pwd -P)
trap 'rm -rf "$work"' EXIT
cd "$work"
unset ORVEK_MODULE_PATH

fail() {
  echo "FAIL: $*" >&2
  exit 1
}

# release_tree_libdir TREE: the library folder of the release tree TREE's
# installed layout; fails the test when TREE is not a built tree.
release_tree_libdir() {
  [[ -f "$1/CMakeCache.txt" ]] || fail "no release tree in $1: scripts/setup makes it"
  sed -n 's/^CMAKE_INSTALL_LIBDIR:[A-Z]*=//p' "$1/CMakeCache.txt"
}

# install_moved BUILD_DIR: installs the build tree into a prefix and moves that
# prefix elsewhere; sets $prefix to the moved tree.
install_moved() {
  cmake --install "$1" --prefix "$work/installed" >/dev/null
  mv "$work/installed" "$work/moved"
  prefix=$work/moved
}

# expect_files ROOT FILE...: each FILE exists under ROOT.
expect_files() {
  local root=$1
  shift
  local file
  for file in "$@"; do
    [[ -e "$root/$file" ]] || fail "$file is missing under $root"
  done
}

# expect_loaded_from ROOT OUTPUT NAME...: the runner's output names, for every
# module NAME, a file it loaded, and every file it loaded is under ROOT.
expect_loaded_from() {
  local root=$1 output=$2
  shift 2
  local name
  for name in "$@"; do
    grep -q "^loaded .*/$name\.so$" <<<"$output" || fail "$name was not loaded: $output"
  done
  if grep "^loaded " <<<"$output" | grep -v "^loaded $root/"; then
    fail "modules loaded from outside $root"
  fi
}

# run_orvek RUNNER SCRIPT ARGS...: runs a script, failing the test on a non-zero status.
run_orvek() {
  local output status=0
  output=$("$@" 2>&1) || status=$?
  [[ $status -eq 0 ]] || fail "$* exited with $status: $output"
  printf '%s\n' "$output"
}

# expect_layout BUILD_DIR ROOT LIBDIR: the installed tree under ROOT holds the
# fixed layout, and every module, library and program the build tree made.
expect_layout() {
  local build_dir=$1 root=$2 libdir=$3 built
  expect_files "$root" bin/orvek \
    "$libdir"/liborvrtm.so "$libdir"/liborvgfx.so "$libdir"/liborvblit.so \
    "$libdir"/orvek/orvek-clipboard-keeper \
    include/orvek/module_descriptor.h include/orvek/runtime_services.h include/orvek/global_access.h \
    "$libdir"/cmake/Orvek/OrvekConfig.cmake "$libdir"/pkgconfig/orvek-module.pc \
    share/orvek/examples/demo.lua share/orvek/examples/messi5.jpg share/orvek/examples/Megamind.avi \
    share/orvek/models/face_detection_front_128.onnx \
    share/man/man1/orvek.1.gz
  for built in "$build_dir"/modules/*.so; do
    expect_files "$root" "$libdir/orvek/modules/$(basename "$built")"
  done
  for built in "$build_dir"/lib/*.so; do
    [[ -n "$(find "$root" -name "$(basename "$built")")" ]] || fail "$(basename "$built") is not installed"
  done
  if [[ -e "$build_dir/bin/valuepad" ]]; then
    expect_files "$root" bin/valuepad share/man/man1/valuepad.1.gz
  fi
}

# expect_relative_run_paths ROOT: every run path of every binary under ROOT is
# relative to the binary ($ORIGIN), and every binary finds all its libraries.
expect_relative_run_paths() {
  local file entry missing
  while IFS= read -r -d '' file; do
    file --brief "$file" | grep -q '^ELF' || continue
    for entry in $(readelf -d "$file" | sed -n 's/.*R[UN]*PATH.*\[\(.*\)\]$/\1/p' | tr ':' ' '); do
      [[ "$entry" == '$ORIGIN'* ]] || fail "$file has a run path outside its tree: $entry"
    done
    missing=$(ldd "$file" | grep 'not found' || true)
    [[ -z "$missing" ]] || fail "$file does not find its libraries: $missing"
  done < <(find "$1" -type f -print0)
}
