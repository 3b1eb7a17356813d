# A display of our own for driving the real window: Xvfb with the openbox window manager,
# and the waits that the scripts beside this one share. Source it; it sets DISPLAY and
# cleans up when the sourcing script exits.

for tool in Xvfb openbox xdotool xprop; do
    if ! command -v "$tool" >/dev/null; then
        echo "$tool is missing: bash tools/dev test installs it" >&2
        exit 1
    fi
done

xsession_dir=$(mktemp -d)
xsession_pids=()

xsession_stop() {
    local pid
    for pid in "${xsession_pids[@]}"; do
        kill "$pid" 2>/dev/null || true
    done
    for pid in "${xsession_pids[@]}"; do
        wait "$pid" 2>/dev/null || true
    done
    rm -rf "$xsession_dir"
}
trap xsession_stop EXIT

# Xvfb picks a free display itself and writes its number to the given descriptor.
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp \
    3>"$xsession_dir/display" >"$xsession_dir/xvfb.log" 2>&1 &
xsession_pids+=($!)

# Polls a command every tenth of a second until it succeeds, for at most $1 seconds.
wait_until() {
    local seconds=$1
    shift
    local tries=$((seconds * 10))
    while ! "$@" >/dev/null 2>&1; do
        tries=$((tries - 1))
        if [ "$tries" -le 0 ]; then
            return 1
        fi
        sleep 0.1
    done
}

display_known() { [ -s "$xsession_dir/display" ]; }
if ! wait_until 20 display_known; then
    echo "Xvfb did not start:" >&2
    cat "$xsession_dir/xvfb.log" >&2
    exit 1
fi
export DISPLAY=":$(head -n1 "$xsession_dir/display")"
export XDG_RUNTIME_DIR="$xsession_dir"
export QT_QPA_PLATFORM=xcb

# On a loaded machine a client can still be turned away just after Xvfb names its display
# (openbox once ended with "Failed to open the display"): wait until one gets through.
display_open() { xprop -root >/dev/null; }
if ! wait_until 20 display_open; then
    echo "Xvfb does not take clients:" >&2
    cat "$xsession_dir/xvfb.log" >&2
    exit 1
fi

# A window manager announces itself on the root window once it manages the screen.
manager_running() { xprop -root _NET_SUPPORTING_WM_CHECK | grep 'window id' >/dev/null; }
# A first openbox that never came up is ended before the second, so that two never
# contend for the screen.
start_manager() {
    local pid
    HOME="$xsession_dir" openbox >>"$xsession_dir/openbox.log" 2>&1 &
    pid=$!
    xsession_pids+=("$pid")
    wait_until 20 manager_running && return 0
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
    return 1
}
if ! start_manager && ! start_manager; then
    echo "openbox did not start:" >&2
    cat "$xsession_dir/openbox.log" >&2
    exit 1
fi

# The id of the visible window whose title matches the regular expression $1.
window_named() { xdotool search --onlyvisible --name "$1" | sed -n 1p | grep .; }

# Waits until a window titled $1 (a regular expression) is shown, and prints its id.
wait_for_window() {
    if ! wait_until "${2:-60}" window_named "$1"; then
        echo "no window titled '$1' came up; shown now:" >&2
        list_windows >&2
        return 1
    fi
    window_named "$1"
}

# Waits until no window titled $1 (a regular expression) is shown.
window_gone() { ! window_named "$1"; }
wait_for_no_window() {
    if ! wait_until "${2:-60}" window_gone "$1"; then
        echo "the window titled '$1' stayed; shown now:" >&2
        list_windows >&2
        return 1
    fi
}

list_windows() {
    local id
    for id in $(xdotool search --onlyvisible --name . 2>/dev/null); do
        echo "  $id: $(xdotool getwindowname "$id")"
    done
}

# Waits until the window with keyboard focus is titled $1 (a regular expression).
focused_window_is() { xdotool getwindowfocus getwindowname | grep -E "$1" >/dev/null; }
wait_for_focus() {
    if ! wait_until "${2:-60}" focused_window_is "$1"; then
        echo "the keyboard did not reach '$1'; it is at: $(xdotool getwindowfocus getwindowname)" >&2
        return 1
    fi
}

# Starts the program under test in the background, its output kept for fail.
start_program() {
    "$1" >"$xsession_dir/program.log" 2>&1 &
    program_pid=$!
    xsession_pids+=("$program_pid")
}

# Ends the script with the reason, the screen as it was (for whoever looks into the
# failure) and the program's output.
fail() {
    echo "FAILED: $*" >&2
    if command -v import >/dev/null && import -window root "$PWD/e2e-failure.png" 2>/dev/null; then
        echo "screen saved as $PWD/e2e-failure.png" >&2
    fi
    echo "program output:" >&2
    cat "$xsession_dir/program.log" >&2
    exit 1
}

caption_is() { [ "$(xdotool getwindowname "$1")" = "$2" ]; }
unit_in_caption() { caption_is "$(window_named '^Kelvane')" "Kelvane - $1"; }

# File, Open as a person does it: Ctrl+O, the unit's path typed into the dialog (as the
# program's system writes paths), Enter, until the caption names the unit and the keyboard
# is back in the main window. On a busy machine a dialog still listing its first folder can
# take typed keys wrongly; its boxes are then closed with Escape and the path typed once more.
open_unit() {
    local path=$1 attempt escapes
    for attempt in 1 2; do
        xdotool key ctrl+o
        wait_for_window '^Open$' >/dev/null || fail "Ctrl+O showed no open dialog"
        wait_for_focus '^Open$' || fail "the open dialog did not get the keyboard"
        sleep 0.5
        xdotool type --delay 20 "$path"
        xdotool key Return
        if wait_until 30 unit_in_caption "$path"; then
            wait_for_no_window '^Open$' || fail "the open dialog stayed"
            wait_for_focus '^Kelvane - ' || fail "the keyboard did not come back to the main window"
            return 0
        fi
        echo "open attempt $attempt did not load $path" >&2
        for escapes in 1 2 3 4; do
            window_named '^Open$' >/dev/null || break
            xdotool key Escape
            sleep 0.5
        done
        wait_for_focus '^Kelvane' || fail "the keyboard did not come back after Escape"
    done
    fail "the caption does not name the unit: $(xdotool getwindowname "$(window_named '^Kelvane')")"
}

# Ctrl+S, and Enter on the outcome's message.
sort_and_confirm() {
    xdotool key ctrl+s
    wait_for_window '^Information$' >/dev/null || fail "Ctrl+S gave no message"
    wait_for_focus '^Information$' || fail "the message did not get the keyboard"
    xdotool key Return
    wait_for_no_window '^Information$' || fail "Enter did not close the message"
    wait_for_focus '^Kelvane - ' || fail "the keyboard did not come back after the message"
}

# File, Exit as a person chooses it: Alt+F opens the menu, x ends the program, which must
# end with status 0.
windows_of_program_above() { [ "$(xdotool search --onlyvisible --pid "$program_pid" | wc -l)" -gt "$1" ]; }
program_ended() { ! kill -0 "$program_pid"; }
exit_through_menu() {
    local shown status=0
    shown=$(xdotool search --onlyvisible --pid "$program_pid" | wc -l)
    xdotool key alt+f
    wait_until 20 windows_of_program_above "$shown" || fail "Alt+F opened no menu"
    xdotool key x
    wait_until 20 program_ended || fail "File, Exit did not end the program"
    wait "$program_pid" || status=$?
    [ "$status" -eq 0 ] || fail "the program ended with status $status"
}
