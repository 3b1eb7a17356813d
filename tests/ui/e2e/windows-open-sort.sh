#!/usr/bin/env bash
# The Windows window under Wine, driven as a person drives it on a display of its own: the
# unit opened through the open dialog, Ctrl+S and Enter on the message, the written file
# held against the expected bytes; an index entry clicked, which shows its code unit in the
# source and sorted lists; then a unit whose sorted copy would not compile, whose warning,
# chosen with Enter in the findings pane, shows its line in both lists, and whose "Sort
# again in the safe order" writes the unit as it was; a unit refused for missing blank
# lines, whose note is chosen the same way, and Ctrl+C in the unit viewer that the refusal
# brings up, which closes the unit. File, Exit ends the program.
#   windows-open-sort.sh PROGRAM UNIT EXPECTED WINE_PREFIX
set -euo pipefail
program=$1
unit=$2
expected=$3
wine_prefix=$4
here=$(cd "$(dirname "$0")" && pwd)
source "$here/winesession.sh"
command -v convert >/dev/null || { echo "convert is missing: apt-get install imagemagick" >&2; exit 1; }
started=$SECONDS

work="$xsession_dir/work folder"
mkdir -p "$work"
cp "$unit" "$work/"
input="$work/$(basename "$unit")"

start_windows_program "$program"
main=$(wait_for_window '^Kelvane$' 120) || fail "the main window did not come up"
wait_for_focus '^Kelvane$' || fail "the main window did not get the keyboard"
# Right of every line's text and left of the lists' scroll bars.
column=300

# A click on the source list's first row in view, which takes the keyboard there, and the
# wait until the list shows it selected.
source_row_first() { [ "$(selected_rows "$main" "$column" | cut -d' ' -f1)" = 0 ]; }
click_first_source_row() {
    xdotool mousemove --window "$main" 60 30 click 1
    xdotool mousemove --window "$main" 600 100
    wait_until 10 source_row_first || fail "a click on the source list did not select its row"
}

open_windows_unit "$input"
sort_and_confirm
cmp "$expected" "$input - sorted" || fail "the sorted file is not as expected"
caption_is "$main" "Kelvane - $(windows_path "$input")" ||
    fail "caption is '$(xdotool getwindowname "$main")'"

# The index's second entry, TCircle.Create (source lines 14 to 18, sorted from line 10),
# clicked: each outer list selects the unit's first line and scrolls it three rows below its
# top. The index pane starts 144 pixels below the menu bar; its rows are 14 pixels high.
xdotool mousemove --window "$main" 60 188 click 1
rows=$(selected_rows "$main" "$column")
[ "$rows" = "3 1 3" ] || fail "after the click the lists select rows '$rows', not '3 1 3'"
window_named '^(Kelvane|Error|Information)$' >/dev/null && fail "the click showed a box"
# The source list's hint: after a click on a row, the pointer resting on the list brings up
# a tip (its text, the row's number, is the model's).
windows_of_program() { xdotool search --onlyvisible --pid "$program_pid" | wc -l; }
more_windows_than() { [ "$(windows_of_program)" -gt "$1" ]; }
shown=$(windows_of_program)
xdotool mousemove --window "$main" 60 30 click 1 mousemove --window "$main" 80 45
wait_until 10 more_windows_than "$shown" || fail "no hint came up over the source list"
xdotool mousemove --window "$main" 600 100
echo "ok: open, sort, the written file, an index entry browsed, a hint"

# Alpha calls Zeta, and sorting puts Alpha above it: one warning, at line 7, which lands at
# sorted line 4.
calls="$work/Calls.pas"
printf '%s\r\n' "unit Calls;" "implementation" "" "function Zeta: Integer;" \
    "begin Result := 1; end;" "" "function Alpha: Integer;" "begin Result := Zeta; end;" "" \
    "end." >"$calls"
open_windows_unit "$calls"
sort_and_confirm
[ -f "$calls - sorted" ] || fail "the sorted file was not written"
# The findings pane leaves each outer list six rows of its ten lines. Shift+Tab from the
# source list wraps round to the pane's rows, whose first, the warning, is current; Enter
# chooses it. The source list can scroll line 7 only to the fourth row in view (the list
# stops at its last line), the sorted list line 4 exactly there.
click_first_source_row
xdotool key shift+Tab Return
rows=$(selected_rows "$main" "$column")
[ "$rows" = "3 - 3" ] || fail "after the warning was chosen the lists select rows '$rows', not '3 - 3'"
window_named '^(Kelvane|Error|Information)$' >/dev/null && fail "choosing the warning showed a box"

# Shift+Tab goes back to the pane's choice: Enter sorts again in the order that keeps Zeta
# above Alpha, which calls it.
xdotool key shift+Tab Return
wait_for_window '^Information$' >/dev/null || fail "the safe Sort gave no message"
wait_for_focus '^Information$' || fail "the safe Sort's message did not get the keyboard"
xdotool key Return
wait_for_no_window '^Information$' || fail "Enter did not close the safe Sort's message"
cmp -s "$calls" "$calls - sorted" || fail "the safe Sort did not keep Zeta above Alpha"
echo "ok: a warning chosen in the findings pane, the safe Sort"

# A unit refused for missing blank lines: the Error message, the notes, and the unit viewer
# beside the index. The first note, at line 11, chosen with Enter: the source list shows it
# three rows below its top; the sorted list shows where it would land. Then Ctrl+C with the
# keyboard in the unit viewer is File, Close, not a copy: the lists and the pane empty.
notes="$work/Notes.pas"
printf '%s\r\n' "unit Notes;" "" "interface" "" "implementation" "" "{ TMemoView }" "" \
    "procedure TMemoView.Show;" "begin" "end;" "procedure TMemoView.Clear;" "begin" "end;" "" \
    "procedure TMemoView.Hide;" "begin" "end;" "// done" "end." >"$notes"
open_windows_unit "$notes"
xdotool key ctrl+s
wait_for_window '^Error$' >/dev/null || fail "Ctrl+S on a refused unit gave no message"
wait_for_focus '^Error$' || fail "the refusal's message did not get the keyboard"
xdotool key Return
wait_for_no_window '^Error$' || fail "Enter did not close the refusal's message"
wait_for_focus '^Kelvane - ' || fail "the keyboard did not come back after the refusal"
[ ! -e "$notes - sorted" ] || fail "a refused unit was written"
click_first_source_row
xdotool key shift+Tab Return
rows=$(selected_rows "$main" "$column")
[ "$rows" = "3 - 3" ] || fail "after the note was chosen the lists select rows '$rows', not '3 - 3'"
# The unit viewer, right of the index list.
xdotool mousemove --window "$main" 450 200 click 1 key ctrl+c
empty() { [ "$(selected_rows "$main" "$column")" = "- - -" ]; }
wait_until 10 empty || fail "Ctrl+C in the unit viewer did not close the unit"
echo "ok: a refusal's note chosen, Ctrl+C in the unit viewer closes"

# File, Exit: Alt+F opens the menu, x ends the program, with status 0.
xdotool key alt+f
sleep 0.5
xdotool key x
program_ended() { ! kill -0 "$program_pid"; }
wait_until 30 program_ended || fail "File, Exit did not end the program"
status=0
wait "$program_pid" || status=$?
[ "$status" -eq 0 ] || fail "the program ended with status $status"
echo "windows-open-sort: 3 passed, 0 failed ($((SECONDS - started)) s)"
