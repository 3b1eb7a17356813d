#!/usr/bin/env bash
# The line of warnings under the panes, on a display of its own: a unit whose sorted copy
# would not compile is opened and sorted as a person does it; after the outcome's message
# the line is there without another box, a click on it opens the list, and choosing a
# warning from it with the keyboard closes the list and brings up no window; its first
# choice sorts again in the order that keeps what the compiler sees.
#   findings.sh PROGRAM
set -euo pipefail
program=$1
here=$(cd "$(dirname "$0")" && pwd)
source "$here/xsession.sh"

# Alpha calls Zeta, and sorting puts Alpha above it: one warning.
input="$xsession_dir/Calls.pas"
printf '%s\n' "unit Calls;" "" "interface" "" "implementation" "" \
    "function Zeta: Integer;" "begin" "  Result := 1;" "end;" "" \
    "function Alpha: Integer;" "begin" "  Result := Zeta;" "end;" "" "end." >"$input"

start_program "$program"
windows_of_program() { xdotool search --onlyvisible --pid "$program_pid" | wc -l; }

wait_for_window '^Kelvane$' >/dev/null || fail "the main window did not come up"
wait_for_focus '^Kelvane$' || fail "the main window did not get the keyboard"
open_unit "$input"
main=$(window_named "^Kelvane - ")

xdotool key ctrl+s
wait_for_window '^Information$' >/dev/null || fail "Ctrl+S gave no message"
wait_for_focus '^Information$' || fail "the message did not get the keyboard"
xdotool key Return
wait_for_no_window '^Information$' || fail "Enter did not close the message"
wait_for_focus '^Kelvane - ' || fail "the keyboard did not come back after the message"
[ -f "$input - sorted" ] || fail "the sorted file was not written"
alone=$(windows_of_program)

# The line lies along the bottom edge of the window's client area, at its left.
open_findings() {
    eval "$(xdotool getwindowgeometry --shell "$main")"
    xdotool mousemove --window "$main" 40 $((HEIGHT - 8)) click 1
    wait_until 20 list_open || fail "a click on the line under the panes opened no list"
}
list_open() { [ "$(windows_of_program)" -gt "$alone" ]; }
list_closed() { [ "$(windows_of_program)" -eq "$alone" ]; }

# The second item is the warning, after the choice of a Sort that gives none.
open_findings
xdotool key Down Down Return
wait_until 20 list_closed || fail "choosing a warning did not close the list"
window_named '^(Information|Error|Kelvane)$' >/dev/null && fail "choosing a warning showed a box"

# The first sorts again in the order that keeps Zeta above Alpha, which calls it.
open_findings
xdotool key Down Return
wait_for_window '^Information$' >/dev/null || fail "the safe Sort gave no message"
wait_for_focus '^Information$' || fail "the safe Sort's message did not get the keyboard"
xdotool key Return
wait_for_no_window '^Information$' || fail "Enter did not close the safe Sort's message"
cmp -s "$input" "$input - sorted" || fail "the safe Sort did not keep Zeta above Alpha"

exit_through_menu
echo "findings: 2 passed, 0 failed"
