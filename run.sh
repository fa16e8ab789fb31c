#!/usr/bin/env bash
# The main job: sets the machine up, builds Velmora (Release) and runs the demo that pushes a
# test signal through the encoder core at a few source positions.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")"

bash scripts/setup.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build -j "$(nproc)" --target velmora-demo >/dev/null
./build/tools/velmora-demo
