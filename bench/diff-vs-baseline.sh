#!/usr/bin/env bash
# Times `kelvane-sort --diff` on two large units against a baseline build, wall time and
# peak memory, round by round: the 1M-line generated unit, and a unit of 1,000,000 code
# units in descending order, so that the sort moves every one of them.
#   bench/diff-vs-baseline.sh BASELINE_KELVANE_SORT [BUILD_DIR]
# BUILD_DIR defaults to build/default. Environment: ROUNDS (default 3).
set -euo pipefail

repo=$(cd "$(dirname "$0")/.." && pwd)
baseline=${1:?usage: bench/diff-vs-baseline.sh BASELINE_KELVANE_SORT [BUILD_DIR]}
build=$(cd "${2:-$repo/build/default}" && pwd)
rounds=${ROUNDS:-3}
sorter=$build/cli/kelvane-sort
for program in "$sorter" "$baseline" "$build/bench/kelvane-gen-unit"; do
    [ -x "$program" ] || { echo "missing $program: build first" >&2; exit 2; }
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
"$build/bench/kelvane-gen-unit" 1000000 "$work/generated.pas"
awk 'BEGIN {
    print "unit Many;\n\ninterface\n\nimplementation\n"
    for (i = 999999; i >= 0; --i) printf "procedure P%07d;\nbegin\nend;\n\n", i
    print "end."
}' >"$work/many.pas"

# "seconds peak-KB" of one --diff run; status 1 (the unit would change) is the expected one.
measure() {
    local status=0
    /usr/bin/time -f "%e %M" -o "$work/time" "$1" --diff "$2" >"$work/diff" 2>/dev/null || status=$?
    [ "$status" -le 1 ] || { echo "failed ($status): $1 --diff $2" >&2; exit 2; }
    tail -n 1 "$work/time" # after the note of the exit status
}

printf '%-14s %5s %22s %22s\n' unit round "built: s, peak KB" "baseline: s, peak KB"
for unit in generated many; do
    for ((round = 1; round <= rounds; ++round)); do
        built=$(measure "$sorter" "$work/$unit.pas")
        base=$(measure "$baseline" "$work/$unit.pas")
        printf '%-14s %5d %22s %22s\n' "$unit" "$round" "$built" "$base"
    done
done
