#!/usr/bin/env bash
# Copy and paste in valuepad through the real X11 clipboard: xclip is the
# other program, xdotool the user's keys.
# Usage: valuepad_clipboard_test.sh VALUEPAD LOCALE_DIR
set -uo pipefail

valuepad=$(realpath "$1")
locale_dir=$(realpath -m "$2")
source "$(dirname "$0")/process_test_support.sh"

# Offers $1 on the clipboard from an xclip that runs until the case ends.
offer() {
  printf '%s' "$1" | xclip -quiet -selection clipboard -i 2>/dev/null &
  xclip_pid=$!
}
withdraw() { kill "$xclip_pid" 2>/dev/null; wait "$xclip_pid" 2>/dev/null; }

case_name="Ctrl+C after 12+30= puts 42 on the clipboard"
start "$work" LC_ALL=C
xdotool type --delay 40 '12+30='
xdotool key ctrl+c
copied=$(timeout 10 xclip -o -selection clipboard)
[[ "$copied" == 42 ]] || fail "the clipboard holds '$copied'"
click "${cancel_key[@]}"
finish 0 " \r \n" "$work"

case_name="Ctrl+V of 1,234.5 in the C locale gives 1234.5"
offer '1,234.5'
start "$work" LC_ALL=C
xdotool key ctrl+v
click "${ok_key[@]}"
finish 0 " 1 2 3 4 . 5 \r \n" "$work"
withdraw

case_name="pasting abc leaves the display as it was"
offer 'abc'
start "$work" LC_ALL=C
xdotool type --delay 40 '7'
xdotool key ctrl+v
click "${ok_key[@]}"
finish 0 " 7 \r \n" "$work"
withdraw

case_name="Shift+Insert pastes the right operand of a pending operation"
offer ' 12 '
start "$work" LC_ALL=C
xdotool type --delay 40 '30+'
xdotool key shift+Insert
xdotool type --delay 40 '='
click "${ok_key[@]}"
finish 0 " 4 2 \r \n" "$work"
withdraw

if [[ -d "$locale_dir/de_DE.UTF-8" ]]; then
  case_name="under de_DE pasting 0,5 gives 0,5"
  offer '0,5'
  start "$work" LOCPATH="$locale_dir" LC_ALL=de_DE.UTF-8
  xdotool key ctrl+v
  click "${ok_key[@]}"
  finish 0 " 0 , 5 \r \n" "$work"
  withdraw
else
  fail "no de_DE locale in $locale_dir"
fi

echo "$passed passed, $failed failed"
[[ $failed == 0 ]]
