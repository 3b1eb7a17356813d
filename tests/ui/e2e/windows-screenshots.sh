#!/usr/bin/env bash
# Takes the README's pictures of the Windows window under Wine, driven as a person drives it
# on a display of its own: after Sort with the File menu open, the findings pane with
# warnings and with notes, About and Help.
#   windows-screenshots.sh PROGRAM UNIT FOLDER WINE_PREFIX
set -euo pipefail
program=$1
unit=$2
folder=$3
wine_prefix=$4
here=$(cd "$(dirname "$0")" && pwd)
source "$here/winesession.sh"
command -v import >/dev/null || { echo "import is missing: apt-get install imagemagick" >&2; exit 1; }

mkdir -p "$folder"
# A folder of a fixed name, as the captions show it.
work="${TMPDIR:-/tmp}/kelvane-units"
rm -rf "$work"
mkdir -p "$work"
trap 'rm -rf "$work"; wine_stop' EXIT
cp "$unit" "$work/"
input="$work/$(basename "$unit")"

# A window with its frame, in at most 256 colours: the pictures stay small.
shoot() {
    import -frame -window "$1" "PNG8:$folder/$2.png"
    echo "$folder/$2.png"
}
windows_of_program_above() { [ "$(xdotool search --onlyvisible --pid "$program_pid" | wc -l)" -gt "$1" ]; }

start_windows_program "$program"
main=$(wait_for_window '^Kelvane$' 120) || fail "the main window did not come up"
wait_for_focus '^Kelvane$' || fail "the main window did not get the keyboard"

open_windows_unit "$input"
sort_and_confirm
# The index list's second entry, clicked, and the File menu open on its bold default, Sort.
xdotool mousemove --window "$main" 60 188 click 1
# The pointer rests on the labels, where no hint comes up.
xdotool mousemove --window "$main" 600 400
shown=$(xdotool search --onlyvisible --pid "$program_pid" | wc -l)
xdotool key alt+f
wait_until 20 windows_of_program_above "$shown" || fail "Alt+F opened no menu"
sleep 0.5 # the menu draws itself once mapped
# The menu is a window of its own over the main one: the screen is cut where the main
# window's frame stands, the window manager's window right under the root.
frame=$main
root=$(xwininfo -root | sed -n 's/.*Window id: \(0x[0-9a-f]*\).*/\1/p')
while :; do
    parent=$(xwininfo -children -id "$frame" | sed -n 's/.*Parent window id: \(0x[0-9a-f]*\).*/\1/p')
    [ -n "$parent" ] && [ "$parent" != "$root" ] || break
    frame=$parent
done
geometry=$(xwininfo -id "$frame" | awk '
    /Absolute upper-left X/ { x = $NF }
    /Absolute upper-left Y/ { y = $NF }
    /Width:/ { w = $NF }
    /Height:/ { h = $NF }
    END { printf "%dx%d+%d+%d", w, h, x, y }')
import -window root -crop "$geometry" +repage "PNG8:$folder/windows-sort.png"
echo "$folder/windows-sort.png"
xdotool key Escape Escape
menu_closed() { ! windows_of_program_above "$shown"; }
wait_until 20 menu_closed || fail "Escape did not close the menu"

# The findings pane: a unit whose helper routines are declared only in the implementation
# section; the sort puts their callers above them. The second warning chosen from the
# keyboard: Shift+Tab from the source list wraps round to the pane's rows.
warnings="$work/Lines.pas"
printf '%s\r\n' "unit Lines;" "" "interface" "" "uses SysUtils, Forms, StdCtrls;" "" \
    "type" "  TMainForm = class(TForm)" "    Memo1: TMemo;" "    procedure FormShow(Sender: TObject);" \
    "  end;" "" "implementation" "" \
    "function Trimmed(const S: string): string;" "begin" "  Result := Trim(S);" "end;" "" \
    "function Padded(const S: string): string;" "begin" "  Result := '  ' + S;" "end;" "" \
    "function Joined(const A, B: string): string;" "begin" "  Result := Trimmed(A) + Trimmed(B);" "end;" "" \
    "function FormatLine(const S: string): string;" "begin" "  Result := Padded(Trimmed(S));" "end;" "" \
    "procedure TMainForm.FormShow(Sender: TObject);" "begin" "  Memo1.Lines.Add(FormatLine(Caption));" "end;" "" \
    "end." >"$warnings"
open_windows_unit "$warnings"
sort_and_confirm
xdotool mousemove --window "$main" 60 30 click 1
xdotool mousemove --window "$main" 600 100
xdotool key shift+Tab Down Return
sleep 0.5
shoot "$main" windows-findings-warnings

# A unit refused for missing blank lines: its notes, the offer to add them, and the unit
# viewer that the refusal brings up.
notes="$work/Notes.pas"
printf '%s\r\n' "unit Notes;" "" "interface" "" "implementation" "" "{ TMemoView }" "" \
    "procedure TMemoView.Show;" "begin" "end;" "procedure TMemoView.Clear;" "begin" "end;" "" \
    "procedure TMemoView.Hide;" "begin" "end;" "// done" "end." >"$notes"
open_windows_unit "$notes"
xdotool key ctrl+s
wait_for_focus '^Error$' || fail "Ctrl+S on a refused unit gave no message"
xdotool key Return
wait_for_no_window '^Error$' || fail "Enter did not close the message"
xdotool mousemove --window "$main" 60 30 click 1
xdotool mousemove --window "$main" 600 100
xdotool key shift+Tab Return
sleep 0.5
shoot "$main" windows-findings-notes

shown=$(xdotool search --onlyvisible --pid "$program_pid" | wc -l)
xdotool key alt+h
wait_until 20 windows_of_program_above "$shown" || fail "Alt+H opened no menu"
xdotool key a
about=$(wait_for_window '^frmAbout$') || fail "Help, About showed no window"
sleep 0.3
shoot "$about" windows-about
xdotool key Tab Return
wait_for_no_window '^frmAbout$' || fail "OK did not close About"

wait_for_focus '^Kelvane - ' || fail "the keyboard did not come back after About"
xdotool key alt+h
wait_until 20 windows_of_program_above "$shown" || fail "Alt+H opened no menu"
xdotool key c
help=$(wait_for_window '^Kelvane Help$') || fail "Help, Contents showed no window"
sleep 0.3
shoot "$help" windows-help
# The button's marked letter, as in a dialog: Alt+C is "&Close".
xdotool key alt+c
wait_for_no_window '^Kelvane Help$' || fail "Alt+C did not close Help"
