#!/usr/bin/env bash
# Times kelvane-sort over every .pas file of Debian's fpc-source with -j 2 against -j 1,
# alternating the two in each round so that both see the same machine load.
#   bench/jobs-ratio.sh [path/to/kelvane-sort] [rounds]
set -euo pipefail
sorter=${1:-build/default/cli/kelvane-sort}
rounds=${2:-5}
sources=/usr/share/fpcsrc
[ -d "$sources" ] || { echo "fpc-source is not installed ($sources)" >&2; exit 2; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp -r "$sources" "$work/src"
count=$(find "$work/src" -name '*.pas' | wc -l)

run() { # jobs -> seconds
    find "$work/src" -name '*.pas - sorted' -delete
    local start end
    start=$(date +%s.%N)
    "$sorter" -j "$1" "$work/src" >/dev/null 2>&1 || true
    end=$(date +%s.%N)
    echo "$end - $start" | bc -l
}

one=(); two=(); ratios=()
for ((r = 1; r <= rounds; r++)); do
    a=$(run 1); b=$(run 2)
    one+=("$a"); two+=("$b"); ratios+=("$(echo "$b / $a" | bc -l)")
    printf 'round %d: -j 1 %.3f s, -j 2 %.3f s, ratio %.3f\n' "$r" "$a" "$b" "${ratios[-1]}"
done
median() { printf '%s\n' "$@" | sort -g | awk '{a[NR]=$1} END {print a[int((NR+1)/2)]}'; }
printf '%d files; median -j 1 %.3f s, -j 2 %.3f s; median ratio (-j 2 / -j 1) %.3f\n' \
    "$count" "$(median "${one[@]}")" "$(median "${two[@]}")" "$(median "${ratios[@]}")"
