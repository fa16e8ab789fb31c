#!/usr/bin/env bash
# The main job: sets the machine up, builds Velmora (Release), installs the encoder and the
# monitor into ~/.vst3, makes a short demo source and renders it with velmora-render as a third-order source
# orbiting the listener, with a picture of where the sound comes from and a headphone rendering
# of the result. Needs no audio hardware and no display. The files land in out/.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")"
# The SDK cache and the plug-in folder live in the home folder; a bare environment may not name it.
export HOME="${HOME:-$(getent passwd "$(id -u)" | cut -d: -f6)}"

bash scripts/setup.sh
echo "run.sh: building Velmora (Release) ..."
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build -j "$(nproc)" --target Velmora VelmoraMonitor velmora-render velmora-demo-source >/dev/null
cmake --build build --target install-vst3 >/dev/null
echo "run.sh: installed the plug-ins as ~/.vst3/Velmora.vst3 and ~/.vst3/Velmora Monitor.vst3 (hosts find them there)"

mkdir -p out
./build/tools/demo-source/velmora-demo-source out/demo-source.wav 8
echo "run.sh: wrote out/demo-source.wav (8 s of plucked notes, mono, 48 kHz)"

echo "run.sh: rendering it as a source orbiting once every 4 s at 4 m, third order, through the plug-in:"
./build/tools/velmora-render/velmora-render out/demo-source.wav -o out/demo-orbit.wav \
    --order 3 --orbit 4 --plot out/demo-orbit.png --binaural out/demo-orbit-binaural.wav
cat <<DONE
run.sh: done.
  out/demo-source.wav  the source
  out/demo-orbit.wav   16 channels, ACN order, SN3D (third-order Ambisonics)
  out/demo-orbit.png   where the sound comes from over time, and each channel's level
  out/demo-orbit-binaural.wav  the same mix for headphones (MIT KEMAR HRTFs): listen to it on
                       headphones and hear the plucks circle your head, starting in front
Render your own files with ./build/tools/velmora-render/velmora-render (see README.md).
DONE
