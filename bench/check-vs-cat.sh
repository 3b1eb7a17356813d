#!/usr/bin/env bash
# Times `kelvane-sort --check -j 2` over every Pascal unit of Debian's fpc-source and
# lazarus-src against `cat` of the same files, round by round, side by side.
#   bench/check-vs-cat.sh [BUILD_DIR] [KELVANE_SORT]
# BUILD_DIR defaults to build/default; KELVANE_SORT, when given, is timed in a third column
# beside the built one (a baseline build, say). Environment: ROUNDS (default 5), ROOTS
# (default "/usr/share/fpcsrc /usr/lib/lazarus"), CHECK_OPTIONS (more options for both
# sorters, such as --safe).
# Goal: --check within 2x cat's wall time (median of the per-round ratios).
# Exit status 0 when the goal holds, 1 when it does not, 2 when something failed.
set -euo pipefail

repo=$(cd "$(dirname "$0")/.." && pwd)
build=$(cd "${1:-$repo/build/default}" && pwd)
baseline=${2:-}
rounds=${ROUNDS:-5}
sorter=$build/cli/kelvane-sort
[ -x "$sorter" ] || { echo "missing $sorter: build first" >&2; exit 2; }
[ -z "$baseline" ] || [ -x "$baseline" ] || { echo "missing $baseline" >&2; exit 2; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# shellcheck disable=SC2086
find ${ROOTS:-/usr/share/fpcsrc /usr/lib/lazarus} -name '*.pas' -type f -print0 |
    sort -z >"$work/files"
count=$(tr -cd '\0' <"$work/files" | wc -c)
[ "$count" -gt 0 ] || { echo "no .pas files: are fpc-source and lazarus-src installed?" >&2; exit 2; }
bytes=$(xargs -0 cat <"$work/files" | wc -c)
echo "$count files, $bytes bytes"

# Wall time of one run in microseconds. --check answers with exit 1 (a unit would change)
# or 2 (a unit cannot be sorted: real units without an "end." line), which xargs reports as
# 123; only a crash or a program that cannot run is a failure.
elapsed_us() {
    local start end status=0
    start=$EPOCHREALTIME
    "$@" >/dev/null 2>&1 || status=$?
    end=$EPOCHREALTIME
    [ "$status" -eq 0 ] || [ "$status" -eq 123 ] || { echo "failed ($status): $*" >&2; exit 2; }
    echo $(((${end/./} - ${start/./})))
}

median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }

run_cat() { xargs -0 cat <"$work/files"; }
# shellcheck disable=SC2086
run_check() { xargs -0 "$1" --check ${CHECK_OPTIONS:-} -j 2 <"$work/files"; }

# One untimed run of each warms the page cache.
elapsed_us run_cat >/dev/null
elapsed_us run_check "$sorter" >/dev/null

printf '%-6s %10s %12s %8s' round "cat ms" "--check ms" ratio
[ -z "$baseline" ] || printf ' %14s %8s' "baseline ms" ratio
printf '\n'
: >"$work/ratios"
: >"$work/baseline-ratios"
for ((round = 1; round <= rounds; ++round)); do
    cat_us=$(elapsed_us run_cat)
    check_us=$(elapsed_us run_check "$sorter")
    ratio=$(awk -v s="$check_us" -v c="$cat_us" 'BEGIN { printf "%.2f", s / c }')
    echo "$ratio" >>"$work/ratios"
    printf '%-6s %10d %12d %8s' "$round" $((cat_us / 1000)) $((check_us / 1000)) "$ratio"
    if [ -n "$baseline" ]; then
        base_us=$(elapsed_us run_check "$baseline")
        base_ratio=$(awk -v s="$base_us" -v c="$cat_us" 'BEGIN { printf "%.2f", s / c }')
        echo "$base_ratio" >>"$work/baseline-ratios"
        printf ' %14d %8s' $((base_us / 1000)) "$base_ratio"
    fi
    printf '\n'
done
median_ratio=$(median <"$work/ratios")
echo "median ratio --check / cat: $median_ratio (goal: at most 2)"
[ -z "$baseline" ] || echo "median ratio baseline --check / cat: $(median <"$work/baseline-ratios")"
awk -v r="$median_ratio" 'BEGIN { exit !(r <= 2) }'
