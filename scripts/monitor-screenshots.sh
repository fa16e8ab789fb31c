#!/usr/bin/env bash
# Draws the README's pictures of Velmora Monitor's editor from resources/monitor/MonitorGUI.uidesc
# with uidesc-render, at "normal" (100 %) and "giant" (150 %), into a folder (default docs/):
#   scripts/monitor-screenshots.sh UIDESC-RENDER [FOLDER]
# The description and its art are gathered in a scratch folder first, as the bundle holds them
# (the knobs and the bypass icons are the encoder's). The build's target `monitor-screenshots`
# runs it with the built program; a test checks that the committed pictures are what it draws.
set -euo pipefail
render="${1:?usage: monitor-screenshots.sh UIDESC-RENDER [FOLDER]}"
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
folder="${2:-$root/docs}"
mkdir -p "$folder"
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
cp "$root"/resources/monitor/* "$root"/resources/knob-*.png "$root"/resources/bypass-icon-*.png "$scratch/"
"$render" "$scratch/MonitorGUI.uidesc" Editor "$folder/monitor-normal.png" --zoom 1
"$render" "$scratch/MonitorGUI.uidesc" Editor "$folder/monitor-giant.png" --zoom 1.5
