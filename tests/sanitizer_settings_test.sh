#!/usr/bin/env bash
# sanitizer_settings_test.sh SUPPRESSIONS EXECUTABLE...: every executable of
# the sanitizer build hands the sanitizer runtimes its own settings, and its
# leak suppressions are those of the list SUPPRESSIONS.
set -euo pipefail
suppressions=$1
shift
wanted=$(grep -v -e '^#' -e '^$' "$suppressions" | sort -u)
status=0
for executable in "$@"; do
  symbols=$(nm -D --defined-only "$executable")
  for setting in __asan_default_options __ubsan_default_options __lsan_default_options \
    __lsan_default_suppressions; do
    grep -q " T $setting$" <<<"$symbols" || { echo "FAIL: $executable does not define $setting"; status=1; }
  done
  found=$(grep -aoF -f <(printf '%s\n' "$wanted") "$executable" | sort -u || true)
  missing=$(comm -23 <(printf '%s\n' "$wanted") <(printf '%s\n' "$found"))
  [[ -z "$missing" ]] || { echo "FAIL: $executable lacks the suppressions: $missing"; status=1; }
done
[[ $status == 0 ]] && echo "$# executables carry the sanitizer settings"
exit $status
