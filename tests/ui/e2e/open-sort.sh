#!/usr/bin/env bash
# Drives the real window as a person does, on a display of its own: Ctrl+O, the unit's path
# typed into the open dialog and Enter, Ctrl+S, Enter on the message. Then the written
# file must hold the expected bytes and the caption must name the unit; and index entries
# chosen from the keyboard show their code units in the source and sorted lists.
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

sort_and_confirm

cmp "$expected" "$input - sorted" || fail "the sorted file is not as expected"
caption=$(xdotool getwindowname "$(window_named '^Kelvane - ')")
[ "$caption" = "Kelvane - $input" ] || fail "caption is '$caption'"

command -v convert >/dev/null || fail "convert is missing: apt-get install imagemagick"
main=$(window_named '^Kelvane - ')
# Where rows are selected: the tops of the runs of selection-coloured pixels down a column
# just inside the lists' left edges, top to bottom: the source, index and sorted lists'.
selected_rows() {
    sleep 0.5 # the lists repaint
    import -window "$main" "$xsession_dir/window.png"
    convert "$xsession_dir/window.png" -crop "1x10000+6+0" +repage txt:- |
        awk -F'[,:() ]+' 'NR > 1 {
            blue = ($3 < 110 && $5 > 150 && $5 - $3 > 80)
            if (blue && !inside) printf "%s ", $2
            inside = blue
        }'
}
# Each list shows ten whole rows. Area (source line 10, sorted line 6) stands fourth in both;
# Create (14, 10) fourth in the sorted list but fifth in the source list, which cannot
# scroll further; Draw (6, 15) fourth in the source list, sixth in the sorted one.
xdotool mousemove --window "$main" 40 $((144 + 40)) click 1
xdotool key Home
read -r source0 index0 sorted0 rest <<<"$(selected_rows)"
[ -n "$sorted0" ] && [ -z "$rest" ] || fail "an index entry did not select one row in each list"
xdotool key Down
read -r source1 index1 sorted1 _ <<<"$(selected_rows)"
xdotool key Down
read -r source2 index2 sorted2 _ <<<"$(selected_rows)"
row=13
[ "$((index1 - index0)):$((index2 - index0))" = "$row:$((2 * row))" ] ||
    fail "the index list did not move down a row at a time"
[ "$((source1 - source0)):$((sorted1 - sorted0))" = "$row:0" ] ||
    fail "Create is not shown where it should be: $source1, $sorted1 against $source0, $sorted0"
[ "$((source2 - source0)):$((sorted2 - sorted0))" = "0:$((2 * row))" ] ||
    fail "Draw is not shown where it should be: $source2, $sorted2 against $source0, $sorted0"

exit_through_menu
echo "open-sort: 2 passed, 0 failed"
