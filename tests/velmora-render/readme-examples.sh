#!/bin/bash
# Runs every velmora-render example of the README as a user would copy it, against small
# fixtures, and checks what the README shows of the program against the program itself:
#   - each command line of a ```sh block that calls ./build/tools/velmora-render/velmora-render
#     runs with the built program and bundle and must succeed;
#   - a fenced block after <!-- file: NAME --> is written to NAME first (the scene, keyframe and
#     batch files the commands use);
#   - a ```text block after <!-- output of: ARGS --> must match what the program prints for ARGS
#     (numbers may differ, not their form; a line ending in "..." is a prefix);
#   - the table of exit codes lists what --help lists.
# Usage: readme-examples.sh README PROGRAM BUNDLE EXAMPLE_AUDIO DEMO_SOURCE SCRATCH
set -u
readme=$(realpath "$1")
program=$(realpath "$2")
bundle=$(realpath "$3")
audio=$(realpath "$4")
demo=$(realpath "$5")
scratch=$6
failures=0

fail() {
    echo "readme-examples: $*" >&2
    failures=$((failures + 1))
}

rm -rf "$scratch" && mkdir -p "$scratch" && cd "$scratch" || exit 1

# The files the examples name that the README does not give.
for fixture in "voice.wav 1" "music.flac 2" "stem.aiff 1" "drums.flac 2" "pad.wav 2" "pad.flac 2"; do
    set -- $fixture
    "$audio" "$1" "$2" 1 || exit 1
done
cp /usr/share/libmysofa/default.sofa subject_008.sofa || exit 1
printf 'seconds,x,y\n0,4,0\n1,0,4\n' > drums.csv
printf '{"sources": [{"file": "voice.wav", "x": 1}, {"file": "pad.wav", "mix": true, "orbit": 4}]}\n' > band.json
mkdir -p out && "$demo" out/demo-source.wav 2 > /dev/null || exit 1

# The renderer's part of the README: from its heading to the next of the same level.
section=$(awk '/^## Offline renderer/ { inside = 1; print; next } inside && /^## / { exit } inside { print }' "$readme")
[ -n "$section" ] || { echo "readme-examples: no \"## Offline renderer\" section in $readme" >&2; exit 1; }

# Writes the marked files and lists the commands (continuation lines joined) and the outputs
# to compare, one record per line: "run<TAB>command" or "output<TAB>args<TAB>expected file".
plan=$(printf '%s\n' "$section" | awk -v dir="$scratch" '
    function flush() { if (command != "") { print "run\t" command; command = "" } }
    /^ *<!-- file: .* -->$/ { sub(/^ *<!-- file: /, ""); sub(/ -->$/, ""); target = $0; next }
    /^ *<!-- output of: .* -->$/ { sub(/^ *<!-- output of: /, ""); sub(/ -->$/, ""); outputArgs = $0; next }
    /^ *```/ {
        if (!fenced) {
            fenced = 1; language = $0; sub(/^ *```/, "", language)
            if (target != "") { writing = target; printf "" > writing }
            if (outputArgs != "") { expected = dir "/expected-" ++outputs ".txt"; printf "" > expected
                                    print "output\t" outputArgs "\t" expected }
        } else {
            flush(); fenced = 0; writing = ""; expected = ""; target = ""; outputArgs = ""
        }
        next
    }
    fenced && writing != "" { line = $0; sub(/^  /, "", line); print line >> writing }
    fenced && expected != "" { line = $0; sub(/^  /, "", line); print line >> expected }
    fenced && language == "sh" {
        line = $0; sub(/^ +/, "", line)
        if (command != "") { command = command " " line } else if (line ~ /^\.\/build\/tools\/velmora-render\/velmora-render /) { command = line } else { next }
        if (command ~ /\\$/) { sub(/ *\\$/, "", command) } else { flush() }
    }
')

normalised() { perl -pe 's/(\d+)\.(\d+)/"N." . ("d" x length($2))/ge; s/\d+/N/g'; }

commands=0
while IFS=$'\t' read -r kind first second; do
    case $kind in
    run)
        commands=$((commands + 1))
        line=${first#./build/tools/velmora-render/velmora-render }
        if ! eval "\"\$program\" $line --plugin \"\$bundle\"" > "run-$commands.out" 2> "run-$commands.err"; then
            fail "README example failed: $first"
            sed 's/^/    /' "run-$commands.err" >&2
        fi
        ;;
    output)
        if ! eval "\"\$program\" $first --plugin \"\$bundle\"" > shown.out 2> shown.err; then
            fail "the command of an output the README shows failed: $first"
            sed 's/^/    /' shown.err >&2
            continue
        fi
        while IFS= read -r want; do
            [ -n "$want" ] || continue
            pattern=$(printf '%s\n' "$want" | normalised)
            found=0
            while IFS= read -r got; do
                got=$(printf '%s\n' "$got" | normalised)
                if [ "${pattern%...}" != "$pattern" ]; then
                    [ "${got#"${pattern%...}"}" != "$got" ] && found=1
                else
                    [ "$got" = "$pattern" ] && found=1
                fi
            done < shown.out
            [ $found = 1 ] || fail "the README shows a line the program does not print in this form: $want"$'\n'"    it prints: $(cat shown.out)"
        done < "$second"
        ;;
    esac
done <<< "$plan"
[ $commands -ge 5 ] || fail "found only $commands example commands in the README"

# The exit codes: the README's table against --help.
readmeCodes=$(printf '%s\n' "$section" | sed -n 's/^| \([0-9][0-9]*\) | \(.*\) |$/\1 \2/p' | tr -d '`')
helpCodes=$("$program" --help | sed -n '/^Exit codes:/,$p' | sed -n 's/^  \([0-9][0-9]*\)  *\(.*\)$/\1 \2/p' | grep -v '^0 ')
[ -n "$readmeCodes" ] || fail "no table of exit codes in the README"
if [ "$readmeCodes" != "$helpCodes" ]; then
    fail "the README's exit codes differ from --help:"$'\n'"$(diff <(printf '%s\n' "$readmeCodes") <(printf '%s\n' "$helpCodes"))"
fi

if [ $failures -gt 0 ]; then
    echo "readme-examples: $failures failure(s) in $commands commands" >&2
    exit 1
fi
echo "readme-examples: $commands commands of the README ran, and what it shows of the program matches"
