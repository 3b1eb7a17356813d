#!/usr/bin/env bash
# Takes the README's pictures of the real window, driven as a person drives it on a display
# of its own: after Open, after Sort, while browsing an entry, About and Help, and the
# findings pane with warnings and with notes.
#   screenshots.sh PROGRAM UNIT FOLDER
set -euo pipefail
program=$1
unit=$2
folder=$3
here=$(cd "$(dirname "$0")" && pwd)
source "$here/xsession.sh"
command -v import >/dev/null || { echo "import is missing: apt-get install imagemagick" >&2; exit 1; }

mkdir -p "$folder"
# A folder of a fixed name, as the captions show it.
work="${TMPDIR:-/tmp}/kelvane-units"
rm -rf "$work"
mkdir -p "$work"
trap 'rm -rf "$work"; xsession_stop' EXIT
cp "$unit" "$work/"
input="$work/$(basename "$unit")"

start_program "$program"

# A window with its frame, in at most 256 colours: the pictures stay small.
shoot() {
    import -frame -window "$1" "PNG8:$folder/$2.png"
    echo "$folder/$2.png"
}

main=$(wait_for_window '^Kelvane$') || fail "the main window did not come up"
wait_for_focus '^Kelvane$' || fail "the main window did not get the keyboard"

open_unit "$input"
shoot "$main" open

xdotool key ctrl+s
wait_for_focus '^Information$' || fail "Ctrl+S gave no message"
xdotool key Return
wait_for_no_window '^Information$' || fail "Enter did not close the message"
shoot "$main" sort

# The index list's second entry, clicked: the panes' lists show that code unit. The index
# pane starts 144 pixels below the menu bar; its rows are 13 pixels high.
xdotool mousemove --window "$main" 60 188 click 1
xdotool mousemove --window "$main" 600 400
sleep 0.5 # the lists repaint
shoot "$main" browse

xdotool key alt+h
menu_open() { [ "$(xdotool search --onlyvisible --pid "$program_pid" | wc -l)" -gt 1 ]; }
wait_until 20 menu_open || fail "Alt+H opened no menu"
xdotool key a
about=$(wait_for_window '^frmAbout$') || fail "Help, About showed no window"
sleep 0.3 # the window draws itself once mapped
shoot "$about" about
xdotool key Tab space
wait_for_no_window '^frmAbout$' || fail "OK did not close About"

xdotool key alt+h
wait_until 20 menu_open || fail "Alt+H opened no menu"
xdotool key c
help=$(wait_for_window '^Kelvane Help$') || fail "Help, Contents showed no window"
sleep 0.3
shoot "$help" help
xdotool key Tab space
wait_for_no_window '^Kelvane Help$' || fail "Close did not close Help"

# The findings pane. A unit whose helper routines are declared only in the implementation
# section: the sort puts their callers above them.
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
open_unit "$warnings"
xdotool key ctrl+s
wait_for_focus '^Information$' || fail "Ctrl+S gave no message"
xdotool key Return
wait_for_no_window '^Information$' || fail "Enter did not close the message"
# The second warning chosen from the keyboard: from the source list, Tab passes the index
# and sorted lists and the pane's button, and reaches its rows.
sleep 0.3
xdotool mousemove --window "$main" 60 40 click 1
xdotool key Tab Tab Tab Tab Down Return
sleep 0.5
shoot "$main" findings-warnings

# A unit refused for missing blank lines: its notes, and the offer to add them.
notes="$work/Notes.pas"
printf '%s\r\n' "unit Notes;" "" "interface" "" "implementation" "" "{ TMemoView }" "" \
    "procedure TMemoView.Show;" "begin" "end;" "procedure TMemoView.Clear;" "begin" "end;" "" \
    "procedure TMemoView.Hide;" "begin" "end;" "// done" "end." >"$notes"
open_unit "$notes"
xdotool key ctrl+s
wait_for_focus '^Error$' || fail "Ctrl+S on a refused unit gave no message"
xdotool key Return
wait_for_no_window '^Error$' || fail "Enter did not close the message"
# The first note chosen: from the source list, Tab passes the index list, the unit viewer
# that the refusal brought up, the sorted list and the pane's button.
sleep 0.3
xdotool mousemove --window "$main" 60 40 click 1
xdotool key Tab Tab Tab Tab Tab Return
sleep 0.5
shoot "$main" findings-notes
