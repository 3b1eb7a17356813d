#!/usr/bin/env bash
# Times the main window (offscreen) against kelvane-sort on the same generated unit, run for
# run, side by side: Open and Sort in the window, a whole run of kelvane-sort, and the peak
# memory of both processes. Then the window's per-operation times on that unit: scrolling,
# browsing index entries, and the unit viewer of a copy made to fail the check.
#   bench/window-vs-cli.sh [BUILD_DIR]     BUILD_DIR defaults to build/default
# Environment: LINES (default 1000000), ROUNDS (default 7).
# Goals: the window within 2x kelvane-sort's wall time and 2x its peak memory (medians of the
# per-round ratios). The time is compared twice: Open and Sort as timed inside the window, and
# the window's whole process, which also pays about a tenth of a second for starting Qt and
# building the window whatever the unit. Exit status 0 when every goal holds, 1 when one does
# not, 2 when something failed.
set -euo pipefail

repo=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$repo/build/default}" && pwd)
lines=${LINES:-1000000}
rounds=${ROUNDS:-7}
sorter=$build/cli/kelvane-sort
window=$build/bench/kelvane-window-bench
generator=$build/bench/kelvane-gen-unit
for program in "$sorter" "$window" "$generator"; do
    [ -x "$program" ] || { echo "missing $program: build first (with the window)" >&2; exit 2; }
done
[ -x /usr/bin/time ] || { echo "missing /usr/bin/time (Debian package time)" >&2; exit 2; }
export QT_QPA_PLATFORM=offscreen
export XDG_RUNTIME_DIR=${XDG_RUNTIME_DIR:-$(mktemp -d)}

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
big=$work/Big.pas
"$generator" "$lines" "$big"
size=$(stat -c %s "$big")

# One run: "WALL_US PEAK_KB" goes to $work/result, the program's standard output to $work/out.
# The previous output file is removed beforehand so that no run pays for deleting it.
run() {
    local start end peak
    rm -f "$big - sorted"
    start=$EPOCHREALTIME
    /usr/bin/time -o "$work/time" -f '%M' "$@" >"$work/out" 2>"$work/err" ||
        { echo "failed: $*" >&2; cat "$work/err" >&2; exit 2; }
    end=$EPOCHREALTIME
    [ -f "$big - sorted" ] || { echo "no sorted file from: $*" >&2; exit 2; }
    peak=$(tail -n 1 "$work/time")
    echo "$((${end/./} - ${start/./})) $peak" >"$work/result"
}

median() { sort -g | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

# One untimed run of each warms the page cache.
run "$sorter" "$big"
run "$window" sort "$big"

printf '%-6s %10s %10s %14s %10s %10s %10s %7s %7s\n' round "cli ms" "cli MB" "window ms" \
    "open+sort" "window MB" "ratio" "in-win" "memory"
for f in cli cli_mb win win_inner win_mb ratio inner memory; do : >"$work/$f"; done
for ((round = 1; round <= rounds; ++round)); do
    # Alternate which program goes first, so that neither always runs on a warmer machine.
    if ((round % 2)); then
        run "$sorter" "$big" && read -r cli cli_kb <"$work/result"
        run "$window" sort "$big" && read -r win win_kb <"$work/result"
        window_line=$(cat "$work/out")
    else
        run "$window" sort "$big" && read -r win win_kb <"$work/result"
        window_line=$(cat "$work/out")
        run "$sorter" "$big" && read -r cli cli_kb <"$work/result"
    fi
    case $window_line in
    *outcome=Information*) ;;
    *) echo "the window did not sort: $window_line" >&2; exit 2 ;;
    esac
    inner=$(sed -n 's/.*total_ms=\([0-9.]*\).*/\1/p' <<<"$window_line")
    awk -v r="$round" -v c="$cli" -v ck="$cli_kb" -v w="$win" -v i="$inner" -v wk="$win_kb" \
        -v d="$work" 'BEGIN {
        printf "%-6d %10.1f %10.1f %14.1f %10.1f %10.1f %10.2f %7.2f %7.2f\n", r, c / 1000,
               ck / 1024, w / 1000, i, wk / 1024, w / c, i * 1000 / c, wk / ck
        print c > d "/cli"; print ck > d "/cli_mb"; print w > d "/win"; print i > d "/win_inner"
        print wk > d "/win_mb"; print w / c > d "/ratio"; print i * 1000 / c > d "/inner"
        print wk / ck > d "/memory"
    }'
done

awk -v lines="$lines" -v size="$size" -v rounds="$rounds" \
    -v cli="$(median <"$work/cli")" -v win="$(median <"$work/win")" \
    -v inner="$(median <"$work/win_inner")" -v cli_kb="$(median <"$work/cli_mb")" \
    -v win_kb="$(median <"$work/win_mb")" -v ratio="$(median <"$work/ratio")" \
    -v in_ratio="$(median <"$work/inner")" -v memory="$(median <"$work/memory")" '
function verdict(ok) { if (!ok) failed = 1; return ok ? "goal met" : "GOAL MISSED" }
BEGIN {
    printf "\nunit: %d lines, %d bytes; medians of %d rounds\n", lines, size, rounds
    printf "kelvane-sort %.1f ms, %.1f MB; window process %.1f ms (Open+Sort %.1f ms), %.1f MB\n",
           cli / 1000, cli_kb / 1024, win / 1000, inner, win_kb / 1024
    printf "window Open+Sort / kelvane-sort time:  %5.2fx  (goal <= 2x)  %s\n", in_ratio,
           verdict(in_ratio <= 2)
    printf "window process / kelvane-sort time:    %5.2fx  (goal <= 2x)  %s\n", ratio,
           verdict(ratio <= 2)
    printf "window / kelvane-sort peak memory:     %5.2fx  (goal <= 2x)  %s\n", memory,
           verdict(memory <= 2)
    exit failed
}' || status=$?

echo
rm -f "$big - sorted"
"$window" browse "$big" 2>/dev/null || { echo "the browsing run failed" >&2; exit 2; }
exit "${status:-0}"
