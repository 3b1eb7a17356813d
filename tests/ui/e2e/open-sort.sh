#!/usr/bin/env bash
# Drives the real window as a person does, on a display of its own: Ctrl+O, the unit's path
# typed into the open dialog and Enter, Ctrl+S, Enter on the message. Then the written
# file must hold the expected bytes and the caption must name the unit.
#   open-sort.sh PROGRAM UNIT EXPECTED
set -euo pipefail
program=$1
unit=$2
expected=$3
here=$(cd "$(dirname "$0")" && pwd)
source "$here/xsession.sh"

work="$xsession_dir/work folder"
mkdir -p "$work"
cp "$unit" "$work/"
input="$work/$(basename "$unit")"

start_program "$program"

wait_for_window '^Kelvane$' >/dev/null || fail "the main window did not come up"
wait_for_focus '^Kelvane$' || fail "the main window did not get the keyboard"

open_unit "$input"

xdotool key ctrl+s
wait_for_window '^Information$' >/dev/null || fail "Ctrl+S gave no message"
wait_for_focus '^Information$' || fail "the message did not get the keyboard"
xdotool key Return
wait_for_no_window '^Information$' || fail "Enter did not close the message"

cmp "$expected" "$input - sorted" || fail "the sorted file is not as expected"
caption=$(xdotool getwindowname "$(window_named '^Kelvane - ')")
[ "$caption" = "Kelvane - $input" ] || fail "caption is '$caption'"

exit_through_menu
echo "open-sort: 1 passed, 0 failed"
