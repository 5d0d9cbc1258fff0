#!/usr/bin/env bash
# Runs build/bin/valuepad as a user would: real X input events from xdotool
# on its own display, then checks the result file and the exit status.
# Usage: valuepad_process_test.sh VALUEPAD SEND_CLOSE_COMMAND LOCALE_DIR
set -uo pipefail

valuepad=$(realpath "$1")
send_close_command=$(realpath "$2")
locale_dir=$(realpath -m "$3")
source "$(dirname "$0")/process_test_support.sh"

case_name="typing 12+30, Enter and OK writes 42"
start "$work"
xdotool type --delay 40 '12+30'
xdotool key Return
click "${ok_key[@]}"
finish 0 " 4 2 \r \n" "$work"

case_name="Enter does not end the program, Cancel writes CR LF alone"
start "$work"
xdotool type --delay 40 '7'
xdotool key Return
sleep 0.5
kill -0 "$pid" 2>/dev/null || fail "Enter ended the program"
click "${cancel_key[@]}"
finish 0 " \r \n" "$work"

case_name="the window's close command writes CR LF alone"
start "$work"
xdotool type --delay 40 '5'
"$send_close_command" "$window"
finish 0 " \r \n" "$work"

case_name="OK at once writes 0 and replaces the old file"
printf 'an older and much longer result\r\n' >"$work/$result_name"
start "$work"
click "${ok_key[@]}"
finish 0 " 0 \r \n" "$work"

case_name="a display of -0 writes 0"
start "$work"
xdotool type --delay 40 '_'
click "${ok_key[@]}"
finish 0 " 0 \r \n" "$work"

case_name="a negative result keeps its sign"
start "$work"
xdotool type --delay 40 '5_'
xdotool type --delay 40 '/2='
click "${ok_key[@]}"
finish 0 " - 2 . 5 \r \n" "$work"

if [[ -d "$locale_dir/de_DE.UTF-8" ]]; then
  case_name="under a locale whose separator is a comma one half is 0,5"
  start "$work" LOCPATH="$locale_dir" LC_ALL=de_DE.UTF-8
  xdotool type --delay 40 '1/2'
  xdotool key Return
  click "${ok_key[@]}"
  finish 0 " 0 , 5 \r \n" "$work"
fi

# A folder that cannot be written: the message box comes after the
# calculator closed, the main window never shows, and the status is 217.
expect_write_failure() {
  local folder=$1
  shift
  start "$folder" "$@"
  click "${ok_key[@]}"
  local box
  box=$(wait_for_window '^qebodialogs - calculator$')
  if [[ -z "$box" ]]; then
    fail "no message box"
  else
    local shown
    # The main window bears the same title and must not be among them.
    shown=$(xdotool search --onlyvisible --name '^qebodialogs - calculator$' | wc -l)
    [[ $shown == 1 ]] || fail "$shown windows titled like the message box"
    xdotool windowfocus --sync "$box" key Return
  fi
  finish 217 "" "$folder"
}

case_name="a folder removed while valuepad runs in it exits with 217"
mkdir "$work/gone"
remove_folder=1 expect_write_failure "$work/gone"

case_name="a read-only folder exits with 217"
mkdir "$work/read-only"
chmod a-w "$work/read-only"
if [[ $(id -u) == 0 ]]; then
  # root writes anywhere; the user nobody does not.
  chmod a+rx "$work"
  expect_write_failure "$work/read-only" setpriv --reuid=nobody --regid=nogroup --clear-groups
else
  expect_write_failure "$work/read-only"
fi
[[ -e "$work/read-only/$result_name" ]] && fail "a result file appeared"

echo "$passed passed, $failed failed"
[[ $failed == 0 ]]
