#!/usr/bin/env bash
# Compiles one Pascal file to assembler as it is and, when that works, each copy that
# kelvane-sort writes of it, once in the plain order and once with --safe --add-blank-lines
# (for a unit refused for a missing blank line, the mended copy); holds the code
# of each copy that compiles against the original's (same-code.sh). Prints one line:
#   FILE nocompile                                  (the file itself does not compile)
#   FILE PLAIN SAFE IN_ORDER CODE_UNITS
# PLAIN and SAFE are each OUTCOME:WARNINGS:CODE, where OUTCOME is one of refused (kelvane-sort
# writes nothing), unchanged (sorting changes no line), compiles, breaks; WARNINGS counts
# the copy's warnings; CODE is same, inlining (only where a call to an inline routine
# became its body, or back: only-inlining.sh), differs, or - when no copy compiles.
# IN_ORDER and CODE_UNITS say how sorted the safe copy is of a unit whose plain copy has
# warnings: how many of its code units stand in the plain order (the longest run of them,
# not necessarily adjacent, that does), of how many; - for the others.
# What each copy that breaks or changes its code shows is left in SCRATCH, in files named
# for the unit and the order: .log (the compiler's), .differs (the pieces whose code
# differs, and why it is not only inlining).
#
#   compile-one.sh KELVANE_SORT KELVANE_HAZARDS SCRATCH FILE
set -uo pipefail
sort_tool=$1 hazards_tool=$2 scratch=$3 file=$4
here=$(cd "$(dirname "$0")" && pwd)

dir=$(dirname "$file")
base=$(basename "$file")
# Units of one name live in several packages, so the evidence is named for the whole path.
evidence=$scratch/$(echo "${file#/}" | tr / _)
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
# proper, and the assembler and linker would only cost time. -a keeps the assembler file,
# which is what the code is held by.
compile() { # SOURCE OUTPUT_FOLDER
    mkdir -p "$2"
    timeout 60 fpc -a -s "${paths[@]}" -FU"$2" -FE"$2" "$1" >"$2.log" 2>&1
}
# A sorted copy starts from what compiling the original left: the units it uses are found
# compiled there, so only the copy itself is compiled again, not the whole package each
# time. The copy's own output goes, so that nothing of the original's can pass for it.
compile_copy() { # SOURCE OUTPUT_FOLDER
    cp -a "$work/original/." "$2/"
    find "$2" -maxdepth 1 -iname "${base%.*}.*" -delete
    compile "$@"
}
assembler() { echo "$1/${base%.*}.s"; }

compile "$file" "$work/original" || { echo "$file nocompile"; exit 0; }

# Prints OUTCOME:WARNINGS:CODE for the copy of ORDER (plain or safe).
sort_and_compile() { # ORDER WARNINGS_COUNTER SORT_OPTIONS...
    local order=$1 count=$2
    shift 2
    local copy="$work/$order/$base" warnings=0 code=-
    mkdir -p "$work/$order"
    if ! "$sort_tool" "$@" --stdout "$file" >"$copy" 2>"$work/$order.err"; then
        echo "refused:0:-"
        return
    fi
    warnings=$($count "$order")
    if cmp -s <(tr -d '\r' <"$copy") <(tr -d '\r' <"$file"); then
        echo "unchanged:$warnings:same"
        return
    fi
    mkdir -p "$work/$order.out"
    if ! compile_copy "$copy" "$work/$order.out"; then
        cp "$work/$order.out.log" "$evidence.$order.log"
        echo "breaks:$warnings:-"
        return
    fi
    local original copied
    original=$(assembler "$work/original") copied=$(assembler "$work/$order.out")
    if "$here/same-code.sh" "$original" "$copied" >"$evidence.$order.differs"; then
        rm "$evidence.$order.differs"
        code=same
    elif "$here/only-inlining.sh" "$file" "$original" "$work/original.log" \
        "$copy" "$copied" "$work/$order.out.log" >>"$evidence.$order.differs"; then
        code=inlining
    else
        code=differs
    fi
    echo "compiles:$warnings:$code"
}
# The plain copy's warnings are those kelvane-hazards gives; the safe copy's are those
# kelvane-sort itself prints as it writes it.
hazards_warnings() { "$hazards_tool" "$file" 2>/dev/null | grep -c ': warning: '; }
sort_warnings() { grep -c ': warning: ' "$work/$1.err"; }

plain=$(sort_and_compile plain hazards_warnings)
# The safe copy is also the one a refused unit gets once its missing blank lines are added.
safe=$(sort_and_compile safe sort_warnings --safe --add-blank-lines)

# The plain order of the code units is that of the plain index; the safe index lists
# them in the order written. Both name a code unit by its object, kind, name, first and
# last line in the input: all but the last field, its line in the sorted copy. Forward
# declarations can share all of these, so such entries pair up in their order.
in_order=- code_units=-
plain_warnings=${plain#*:}
plain_warnings=${plain_warnings%%:*}
if [ "$plain_warnings" -gt 0 ] && [ "${safe%%:*}" != refused ]; then
    mkdir "$work/index"
    cp "$file" "$work/index/"
    if "$sort_tool" --index "$work/index/$base" >"$work/plain.index" 2>/dev/null &&
        "$sort_tool" --safe --index "$work/index/$base" >"$work/safe.index" 2>/dev/null; then
        read -r in_order code_units < <(awk '
            NF < 6 { next }
            { entry = $0; sub(/[ \t]+[^ \t]+[ \t]*$/, "", entry) }
            FNR == NR { place[entry, ++listed[entry]] = FNR; next }
            (entry, ++taken[entry]) in place {
                p = place[entry, taken[entry]]
                # Patience sorting: top[k] is the smallest place that ends an increasing
                # run of k + 1 code units.
                lo = 0; hi = runs
                while (lo < hi) { mid = int((lo + hi) / 2); if (top[mid] < p) lo = mid + 1; else hi = mid }
                top[lo] = p
                if (lo == runs) runs++
            }
            FNR != NR { count++ }
            END { print runs + 0, count + 0 }' "$work/plain.index" "$work/safe.index")
    fi
fi
echo "$file $plain $safe $in_order $code_units"
