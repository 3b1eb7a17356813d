#!/usr/bin/env bash
# Judges what compile-sorted.sh saw (its OUTPUT folder). What:
#   summary   the figures of both orders, and how sorted the safe copies are;
#   breaks    every plain copy that breaks is warned of, and at most 5% of those that still
#             compile; no safe copy breaks or has a warning;
#   samecode  every safe copy compiles to the code of the unit as it is; every plain copy
#             that compiles to other code is warned of, unless only an inlining changed.
# Each judgement prints the units that fail it and exits 1 when there are any.
#
#   check-sorted.sh summary|breaks|samecode OUTPUT
set -euo pipefail
what=$1 output=$2
[ -f "$output/outcomes" ] || { echo "$output/outcomes is missing: run compile-sorted.sh" >&2; exit 1; }

awk -v what="$what" -v evidence="$output/evidence" -v limit=5 \
    -v knownfile="$(dirname "$0")/known-changes.txt" '
    function percent(part, whole) { return whole ? sprintf("%.1f%%", 100 * part / whole) : "-" }
    # What the compiler and the comparison left for the copy of ORDER of FILE, indented.
    function shown(file, order, suffix, first,    path, line, out, n) {
        path = file
        sub(/^\//, "", path)
        gsub(/\//, "_", path)
        path = evidence "/" path "." order "." suffix
        out = ""
        while ((getline line <path) > 0) {
            if (first != "" && line !~ first) continue
            out = out "\n      " line
            if (first != "" || ++n == 8) break
        }
        close(path)
        return out
    }
    BEGIN {
        while ((getline line <knownfile) > 0) {
            if (line ~ /^#/ || split(line, f, " ") < 2) continue
            sub(/:$/, "", f[2])
            known[f[1], f[2]] = 1
        }
        close(knownfile)
    }
    $2 == "nocompile" { nocompile++; next }
    {
        units++
        for (o = 2; o <= 3; ++o) {
            order = o == 2 ? "plain" : "safe"
            split($o, field, ":")
            outcome = field[1]; warned = field[2] > 0; code = field[3]
            count[order, outcome]++
            if (outcome != "refused") written[order]++
            if (warned) warnings[order] = warnings[order] "\n  " $1 " (" field[2] ")"
            if (outcome == "breaks") {
                breaks[order]++
                broken[order] = broken[order] "\n  " $1 shown($1, order, "log", "(Error|Fatal):")
                if (warned) breakswarned[order]++
                else unwarned[order] = unwarned[order] "\n  " $1
            }
            if (outcome == "compiles" || outcome == "unchanged") {
                sound[order]++
                if (warned) { alarms[order]++; alarmed[order] = alarmed[order] "\n  " $1 }
            }
            relative = $1
            sub(/^.*\/fpcsrc\/[^\/]+\//, "", relative)
            if ((order, relative) in known) {
                if (code == "differs" || code == "inlining") stillknown[order, relative] = 1
                else stale = stale "\n  " order " " relative
            }
            if ((code == "differs" || code == "inlining") && !((order, relative) in known)) {
                failing[order]++
                if (!warned && code != "inlining") silentfailing[order] = silentfailing[order] "\n  " $1
            }
            if (code == "differs" || code == "inlining") {
                changed[order]++
                list = "\n  " $1 (code == "inlining" ? " (only inlining)" : "") shown($1, order, "differs", "")
                if (code == "inlining") inlining[order]++
                if (warned) changedwarned[order]++
                else if (code != "inlining") silent[order] = silent[order] "\n  " $1 shown($1, order, "differs", "")
                differs[order] = differs[order] list
            }
        }
        if ($4 != "-" && $5 > 0) {
            share[++shares] = $4 / $5
            inorder += $4; codeunits += $5
        }
    }
    function figures(order) {
        printf "%s order: refused %d, unchanged %d, sorted copies written %d\n", order,
            count[order, "refused"], count[order, "unchanged"], written[order] - count[order, "unchanged"]
        printf "  break: %d (warned %d); still compile: %d, with warnings %d (%s)\n",
            breaks[order], breakswarned[order], sound[order], alarms[order],
            percent(alarms[order], sound[order])
        printf "  compile to other code: %d (warned %d, only inlining %d)\n", changed[order],
            changedwarned[order], inlining[order]
    }
    END {
        if (what == "summary") {
            printf "units listed: %d, compile as they are: %d\n", NR, units
            figures("plain")
            figures("safe")
            # Insertion sort: a few hundred shares at most.
            for (i = 2; i <= shares; ++i) {
                v = share[i]
                for (j = i - 1; j >= 1 && share[j] > v; --j) share[j + 1] = share[j]
                share[j + 1] = v
            }
            median = shares % 2 ? share[(shares + 1) / 2] : (share[shares / 2] + share[shares / 2 + 1]) / 2
            printf "safe copies of the %d units with warnings in the plain order: code units in the plain order, median %s, in all %d of %d (%s)\n",
                shares, shares ? percent(median, 1) : "-", inorder, codeunits, percent(inorder, codeunits)
            if (changed["plain"] + changed["safe"] > 0)
                printf "compiled to other code (the pieces that differ):%s%s\n",
                    differs["plain"] ? "\n plain:" differs["plain"] : "",
                    differs["safe"] ? "\n safe:" differs["safe"] : ""
            exit written["plain"] == 0
        }
        failed = 0
        if (what == "breaks") {
            figures("plain")
            figures("safe")
            if (unwarned["plain"]) { printf "plain copies that break with no warning:%s\n", unwarned["plain"]; failed = 1 }
            if (sound["plain"] && 100 * alarms["plain"] > limit * sound["plain"]) {
                printf "more than %d%% false alarms in the plain order:%s\n", limit, alarmed["plain"]
                failed = 1
            }
            if (breaks["safe"]) {
                printf "safe copies that break, with the first error of each:%s\n", broken["safe"]
                failed = 1
            }
            if (warnings["safe"]) { printf "safe copies with warnings:%s\n", warnings["safe"]; failed = 1 }
        } else if (what == "samecode") {
            figures("plain")
            figures("safe")
            if (changed["safe"]) printf "safe copies that compile to other code:%s\n", differs["safe"]
            if (silent["plain"])
                printf "plain copies that compile to other code, not by inlining alone, with no warning:%s\n", silent["plain"]
            if (failing["safe"] || silentfailing["plain"]) {
                printf "of them, not in known-changes.txt:%s%s\n", failing["safe"] ? " safe " failing["safe"] : "",
                    silentfailing["plain"]
                failed = 1
            }
            if (stale) {
                printf "in known-changes.txt, but compiled to the same code now (take them out):%s\n", stale
                failed = 1
            }
        } else {
            print "check-sorted.sh: unknown judgement " what > "/dev/stderr"
            failed = 2
        }
        exit failed || written["plain"] == 0
    }' "$output/outcomes"
