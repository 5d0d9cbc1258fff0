#!/usr/bin/env bash
# expect_lines.sh LINES_FILE COMMAND...: runs the command, which must succeed;
# each line of LINES_FILE must then appear as a whole line of its standard
# output, in the file's order; a line that starts with "!" must not appear.
set -uo pipefail
lines_file=$1
shift
output=$(mktemp)
trap 'rm -f "$output"' EXIT
"$@" >"$output"
status=$?
cat "$output"
if ((status != 0)); then
    echo "expect_lines: the command failed with status $status" >&2
    exit 1
fi
at=0
while IFS= read -r expected; do
    if [[ "$expected" == "!"* ]]; then
        if grep -qxF -- "${expected:1}" "$output"; then
            echo "expect_lines: unexpected line \"${expected:1}\"" >&2
            exit 1
        fi
        continue
    fi
    found=$(tail -n +"$((at + 1))" "$output" | grep -nxF -m1 -- "$expected" | cut -d: -f1)
    if [[ -z "$found" ]]; then
        echo "expect_lines: \"$expected\" missing, or not after the lines before it" >&2
        exit 1
    fi
    at=$((at + found))
done <"$lines_file"
