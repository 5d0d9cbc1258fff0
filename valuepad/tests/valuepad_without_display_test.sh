#!/usr/bin/env bash
# valuepad_without_display_test.sh VALUEPAD: with no display to open,
# valuepad prints one line saying so, exits 217 and writes no result file.
set -uo pipefail
valuepad=$(realpath "$1")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0

check() {
  local name=$1
  shift
  rm -f "$work/err" "$work/qebodlgs-valuepad-output.do"
  (cd "$work" && exec env -u WAYLAND_DISPLAY "$@" timeout 60 "$valuepad" 2>"$work/err")
  local status=$?
  local lines
  lines=$(wc -l <"$work/err")
  if [[ $status -ne 217 ]]; then
    echo "FAIL: $name: exit status $status, expected 217"; failed=1
  elif [[ $lines -ne 1 ]] || ! grep -q '^valuepad: no display could be opened' "$work/err"; then
    echo "FAIL: $name: expected one line saying no display could be opened, got:"; cat "$work/err"; failed=1
  elif [[ -e "$work/qebodlgs-valuepad-output.do" ]]; then
    echo "FAIL: $name: a result file was written"; failed=1
  fi
}

check "DISPLAY unset, Qt's default platform" -u DISPLAY -u QT_QPA_PLATFORM
check "DISPLAY unset, xcb asked for" -u DISPLAY QT_QPA_PLATFORM=xcb
check "DISPLAY naming no server" DISPLAY=:54321 QT_QPA_PLATFORM=xcb
exit $failed
