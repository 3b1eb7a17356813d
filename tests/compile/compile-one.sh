#!/usr/bin/env bash
# Compiles one Pascal file as it is and, when that works and kelvane-sort writes it, its
# sorted copy; then asks kelvane-hazards what it warns of. Prints one line:
#   OUTCOME WARNINGS FILE
# OUTCOME is one of: nocompile (the file itself does not compile), refused (kelvane-sort
# writes nothing), unchanged (sorting changes no line), compiles, breaks.
#
#   compile-one.sh KELVANE_SORT KELVANE_HAZARDS SCRATCH FILE
set -uo pipefail
sort_tool=$1 hazards_tool=$2 scratch=$3 file=$4

dir=$(dirname "$file")
work=$(mktemp -d "$scratch/unit.XXXXXX")
trap 'rm -rf "$work"' EXIT

# The unit's own folder, and the src and inc folders of the package it lies in, as both
# unit and include paths; the installed units come from the compiler's own configuration.
paths=(-Fu"$dir" -Fi"$dir")
pkg=$dir
while [ "$pkg" != / ] && [ ! -d "$pkg/src" ] && [ ! -f "$pkg/fpmake.pp" ]; do
    pkg=$(dirname "$pkg")
done
for sub in src inc; do
    [ -d "$pkg/$sub" ] && paths+=(-Fu"$pkg/$sub" -Fi"$pkg/$sub")
done

# -s stops before the assembler: every error that matters here comes from the compiler
# proper, and the assembler and linker would only cost time.
compile() {
    rm -rf "$work/out" && mkdir "$work/out"
    timeout 60 fpc -s "${paths[@]}" -FU"$work/out" -FE"$work/out" "$1" \
        >"$work/log" 2>&1
}

report() { echo "$1 ${2:-0} $file"; exit 0; }

compile "$file" || report nocompile
mkdir "$work/sorted"
sorted="$work/sorted/$(basename "$file")"
"$sort_tool" --stdout "$file" >"$sorted" 2>/dev/null || report refused
warnings=$("$hazards_tool" "$file" 2>/dev/null | grep -c ': warning: ')
if cmp -s <(tr -d '\r' <"$sorted") <(tr -d '\r' <"$file"); then
    report unchanged "$warnings"
fi
if compile "$sorted"; then
    report compiles "$warnings"
fi
cp "$work/log" "$scratch/$(basename "$file").log" 2>/dev/null
report breaks "$warnings"
