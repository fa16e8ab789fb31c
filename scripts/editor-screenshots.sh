#!/usr/bin/env bash
# Draws the README's pictures of the editor through the built plug-in bundle, as a user sees it
# in a host, at "normal" (100 %) and "giant" (150 %), into a folder (default docs/): each one by
# velmora-editor-shot on an X server of its own (velmora-private-x):
#   scripts/editor-screenshots.sh VELMORA-PRIVATE-X VELMORA-EDITOR-SHOT BUNDLE [FOLDER]
# The build's target `editor-screenshots` runs it with the built programs and bundle; a test
# checks that the committed pictures are what it draws.
set -euo pipefail
usage="usage: editor-screenshots.sh VELMORA-PRIVATE-X VELMORA-EDITOR-SHOT BUNDLE [FOLDER]"
private_x="${1:?$usage}"
shot="${2:?$usage}"
bundle="${3:?$usage}"
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
folder="${4:-$root/docs}"
mkdir -p "$folder"
"$private_x" "$shot" "$bundle" normal "$folder/editor-normal.png"
"$private_x" "$shot" "$bundle" giant "$folder/editor-giant.png"
