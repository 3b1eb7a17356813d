#!/usr/bin/env bash
# Tells whether two compiles of one unit whose code differs (same-code.sh) differ only
# where a call to an inline routine became its inlined body, or back: a sort that moves an
# inline routine's body across a call changes that, and nothing the program does. Exits 0
# when that is all that differs; otherwise prints why not and exits 1.
#
# The compiler says which calls it did not inline ("marked as inline is not inlined"), each
# at its place. A call keeps its line's text and its column wherever its line moves, so
# those name the call in both compiles; the routines with a call inlined in one compile
# and not in the other are those whose inlining changed. It is only inlining when:
# - every piece that differs is a routine's code (or its frame record), found in both;
# - in each such routine, every call that is not as many in both compiles goes to one of
#   those routines, or is one that such a routine makes itself: its body, now inlined.
# A call that now reaches another routine of the same name fails the second rule: no call
# of that name changed whether it was inlined.
#
#   only-inlining.sh ORIGINAL.pas ORIGINAL.s ORIGINAL.log COPY.pas COPY.s COPY.log
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

for side in 2 5; do
    s=${!side}
    if [ -f "$s" ]; then awk -f "$here/normalise-asm.awk" "$s" "$s"; fi | LC_ALL=C sort >"$work/$side"
done
LC_ALL=C comm -23 "$work/2" "$work/5" >"$work/only1"
LC_ALL=C comm -13 "$work/2" "$work/5" >"$work/only2"

# Each call not inlined as NAME<tab>PLACE: NAME the routine's in capitals (the last dotted
# part before the parameters of "function TList.First:Pointer;"), PLACE the call's column
# and its line's text in the unit, or the file, line and column in an include file, which
# does not move.
notes() { # SOURCE LOG
    awk -v source="$1" '
        BEGIN {
            unit = source
            sub(/.*\//, "", unit)
            while ((getline line <source) > 0) { sub(/\r$/, "", line); text[++n] = line }
        }
        /marked as inline is not inlined/ {
            name = $0
            sub(/^[^"]*"/, "", name)
            sub(/^class /, "", name)
            sub(/^[a-z]+ /, "", name)
            sub(/[(:;].*/, "", name)
            sub(/.*\./, "", name)
            if (name == "") next
            split($1, at, /[(,)]/)
            place = at[1] == unit ? at[3] " " text[at[2]] : $1
            print toupper(name) "\t" place
        }' "$2" | LC_ALL=C sort
}
notes "$1" "$3" >"$work/notes1"
notes "$4" "$6" >"$work/notes2"
LC_ALL=C comm -3 "$work/notes1" "$work/notes2" | sed 's/^\t//' | cut -f1 | LC_ALL=C sort -u \
    >"$work/changed"

awk -v only1="$work/only1" -v only2="$work/only2" -v inlining="$work/changed" '
    # The routine a symbol names, in capitals: the part after the last _$$_ up to the
    # first $.
    function routine(symbol) {
        sub(/.*_\$\$_/, "", symbol)
        sub(/\$.*/, "", symbol)
        return toupper(symbol)
    }
    function fail(why) { print why; failed = 1; exit 1 }
    # The calls of the pieces of one side that the other lacks, counted by piece and target.
    function read_pieces(path, side,    line, tab, key, n, i, part, target) {
        while ((getline line <path) > 0) {
            tab = index(line, "\t")
            key = substr(line, 1, tab - 1)
            if (key ~ /^al_dwarf_frame\|/) continue
            if (key !~ /^al_procedures\|\.text/) fail("data differs: " key)
            # Specialisations of one generic share a key once their checksums go.
            keys[key] = 1
            sides[key, side] = 1
            n = split(substr(line, tab + 1), part, "\037")
            for (i = 1; i <= n; ++i) {
                if (part[i] !~ /^[ \t]*call[ \t]/) continue
                target = part[i]
                sub(/^[ \t]*call[ \t]+/, "", target)
                calls[side, key, target]++
                targets[key, target] = 1
            }
        }
        close(path)
    }
    BEGIN {
        while ((getline line <inlining) > 0) changed[line] = 1
        read_pieces(only1, 1)
        read_pieces(only2, 2)
        for (key in keys) if (!((key, 1) in sides && (key, 2) in sides)) fail("found in one compile only: " key)
    }
    # Whatever a routine whose inlining changed calls itself may now stand inlined in the
    # routines that call it.
    {
        tab = index($0, "\t")
        piece = substr($0, 1, tab - 1)
        sub(/.*\.text\.n_/, "", piece)
        if (!(routine(piece) in changed)) next
        n = split(substr($0, tab + 1), part, "\037")
        for (i = 1; i <= n; ++i) {
            if (part[i] !~ /^[ \t]*call[ \t]/) continue
            target = part[i]
            sub(/^[ \t]*call[ \t]+/, "", target)
            inner[target] = 1
        }
    }
    END {
        if (failed) exit 1
        for (name in changed) any = 1
        if (!any) fail("no call changed whether it was inlined")
        for (pair in targets) {
            split(pair, kt, SUBSEP)
            key = kt[1]; target = kt[2]
            if (calls[1, key, target] == calls[2, key, target]) continue
            if (routine(target) in changed || target in inner) continue
            fail("the calls to " target " in " key " are not as many, and not for an inlining")
        }
    }' "$work/2" "$work/5"
