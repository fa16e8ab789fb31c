#!/usr/bin/env bash
# Measures velmora-render against the raw write of the same bytes, in one run: a render of a 60 s
# mono 48 kHz source (at third order 16 channels of 32-bit float, 184 MB) and `dd` writing as
# many bytes to a new file in the same folder, taken in turns so that both meet the same state of
# the machine. Every output is removed before the next command is timed, so neither pays for
# freeing an old file's pages. Prints each round, the medians and the ratio render / dd, and the
# renderer's own --timing line of its median round.
# Usage: bench/render_vs_dd.sh [BUILD_DIR] [ROUNDS] [FOLDER] [ORDER]
#   BUILD_DIR defaults to build (a Release build with velmora-render, velmora-demo-source and the
#   bundle built), ROUNDS to 7, FOLDER (where the files are written; "" for the default) to a new
#   temporary folder, ORDER (1, 2 or 3) to 3.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
build="${1:-build}"
rounds="${2:-7}"
folder="${3:-}"
order="${4:-3}"
render="$build/tools/velmora-render/velmora-render"
source_tool="$build/tools/demo-source/velmora-demo-source"
bundle="$build/Velmora.vst3"
for needed in "$render" "$source_tool" "$bundle"; do
    [ -e "$needed" ] || { echo "render_vs_dd.sh: $needed is missing; build it first" >&2; exit 2; }
done
if [ -z "$folder" ]; then
    folder="$(mktemp -d)"
    trap 'rm -rf "$folder"' EXIT
fi

"$source_tool" "$folder/source.wav" 60
# One render untimed: it gives the size, and the bundle and the source are then in the page cache
# for every timed round as the dd's /dev/zero is.
"$render" "$folder/source.wav" -o "$folder/out.wav" --x 2 --y 1 --order "$order" --plugin "$bundle" --quiet
bytes="$(stat -c %s "$folder/out.wav")"
rm -f "$folder/out.wav"

# Wall-clock seconds of one command, from bash's microsecond clock.
seconds_of() {
    local start end
    start="$EPOCHREALTIME"
    "$@"
    end="$EPOCHREALTIME"
    echo "$start $end" | awk '{printf "%.4f", $2 - $1}'
}

renders=()
dds=()
timings=()
for ((round = 1; round <= rounds; round++)); do
    sync
    t="$(seconds_of "$render" "$folder/source.wav" -o "$folder/out.wav" --x 2 --y 1 --order "$order" \
        --plugin "$bundle" --quiet --timing 2>"$folder/timing.txt")"
    renders+=("$t")
    timings+=("$t $(grep '^timing:' "$folder/timing.txt")")
    rm -f "$folder/out.wav"
    sync
    d="$(seconds_of dd if=/dev/zero of="$folder/dd.bin" bs=1M count="$bytes" iflag=count_bytes status=none)"
    dds+=("$d")
    rm -f "$folder/dd.bin"
    echo "round $round: render $t s, dd $d s"
done

median() { printf '%s\n' "$@" | sort -g | awk '{v[NR] = $1} END {print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2}'; }
r="$(median "${renders[@]}")"
d="$(median "${dds[@]}")"
echo "order $order, bytes $bytes, rounds $rounds"
echo "median render $r s, median dd $d s, ratio $(awk -v r="$r" -v d="$d" 'BEGIN {printf "%.2f", r / d}')"
printf '%s\n' "${timings[@]}" | sort -g | sed -n "$(((rounds + 1) / 2))p" | cut -d' ' -f2-
