#!/usr/bin/env bash
# expect_exit.sh STATUS PATTERN COMMAND...: passes when COMMAND exits with
# STATUS and, unless PATTERN is empty, its stderr matches PATTERN (grep -E).
status=$1 pattern=$2
shift 2
stderr_file=$(mktemp)
trap 'rm -f "$stderr_file"' EXIT
# Appending, so that lines a module writes to /dev/stderr through its own
# descriptor are not overwritten by the runner's.
"$@" 2>>"$stderr_file"
actual=$?
cat "$stderr_file" >&2
if [[ $actual -ne $status ]]; then
  echo "expect_exit: exit status $actual, expected $status" >&2
  exit 1
fi
if [[ -n "$pattern" ]] && ! tr '\n' ' ' <"$stderr_file" | grep -Eq -- "$pattern"; then
  echo "expect_exit: stderr does not match: $pattern" >&2
  exit 1
fi
exit 0
