#!/usr/bin/env bash
# Holds the assembler of two compiles of one unit (fpc -a -s) against each other, the
# order of the routines and what only that order changes taken away (normalise-asm.awk).
# Prints nothing and exits 0 when the code is the same; otherwise prints the section of
# each piece that differs, once, and exits 1.
#
#   same-code.sh ORIGINAL.s COPY.s
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
# A unit with nothing to assemble (all of it in a conditional for another target) gets no
# assembler file at all: that is no code, and holds against no code.
normalised() {
    [ -f "$1" ] || return 0
    awk -f "$here/normalise-asm.awk" "$1" "$1" | LC_ALL=C sort
}

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
normalised "$1" >"$work/a"
normalised "$2" >"$work/b"
cmp -s "$work/a" "$work/b" && exit 0
# A piece of one side that the other lacks, named by its section: its routine, or the
# data it holds.
LC_ALL=C comm -3 "$work/a" "$work/b" | sed 's/^\t//' | cut -f1 | LC_ALL=C sort -u
exit 1
