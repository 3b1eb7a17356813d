# The Windows window under Wine on a display of our own: xsession.sh's display and waits,
# a Wine prefix that shows the window's own font, and the open dialog driven with Windows
# paths. Source it with the prefix's folder in $wine_prefix; it stops Wine's server when the
# sourcing script exits.

source "$(dirname "${BASH_SOURCE[0]}")/xsession.sh"

wine=${KELVANE_WINE64:-/usr/lib/wine/wine64}
wineserver=${wine%/*}/wineserver64
for tool in "$wine" "$wineserver"; do
    [ -x "$tool" ] || { echo "$tool is missing: bash tools/dev windows installs Wine" >&2; exit 1; }
done
export WINEPREFIX=$wine_prefix
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="

wine_stop() {
    "$wineserver" -k 2>/dev/null || true
    xsession_stop
}
trap wine_stop EXIT

# The prefix is made without a display, so that no first-start window waits on anyone
# (tools/wine-run makes it so). Wine as Debian starts it does not find its own fonts in
# their shared folder: "MS Sans Serif" would fall back to DejaVu Sans, and every width of
# the layout with it. In the prefix's Fonts folder Wine finds them, as Windows has them.
here_e2e=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
"$here_e2e/../../../tools/wine-run" "$WINEPREFIX" cmd.exe /c exit >/dev/null ||
    { echo "the Wine prefix $WINEPREFIX could not be made" >&2; exit 1; }
if [ ! -e "$WINEPREFIX/drive_c/windows/Fonts/sserife.fon" ]; then
    [ -d /usr/share/wine/fonts ] ||
        { echo "Wine's fonts are missing: apt-get install fonts-wine" >&2; exit 1; }
    cp /usr/share/wine/fonts/* "$WINEPREFIX/drive_c/windows/Fonts/"
fi
# The server and its desktop started there have no display: the window's program must start
# a server of its own, which it can only once that one has ended.
timeout 60 "$wineserver" --wait || true

# The Windows path of a file of this machine: Wine's Z: drive is the root folder.
windows_path() { local path=$1; printf 'Z:%s' "${path//\//\\}"; }

# Starts the Windows program, its output kept for fail.
start_windows_program() {
    "$wine" "$1" >"$xsession_dir/program.log" 2>&1 &
    program_pid=$!
    xsession_pids+=("$program_pid")
}

# File, Open with the unit's Windows path.
open_windows_unit() { open_unit "$(windows_path "$1")"; }

# Where each of the window's three lists has its selected row, top to bottom: the row's
# place counted from the list's first row in view, or "-" for none. Read down one column of
# pixels at x $2 of window $1, right of the lines' text: a list's inside is white, the edges
# between lists are grey lines (with a white one among them), and the selected row is a blue
# band one row high across the whole list (with the keyboard's dotted line under it).
selected_rows() {
    sleep 0.5 # the lists repaint
    import -window "$1" "$xsession_dir/window.png"
    convert "$xsession_dir/window.png" -crop "1x10000+$2+0" +repage txt:- |
        awk -F'[,:() ]+' '
            NR == 1 { next }
            {
                kind = ($3 == 255 && $4 == 255 && $5 == 255) ? "W" : ($5 > $3 + 80) ? "B" : "O"
                if (n > 0 && kind == runs_kind[n]) {
                    runs_length[n]++
                } else {
                    n++
                    runs_kind[n] = kind
                    runs_start[n] = $2
                    runs_length[n] = 1
                }
            }
            END {
                for (i = 1; i <= n; i++) {
                    kind = runs_kind[i]
                    length_ = runs_length[i]
                    # One white line between grey ones is part of the edge.
                    if (kind == "O" && i + 2 <= n && runs_kind[i + 1] == "W" &&
                        runs_length[i + 1] == 1 && runs_kind[i + 2] == "O") {
                        length_ += 1 + runs_length[i + 2]
                        i += 2
                    }
                    if (kind == "O" && length_ >= 2) {
                        lists++
                        top = runs_start[i] + runs_length[i]
                    } else if (kind == "B" && lists > 0 && !(lists in row)) {
                        # The dotted line under the band belongs to the row.
                        if (i < n && runs_kind[i + 1] == "O" && runs_length[i + 1] == 1) length_++
                        row[lists] = int((runs_start[i] - top + length_ / 2) / length_)
                    }
                }
                for (i = 1; i <= 3; i++) print (i in row ? row[i] : "-")
            }' | paste -sd' '
}
