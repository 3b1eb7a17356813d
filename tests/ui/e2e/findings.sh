#!/usr/bin/env bash
# The findings pane, on a display of its own: a unit whose sorted copy would not compile is
# opened and sorted as a person does it; after the outcome's message the pane is there
# without another box. Reached with Tab, a warning chosen with Enter selects its line in the
# source list and where it lands in the sorted list; the pane's first choice sorts again in
# the order that keeps what the compiler sees.
#   findings.sh PROGRAM
set -euo pipefail
program=$1
here=$(cd "$(dirname "$0")" && pwd)
source "$here/xsession.sh"
command -v convert >/dev/null || { echo "convert is missing: apt-get install imagemagick" >&2; exit 1; }

# Alpha calls Zeta, and sorting puts Alpha above it: one warning, at line 7, which lands at
# sorted line 4. Ten lines: each list shows them all, unscrolled, so a selected row stands
# as many rows below the list's first as its number says.
input="$xsession_dir/Calls.pas"
printf '%s\n' "unit Calls;" "implementation" "" "function Zeta: Integer;" \
    "begin Result := 1; end;" "" "function Alpha: Integer;" "begin Result := Zeta; end;" "" \
    "end." >"$input"
warning_line=7
sorted_line=4
row_height=13

start_program "$program"
windows_of_program() { xdotool search --onlyvisible --pid "$program_pid" | wc -l; }

wait_for_window '^Kelvane$' >/dev/null || fail "the main window did not come up"
wait_for_focus '^Kelvane$' || fail "the main window did not get the keyboard"
open_unit "$input"
main=$(window_named "^Kelvane - ")

sort_and_confirm
[ -f "$input - sorted" ] || fail "the sorted file was not written"
alone=$(windows_of_program)

# Where rows are selected: the tops of the runs of selection-coloured pixels down a column
# of the window, just inside the lists' left edges, top to bottom.
selected_rows() {
    sleep 0.5 # the lists repaint
    import -window "$main" "$xsession_dir/window.png"
    convert "$xsession_dir/window.png" -crop "1x10000+6+0" +repage txt:- |
        awk -F'[,:() ]+' 'NR > 1 {
            blue = ($3 < 110 && $5 > 150 && $5 - $3 > 80)
            if (blue && !inside) print $2
            inside = blue
        }'
}
nth() { sed -n "$1p" <<<"$2"; }

# A window tall enough for every list to show all ten lines.
xdotool windowsize "$main" 700 740
tall() { eval "$(xdotool getwindowgeometry --shell "$main")"; [ "$HEIGHT" -ge 600 ]; }
wait_until 20 tall || fail "the window did not grow"

# The first row of the source list, then of the sorted list, chosen from the keyboard:
# where the lists begin.
xdotool mousemove --window "$main" 40 60 click 1
xdotool key End Home Tab Tab End Home
before=$(selected_rows)
[ "$(wc -l <<<"$before")" -ge 2 ] || fail "the first rows of the lists are not selected: $before"

# Tab from the sorted list reaches the pane's choice, then its rows; Enter chooses the
# current row, the warning.
xdotool key Tab Tab Return
after=$(selected_rows)
window_named '^(Information|Error|Kelvane)$' >/dev/null && fail "choosing a warning showed a box"
[ "$(windows_of_program)" -eq "$alone" ] || fail "choosing a warning opened a window"
source_rows=$((($(nth 1 "$after") - $(nth 1 "$before")) / row_height))
sorted_rows=$((($(nth 2 "$after") - $(nth 2 "$before")) / row_height))
[ "$source_rows" -eq "$warning_line" ] ||
    fail "the source list selected line $source_rows, not the warning's line $warning_line"
[ "$sorted_rows" -eq "$sorted_line" ] ||
    fail "the sorted list selected line $sorted_rows, not $sorted_line, where the warning's line lands"

# Shift+Tab goes back to the pane's choice: Enter sorts again in the order that keeps Zeta
# above Alpha, which calls it.
xdotool key shift+Tab Return
wait_for_window '^Information$' >/dev/null || fail "the safe Sort gave no message"
wait_for_focus '^Information$' || fail "the safe Sort's message did not get the keyboard"
xdotool key Return
wait_for_no_window '^Information$' || fail "Enter did not close the safe Sort's message"
cmp -s "$input" "$input - sorted" || fail "the safe Sort did not keep Zeta above Alpha"

exit_through_menu
echo "findings: 2 passed, 0 failed"
