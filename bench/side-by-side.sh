#!/usr/bin/env bash
# Times two ways of sorting the same generated unit, round by round, beside cp of it: what
# a speed kernel gains is the whole-process time without it against the time with it.
#   bench/side-by-side.sh "COMMAND A" "COMMAND B" [BUILD_DIR]
# Each command gets the unit's path as its last argument. Environment: LINES (default
# 1000000), ROUNDS (default 21). Prints the medians and B's time over A's.
set -euo pipefail

repo=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${3:-$repo/build/default}" && pwd)
lines=${LINES:-1000000}
rounds=${ROUNDS:-21}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
unit=$work/Big.pas
"$build/bench/kelvane-gen-unit" "$lines" "$unit"

# Wall time of one run in microseconds; outputs are removed beforehand, so that no run pays
# for deleting the one before.
elapsed_us() {
    rm -f "$work/Copy.pas" "$unit - sorted"
    local start=$EPOCHREALTIME
    "$@" >/dev/null 2>&1 || { echo "failed: $*" >&2; exit 2; }
    local end=$EPOCHREALTIME
    echo $((${end/./} - ${start/./}))
}
median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

read -ra first <<<"$1"
read -ra second <<<"$2"
elapsed_us "${first[@]}" "$unit" >/dev/null
elapsed_us "${second[@]}" "$unit" >/dev/null
for ((round = 1; round <= rounds; ++round)); do
    elapsed_us cp "$unit" "$work/Copy.pas" >>"$work/cp"
    elapsed_us "${first[@]}" "$unit" >>"$work/a"
    elapsed_us "${second[@]}" "$unit" >>"$work/b"
done
awk -v cp="$(median <"$work/cp")" -v a="$(median <"$work/a")" -v b="$(median <"$work/b")" \
    -v rounds="$rounds" -v lines="$lines" 'BEGIN {
    printf "%d lines, medians of %d rounds: cp %.1f ms, A %.1f ms (%.2fx cp), B %.1f ms (%.2fx cp)\n",
           lines, rounds, cp / 1000, a / 1000, a / cp, b / 1000, b / cp
    printf "B / A = %.3f (%+.1f%% of A)\n", b / a, (b - a) * 100 / a
}'
