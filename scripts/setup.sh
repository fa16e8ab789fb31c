#!/usr/bin/env bash
# Makes this machine ready to build and test Velmora.
#  - installs the Debian packages listed in scripts/debian-packages.txt that are missing
#    (apt-get, through sudo when not root; `apt-get update` only when something is missing);
#  - unpacks the VST3 SDK subset that Debian ships inside juce-modules-source into a cache
#    folder (no root needed, nothing of it enters the repository) and prints nothing when
#    everything is already there.
# The SDK ends up in "$VELMORA_CACHE/vst3sdk" (default ~/.cache/velmora/vst3sdk); the build
# reads it from there unless VST3_SDK_ROOT is given to CMake.
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
home="${HOME:-$(getent passwd "$(id -u)" | cut -d: -f6)}"
cache="${VELMORA_CACHE:-${XDG_CACHE_HOME:-$home/.cache}/velmora}"

say() { printf 'setup: %s\n' "$*" >&2; }

as_root() {
    if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}

wanted_packages() {
    sed -e 's/#.*//' -e 's/[[:space:]]\+$//' "$here/debian-packages.txt" | grep -v '^$'
}

missing_packages() {
    local pkg
    for pkg in $(wanted_packages); do
        if ! dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q 'install ok installed'; then
            printf '%s\n' "$pkg"
        fi
    done
}

apt_updated=0
apt_update_once() {
    if [ "$apt_updated" -eq 0 ]; then
        say "updating the package lists"
        as_root apt-get update -qq
        apt_updated=1
    fi
}

install_packages() {
    local missing
    missing="$(missing_packages)"
    [ -n "$missing" ] || return 0
    say "installing: $(echo $missing)"
    apt_update_once
    # shellcheck disable=SC2086
    as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends $missing >/dev/null
}

# The SDK subset lives inside juce-modules-source(-data). Installing those packages would pull
# in GUI development packages the plug-in does not need, so the two .deb files are downloaded
# and unpacked into the cache instead.
fetch_vst3_sdk() {
    local dest="$cache/vst3sdk"
    [ -f "$dest/pluginterfaces/base/funknown.h" ] && return 0
    say "fetching the VST3 SDK subset into $dest"
    local work
    work="$(mktemp -d)"
    trap 'rm -rf "$work"' RETURN
    if ! (cd "$work" && apt-get download -qq juce-modules-source juce-modules-source-data >/dev/null 2>&1); then
        apt_update_once
        (cd "$work" && apt-get download -qq juce-modules-source juce-modules-source-data >/dev/null 2>&1)
    fi
    local deb
    for deb in "$work"/*.deb; do
        dpkg-deb -x "$deb" "$work/root"
    done
    local sdk="$work/root/usr/share/juce/modules/juce_audio_processors/format_types/VST3_SDK"
    [ -f "$sdk/pluginterfaces/base/funknown.h" ] || { say "the VST3 SDK subset is not where expected"; return 1; }
    mkdir -p "$cache"
    rm -rf "$dest.tmp"
    cp -r "$sdk" "$dest.tmp"
    mv "$dest.tmp" "$dest"
}

install_packages
fetch_vst3_sdk
