#!/usr/bin/env bash
# Sorts Free Pascal's own units with kelvane-sort, once in the plain order and once with
# --safe, and compiles each sorted copy to assembler with Debian's fp-compiler beside the
# unit as it is (compile-one.sh). The units are those of LIST (paths under the fpc-source
# folder, one a line) that compile as they are; each is compiled first as it is, and left
# out when that fails. Writes what it saw into OUTPUT (outcomes, one line a unit, and what
# each copy that breaks or changes its code showed) for check-sorted.sh to judge, and
# prints the figures of both orders.
#
#   compile-sorted.sh KELVANE_SORT KELVANE_HAZARDS LIST JOBS OUTPUT
set -euo pipefail
sort_tool=$1 hazards_tool=$2 list=$3 jobs=$4 output=$5
here=$(cd "$(dirname "$0")" && pwd)

command -v fpc >/dev/null || { echo "fpc is missing (Debian package fp-compiler)" >&2; exit 1; }
# Debian keeps the sources under a folder named for the compiler's version.
fpcsrc=/usr/share/fpcsrc/$(fpc -iV)
[ -d "$fpcsrc" ] || { echo "$fpcsrc is missing (Debian package fpc-source)" >&2; exit 1; }

rm -rf "$output"
mkdir -p "$output/evidence"
sed "s|^|$fpcsrc/|" "$list" |
    xargs -P "$jobs" -n 1 "$here/compile-one.sh" "$sort_tool" "$hazards_tool" "$output/evidence" \
        >"$output/outcomes.part"
mv "$output/outcomes.part" "$output/outcomes"
"$here/check-sorted.sh" summary "$output"
