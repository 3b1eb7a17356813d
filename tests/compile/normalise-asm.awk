# Rewrites the assembler that Free Pascal writes for a unit (fpc -a -s) so that two
# compiles of the same code in another order of its routines give the same lines:
#
#   awk -f normalise-asm.awk FILE.s FILE.s | LC_ALL=C sort
#
# (the file is read twice: once to name the labels, once to print). Each output line is
#   SECTION <tab> INSTRUCTION <unit separator> INSTRUCTION ...
# one line for each piece of the file that starts at a section directive; sorted, the
# lines of two compiles of the same code are the same. What only the order changes:
# - the order of the pieces themselves;
# - the numbers of labels, counted across the whole file: a label is named by the piece
#   it stands in and its place there, and a data label (.Ld1, or _$UNIT$_Ld1 when other
#   units may reach it) by the data it holds, since the string a routine loads must stay
#   the same wherever its piece lands;
# - the numbers the compiler gives its type definitions as it meets them, and the
#   checksums in the names of generic specialisations, which hash such numbers;
# - the frame section, which lists a record for each routine in the routines' order: it is
#   cut at each of its labels, and its own labels only measure its records.

BEGIN { numbered = "(\\.L[a-z]+|_\\$[^$ \\t,a-z]+\\$_Ld)[0-9]+" }

function piece_key(line) {
    sub(/^[ \t]*\.section[ \t]+/, "", line)
    sub(/,.*/, "", line)
    return list "|" line
}

# Only the label's kind and number: the form that stands at the end of a string's header
# ($strlab) is the same label.
function label_of(line) {
    match(line, numbered)
    return substr(line, RSTART, RLENGTH)
}

function kind(label) {
    sub(/[0-9]+$/, "", label)
    return label
}

# LINE with the numbers of its labels dropped: the name of a data label may not hang on
# the names of others.
function unnumbered(line,    out) {
    out = ""
    while (match(line, numbered)) {
        out = out substr(line, 1, RSTART - 1) kind(substr(line, RSTART, RLENGTH))
        line = substr(line, RSTART + RLENGTH)
    }
    line = out line
    gsub(/[ \t]+/, " ", line)
    return line
}

function named(line,    out, label) {
    out = ""
    while (match(line, numbered)) {
        label = substr(line, RSTART, RLENGTH)
        out = out substr(line, 1, RSTART - 1) (label in name ? name[label] : label "?")
        line = substr(line, RSTART + RLENGTH)
    }
    line = out line
    gsub(/def[0-9A-F][0-9A-F][0-9A-F][0-9A-F][0-9A-F][0-9A-F][0-9A-F][0-9A-F]/, "def", line)
    gsub(/\$[Cc][Rr][Cc][0-9A-Fa-f][0-9A-Fa-f][0-9A-Fa-f][0-9A-Fa-f][0-9A-Fa-f][0-9A-Fa-f][0-9A-Fa-f][0-9A-Fa-f]/, "$crc", line)
    return line
}

/^# Begin asmlist / { list = $4 }

# First pass: find where each label stands, and the data each data label holds.
NR == FNR {
    if ($1 == ".section") {
        key = piece_key($0)
        frame = ($2 == ".debug_frame")
        place = 0
        data = ""
        next
    }
    if ($0 ~ "^" numbered "(\\$[A-Za-z]+)?:") {
        label = label_of($0)
        if (label in piece || label in held) next
        if (frame) {
            name[label] = ".Lframe"
        } else if (kind(label) ~ /Ld$/) {
            # Its data runs to the end of its piece or to the next label that is not a
            # data label.
            data = data " " label
            held[label] = ""
        } else {
            piece[label] = key
            spot[label] = ++place
            data = ""
        }
        next
    }
    if (data != "" && !/^#/ && !/^[ \t]*\.globl/) {
        n = split(data, pending, " ")
        for (i = 1; i <= n; ++i) held[pending[i]] = held[pending[i]] unnumbered($0) ";"
    }
    next
}

# A piece's key may hold a data label, so data labels get their names first.
FNR == 1 {
    for (label in held) name[label] = kind(label) "{" held[label] "}"
    for (label in piece) name[label] = kind(label) "<" named(piece[label]) "#" spot[label] ">"
}

# Second pass: print each piece on one line.
$1 == ".section" {
    if (out != "") print out
    key = named(piece_key($0))
    frame = ($2 == ".debug_frame")
    out = key "\t"
    next
}
/^#/ || /^[ \t]*$/ { next }
frame && $0 ~ "^" numbered ":" {
    if (out != "") print out
    out = key "\t"
    next
}
{ out = out named($0) "\037" }
END { if (out != "") print out }
