#!/usr/bin/env bash
# display_ends_test.sh RUNNER SCRIPT lost|destroyed: runs the script on an X
# server of its own and, once the script's window is shown, stops the server
# or destroys the window from another client. The runner must go on to the
# script's end and exit 0.
set -uo pipefail
runner=$1 script=$2 how=$3
work=$(mktemp -d)
xvfb_pid=
cleanup() {
  [[ -n "$xvfb_pid" ]] && kill "$xvfb_pid" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT

mkfifo "$work/display"
Xvfb -displayfd 3 -noreset -nolisten tcp -screen 0 640x480x24 3>"$work/display" 2>/dev/null &
xvfb_pid=$!
read -r -t 30 display <"$work/display" || { echo "Xvfb gave no display"; exit 1; }
export DISPLAY=":$display" ORVEK_CLIPBOARD=x11

"$runner" "$script" "$how" "$work/ready" &
runner_pid=$!
for _ in $(seq 1 300); do
  [[ -e "$work/ready" ]] && break
  kill -0 "$runner_pid" 2>/dev/null || break
  sleep 0.1
done
[[ -e "$work/ready" ]] || { echo "the script never showed its window"; wait "$runner_pid"; exit 1; }

case $how in
  lost)
    kill "$xvfb_pid"
    wait "$xvfb_pid" 2>/dev/null
    xvfb_pid= ;;
  destroyed)
    xdotool search --name '^display ends$' windowclose || { echo "no window to destroy"; exit 1; } ;;
esac

wait "$runner_pid"
status=$?
[[ $status -eq 0 ]] || { echo "the runner exited with $status"; exit 1; }
