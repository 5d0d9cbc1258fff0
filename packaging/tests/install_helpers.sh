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
