#!/usr/bin/env bash
# Sorts Free Pascal's own units with kelvane-sort, compiles each sorted copy with Debian's
# fp-compiler, and holds the result against what kelvane-hazards warns of:
# - every unit whose sorted copy no longer compiles must have at least one warning;
# - of the units whose sorted copy still compiles, at most 5% may have any.
# The units are those of LIST (paths under the fpc-source folder, one a line) that compile
# as they are; each is compiled first as it is, and left out when that fails.
#
#   compile-sorted.sh KELVANE_SORT KELVANE_HAZARDS LIST [JOBS]
set -euo pipefail
sort_tool=$1 hazards_tool=$2 list=$3 jobs=${4:-2}
here=$(cd "$(dirname "$0")" && pwd)

command -v fpc >/dev/null || { echo "fpc is missing (Debian package fp-compiler)" >&2; exit 1; }
# Debian keeps the sources under a folder named for the compiler's version.
fpcsrc=/usr/share/fpcsrc/$(fpc -iV)
[ -d "$fpcsrc" ] || { echo "$fpcsrc is missing (Debian package fpc-source)" >&2; exit 1; }

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
mkdir "$scratch/logs"
sed "s|^|$fpcsrc/|" "$list" |
    xargs -P "$jobs" -n 1 "$here/compile-one.sh" "$sort_tool" "$hazards_tool" "$scratch/logs" \
        >"$scratch/outcomes"

awk -v limit=5 '
    { outcome[$1]++ }
    $1 == "breaks" && $2 == 0 { unwarned = unwarned "\n  not warned: " $3 }
    $1 == "breaks" && $2 > 0 { warned++ }
    ($1 == "compiles" || $1 == "unchanged") && $2 > 0 { alarms++; alarmed = alarmed "\n  false alarm: " $3 }
    END {
        written = outcome["breaks"] + outcome["compiles"] + outcome["unchanged"]
        sound = outcome["compiles"] + outcome["unchanged"]
        printf "listed units: %d; compile as they are: %d; refused by the sort: %d\n", NR,
            NR - outcome["nocompile"], outcome["refused"]
        printf "written: %d; sorted copy breaks: %d, of them warned: %d\n", written,
            outcome["breaks"], warned
        printf "sorted copy still compiles: %d (unchanged by the sort: %d), false alarms: %d (%.1f%%)%s%s\n",
            sound, outcome["unchanged"], alarms, sound ? 100 * alarms / sound : 0, unwarned, alarmed
        if (written == 0 || warned < outcome["breaks"] || (sound && 100 * alarms > limit * sound)) {
            exit 1
        }
    }' "$scratch/outcomes"
