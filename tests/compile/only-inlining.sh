#!/usr/bin/env bash
# Tells whether two compiles of one unit whose code differs (same-code.sh) differ only
# where a call to an inline routine of the unit became its inlined body, or back: a sort
# that moves an inline routine's body across a call changes that, and nothing the program
# does. Exits 0 when that is all that differs; otherwise prints why not and exits 1.
#
# The compiler says which calls it did not inline ("marked as inline is not inlined");
# the routines whose such calls are not as many in both compiles are those whose inlining
# changed. It is only inlining when:
# - every piece that differs is a routine's code (or its frame record), found in both;
# - in each such routine, every call that is not as many in both compiles goes to one of
#   those routines, or is one that such a routine makes itself: its body, now inlined.
# A call that now reaches another routine of the same name fails the second rule: its
# count of calls not inlined does not change.
#
#   only-inlining.sh ORIGINAL.s ORIGINAL.log COPY.s COPY.log
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
for side in 1 3; do
    s=${!side}
    if [ -f "$s" ]; then awk -f "$here/normalise-asm.awk" "$s" "$s"; fi | LC_ALL=C sort >"$work/$side"
done
LC_ALL=C comm -23 "$work/1" "$work/3" >"$work/only1"
LC_ALL=C comm -13 "$work/1" "$work/3" >"$work/only3"

# The name of the routine a note or a symbol names, in capitals: the last dotted part
# before the parameters of "function TList.First:Pointer;", and the part after the last
# _$$_ up to the first $ of a symbol.
notes() { { grep -h 'marked as inline is not inlined' "$1" || true; } | sed -n 's/.*subroutine "[a-z]* \([^(:;]*\).*/\1/p' |
    sed 's/.*\.//' | tr '[:lower:]' '[:upper:]' | LC_ALL=C sort | uniq -c; }
notes "$2" >"$work/notes1"
notes "$4" >"$work/notes3"

awk -v only1="$work/only1" -v only3="$work/only3" -v notes1="$work/notes1" -v notes3="$work/notes3" '
    function routine(symbol) {
        sub(/.*_\$\$_/, "", symbol)
        sub(/\$.*/, "", symbol)
        return toupper(symbol)
    }
    function fail(why) { print why; failed = 1; exit 1 }
    # The calls of one piece, counted by target, into calls[side, key, target].
    function read_pieces(path, side,    line, tab, key, body, n, i, part, target) {
        while ((getline line <path) > 0) {
            tab = index(line, "\t")
            key = substr(line, 1, tab - 1)
            body = substr(line, tab + 1)
            if (key ~ /^al_dwarf_frame\|/) continue
            if (key !~ /^al_procedures\|\.text/) fail("data differs: " key)
            keys[key] = keys[key] side
            n = split(body, part, "\037")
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
        while ((getline line <notes1) > 0) { split(line, f, " "); count[f[2]] += f[1] }
        while ((getline line <notes3) > 0) { split(line, f, " "); count[f[2]] -= f[1] }
        for (name in count) if (name != "" && count[name] != 0) changed[name] = 1
        read_pieces(only1, 1)
        read_pieces(only3, 3)
        for (key in keys) if (keys[key] != "13") fail("found in one compile only: " key)
    }
    # Whatever a routine whose inlining changed calls itself may now stand inlined in the
    # routines that call it.
    {
        tab = index($0, "\t")
        key = substr($0, 1, tab - 1)
        piece = key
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
        for (pair in targets) {
            split(pair, kt, SUBSEP)
            key = kt[1]; target = kt[2]
            if (calls[1, key, target] == calls[3, key, target]) continue
            if (routine(target) in changed || target in inner) continue
            fail("the calls to " target " in " key " are not as many, and not for an inlining")
        }
        for (name in changed) any = 1
        if (!any) fail("no inlining changed")
    }' "$work/1" "$work/3"
