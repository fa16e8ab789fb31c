#!/usr/bin/env bash
# Draws the README's pictures of the editor from resources/PluginGUI.uidesc with uidesc-render, at
# "normal" (100 %) and "giant" (150 %), into a folder (default docs/):
#   scripts/editor-screenshots.sh UIDESC-RENDER [FOLDER]
# The build's target `editor-screenshots` runs it with the built program; a test checks that the
# committed pictures are what it draws.
set -euo pipefail
render="${1:?usage: editor-screenshots.sh UIDESC-RENDER [FOLDER]}"
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
folder="${2:-$root/docs}"
mkdir -p "$folder"
"$render" "$root/resources/PluginGUI.uidesc" Editor "$folder/editor-normal.png" --zoom 1
"$render" "$root/resources/PluginGUI.uidesc" Editor "$folder/editor-giant.png" --zoom 1.5
