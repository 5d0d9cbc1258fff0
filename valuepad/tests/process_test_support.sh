# Helpers of the tests that run valuepad as a user would, with real X input
# from xdotool on the display of scripts/with-xvfb. The sourcing script sets
# valuepad (the program) and counts with passed and failed.
# scripts/test runs the widget tests offscreen; this one needs the X server.
export QT_QPA_PLATFORM=xcb
# The file valuepad writes its result to, in the folder it runs in.
result_name=qebodlgs-valuepad-output.do
work=$(mktemp -d)
trap 'chmod -R u+w "$work"; rm -rf "$work"' EXIT
passed=0
failed=0

# Window-relative centres of the keys at 96 pixels per inch: the keypad lies
# at (1, 29) inside the window's bevel.
ok_key=(66 46)
cancel_key=(104 46)

fail() { echo "FAIL: $case_name: $*"; failed=$((failed + 1)); }

# The visible window of valuepad whose title matches $1, waited for while
# valuepad runs, 30 s at most.
wait_for_window() {
  local found
  for _ in $(seq 1 300); do
    found=$(xdotool search --onlyvisible --pid "$pid" --name "$1" 2>/dev/null | head -1)
    [[ -n "$found" ]] && { echo "$found"; return; }
    kill -0 "$pid" 2>/dev/null || return
    sleep 0.1
  done
}

# Starts valuepad in the folder $1 (removed first when remove_folder is set)
# under the command prefix that follows, and waits for its calculator window.
start() {
  local folder=$1
  shift
  (cd "$folder" && { [[ -z ${remove_folder:-} ]] || rmdir "$folder"; } && exec env "$@" "$valuepad") &
  pid=$!
  window=$(wait_for_window '^Calculator$')
  if [[ -z "$window" ]]; then
    echo "no calculator window: $case_name"
    kill "$pid" 2>/dev/null
    return 1
  fi
  xdotool windowfocus --sync "$window"
}

click() { xdotool mousemove --window "$window" "$1" "$2" click 1; }

# Waits for valuepad to end and checks its status and result file.
finish() {
  local want_status=$1 want_bytes=$2 folder=$3
  local status
  if ! timeout 30 tail --pid="$pid" -f /dev/null; then kill "$pid"; fi
  wait "$pid"
  status=$?
  [[ $status == "$want_status" ]] || { fail "exit status $status, expected $want_status"; return; }
  [[ -z "$want_bytes" ]] && { passed=$((passed + 1)); return; }
  local got
  got=$(od -An -c "$folder/$result_name" | tr -s ' ')
  [[ "$got" == "$want_bytes" ]] || { fail "result file holds '$got', expected '$want_bytes'"; return; }
  passed=$((passed + 1))
}
