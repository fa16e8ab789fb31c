#!/usr/bin/env bash
# Measures velmora-render --batch against the same renders run one after another, in one run:
# JOBS third-order renders of a 60 s mono 48 kHz source, as one batch with the default -j (one
# worker per core the process may use) and as JOBS separate runs, taken in turns. The outputs go
# to /dev/null, so that the encoding is measured and not the disk; with the mode "files" each
# goes to its own file in FOLDER (184 MB each), removed before the next round is timed. Prints
# each round, the medians and the ratio serial / batch.
# Usage: bench/batch_vs_serial.sh [BUILD_DIR] [ROUNDS] [JOBS] [null|files] [FOLDER]
#   BUILD_DIR defaults to build (a Release build with velmora-render, velmora-demo-source and the
#   bundle built), ROUNDS to 3, JOBS to 32, the mode to null, FOLDER to a new temporary folder.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
build="${1:-build}"
rounds="${2:-3}"
jobs="${3:-32}"
mode="${4:-null}"
folder="${5:-}"
render="$build/tools/velmora-render/velmora-render"
source_tool="$build/tools/demo-source/velmora-demo-source"
bundle="$build/Velmora.vst3"
for needed in "$render" "$source_tool" "$bundle"; do
    [ -e "$needed" ] || { echo "batch_vs_serial.sh: $needed is missing; build it first" >&2; exit 2; }
done
[ "$mode" = null ] || [ "$mode" = files ] || { echo "batch_vs_serial.sh: the mode is null or files" >&2; exit 2; }
if [ -z "$folder" ]; then
    folder="$(mktemp -d)"
    trap 'rm -rf "$folder"' EXIT
fi

"$source_tool" "$folder/source.wav" 60
output_of() { if [ "$mode" = null ]; then echo /dev/null; else echo "$folder/out-$1.wav"; fi; }
{
    printf '{"jobs": ['
    for ((j = 1; j <= jobs; j++)); do
        [ "$j" = 1 ] || printf ', '
        printf '{"file": "source.wav", "orbit": %d, "output": "%s"}' "$j" "$(output_of "$j")"
    done
    printf ']}\n'
} > "$folder/batch.json"

seconds_of() {
    local start end
    start="$EPOCHREALTIME"
    "$@"
    end="$EPOCHREALTIME"
    echo "$start $end" | awk '{printf "%.4f", $2 - $1}'
}
serial() {
    for ((j = 1; j <= jobs; j++)); do
        "$render" "$folder/source.wav" --orbit "$j" -o "$(output_of "$j")" --plugin "$bundle" --quiet
    done
}
clean() { rm -f "$folder"/out-*.wav; sync; }

batches=()
serials=()
for ((round = 1; round <= rounds; round++)); do
    clean
    b="$(seconds_of "$render" --batch "$folder/batch.json" --plugin "$bundle" --quiet)"
    [ "$mode" = null ] || { sync; b="$(awk -v b="$b" -v s="$(seconds_of sync)" 'BEGIN {printf "%.4f", b + s}')"; }
    batches+=("$b")
    clean
    s="$(seconds_of serial)"
    [ "$mode" = null ] || s="$(awk -v a="$s" -v s="$(seconds_of sync)" 'BEGIN {printf "%.4f", a + s}')"
    serials+=("$s")
    echo "round $round: batch $b s, one after another $s s"
done
clean

median() { printf '%s\n' "$@" | sort -g | awk '{v[NR] = $1} END {print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2}'; }
b="$(median "${batches[@]}")"
s="$(median "${serials[@]}")"
echo "$jobs jobs to $mode on $(nproc) usable cores, rounds $rounds"
echo "median batch $b s, median one after another $s s, ratio $(awk -v b="$b" -v s="$s" 'BEGIN {printf "%.1f", s / b}')"
