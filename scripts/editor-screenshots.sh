#!/usr/bin/env bash
# Draws the README's pictures of a plug-in's editor through its built bundle, as a user sees it
# in a host, at "normal" (100 %) and "giant" (150 %), into a folder (default docs/) as
# NAME-normal.png and NAME-giant.png (default NAME: editor, the encoder's; the monitor's are
# "monitor"): each one by velmora-editor-shot on an X server of its own (velmora-private-x):
#   scripts/editor-screenshots.sh VELMORA-PRIVATE-X VELMORA-EDITOR-SHOT BUNDLE [FOLDER [NAME]]
# The build's target `editor-screenshots` runs it with the built programs and bundle; a test
# checks that the committed pictures are what it draws.
set -euo pipefail
usage="usage: editor-screenshots.sh VELMORA-PRIVATE-X VELMORA-EDITOR-SHOT BUNDLE [FOLDER [NAME]]"
private_x="${1:?$usage}"
shot="${2:?$usage}"
bundle="${3:?$usage}"
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
folder="${4:-$root/docs}"
name="${5:-editor}"
mkdir -p "$folder"
"$private_x" "$shot" "$bundle" normal "$folder/$name-normal.png"
"$private_x" "$shot" "$bundle" giant "$folder/$name-giant.png"
