#!/usr/bin/env bash
# Times kelvane-sort against cp of the same generated unit, run for run, side by side.
#   bench/vs-cp.sh [BUILD_DIR]     BUILD_DIR defaults to build/default
# Environment: LINES (default 1000000), ROUNDS (default 11).
# Goals: kelvane-sort within 5x cp's wall time (median of the per-round ratios), peak memory
# within 4x the file's size, and 10x the lines costing at most 11x the time.
# Exit status 0 when every goal holds, 1 when one does not, 2 when something failed.
set -euo pipefail

repo=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$repo/build/default}" && pwd)
lines=${LINES:-1000000}
rounds=${ROUNDS:-11}
sorter=$build/cli/kelvane-sort
generator=$build/bench/kelvane-gen-unit
for program in "$sorter" "$generator"; do
    [ -x "$program" ] || { echo "missing $program: build first" >&2; exit 2; }
done
[ -x /usr/bin/time ] || { echo "missing /usr/bin/time (Debian package time)" >&2; exit 2; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
big=$work/Big.pas
small=$work/Small.pas
"$generator" "$lines" "$big"
"$generator" "$((lines / 10))" "$small"
size=$(stat -c %s "$big")

# Wall time of one run in microseconds; outputs are removed beforehand so that neither
# program pays for deleting the previous run's file.
elapsed_us() {
    local start end
    rm -f "$work/Copy.pas" "$big - sorted" "$small - sorted"
    start=$EPOCHREALTIME
    "$@" >/dev/null 2>&1 || { echo "failed: $*" >&2; exit 2; }
    end=$EPOCHREALTIME
    echo $(((${end/./} - ${start/./})))
}

median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

# One untimed run of each warms the page cache.
elapsed_us cp "$big" "$work/Copy.pas" >/dev/null
elapsed_us "$sorter" "$big" >/dev/null
elapsed_us "$sorter" "$small" >/dev/null

printf '%-6s %12s %16s %8s %16s\n' round "cp ms" "kelvane-sort ms" ratio "1/10 lines ms"
: >"$work/ratios"
: >"$work/big"
: >"$work/small"
: >"$work/cp"
for ((round = 1; round <= rounds; ++round)); do
    copy=$(elapsed_us cp "$big" "$work/Copy.pas")
    sorted=$(elapsed_us "$sorter" "$big")
    tenth=$(elapsed_us "$sorter" "$small")
    ratio=$(awk -v s="$sorted" -v c="$copy" 'BEGIN { printf "%.2f", s / c }')
    echo "$copy" >>"$work/cp"
    echo "$sorted" >>"$work/big"
    echo "$tenth" >>"$work/small"
    echo "$ratio" >>"$work/ratios"
    awk -v r="$round" -v c="$copy" -v s="$sorted" -v q="$ratio" -v t="$tenth" \
        'BEGIN { printf "%-6d %12.1f %16.1f %8s %16.1f\n", r, c / 1000, s / 1000, q, t / 1000 }'
done

rm -f "$big - sorted"
peak_kb=$(/usr/bin/time -f '%M' "$sorter" "$big" 2>&1 >/dev/null | tail -n 1)

median_ratio=$(median <"$work/ratios")
median_cp=$(median <"$work/cp")
median_big=$(median <"$work/big")
median_small=$(median <"$work/small")

awk -v lines="$lines" -v size="$size" -v rounds="$rounds" -v ratio="$median_ratio" \
    -v cp="$median_cp" -v big="$median_big" -v small="$median_small" -v peak="$peak_kb" '
function verdict(ok) { if (!ok) failed = 1; return ok ? "goal met" : "GOAL MISSED" }
BEGIN {
    memory = peak * 1024 / size
    scaling = big / small
    printf "\nunit: %d lines, %d bytes; medians of %d rounds\n", lines, size, rounds
    printf "cp %.1f ms, kelvane-sort %.1f ms\n", cp / 1000, big / 1000
    printf "median ratio to cp:      %6.2fx  (goal <= 5x)   %s\n", ratio, verdict(ratio <= 5)
    printf "peak memory:             %6.2fx  (goal <= 4x)   %s  (%d KB max RSS)\n",
           memory, verdict(memory <= 4), peak
    printf "10x lines cost:          %6.2fx  (goal <= 11x)  %s  (%.1f ms for %d lines)\n",
           scaling, verdict(scaling <= 11), small / 1000, lines / 10
    exit failed
}'
