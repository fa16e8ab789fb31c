#!/usr/bin/env bash
# Makes this machine ready to build and test Velmora.
#  - installs the Debian packages listed in scripts/debian-packages.txt that are missing
#    (apt-get, through sudo when not root; `apt-get update` only when something is missing);
#  - unpacks the VST3 SDK subset and the JUCE modules with their CMake support, which Debian
#    ships inside juce-modules-source, into a cache folder (no root needed, nothing of it enters
#    the repository) and prints nothing when everything is already there.
# The SDK ends up in "$VELMORA_CACHE/vst3sdk" (default ~/.cache/velmora/vst3sdk), JUCE in
# "$VELMORA_CACHE/juce" (modules/ and cmake/); the build reads them from there unless
# VST3_SDK_ROOT or VELMORA_JUCE_ROOT is given to CMake.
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

# The VST3 SDK subset and the JUCE modules with their CMake support (for the compatibility
# test host under tests/juce-host) live in juce-modules-source(-data). Installing those packages
# would pull in GUI and web development packages that nothing here needs, so the two .deb files
# are downloaded and unpacked into the cache instead; what is already there is kept.
sdk_dest="$cache/vst3sdk"
juce_dest="$cache/juce"
have_vst3_sdk() { [ -f "$sdk_dest/pluginterfaces/base/funknown.h" ]; }
have_juce() {
    [ -f "$juce_dest/cmake/JUCEModuleSupport.cmake" ] &&
        [ -f "$juce_dest/modules/juce_audio_processors/juce_audio_processors.h" ]
}

# Copies folder $1 to $2 so that $2 is either complete or absent.
replace_folder() {
    rm -rf "$2.tmp"
    cp -r "$1" "$2.tmp"
    rm -rf "$2"
    mv "$2.tmp" "$2"
}

fetch_juce_packages() {
    have_vst3_sdk && have_juce && return 0
    say "fetching the VST3 SDK subset and the JUCE modules into $cache"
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
    local modules="$work/root/usr/share/juce/modules"
    local sdk="$modules/juce_audio_processors/format_types/VST3_SDK"
    local juce_cmake
    juce_cmake="$(echo "$work"/root/usr/lib/*/cmake/JUCE-*)"
    [ -f "$sdk/pluginterfaces/base/funknown.h" ] || { say "the VST3 SDK subset is not where expected"; return 1; }
    [ -f "$juce_cmake/JUCEModuleSupport.cmake" ] || { say "the JUCE CMake support is not where expected"; return 1; }
    mkdir -p "$cache"
    have_vst3_sdk || replace_folder "$sdk" "$sdk_dest"
    if ! have_juce; then
        # The package's JUCEConfig.cmake names the system paths, so the build includes the
        # module support files from this copy directly (tests/juce-host/CMakeLists.txt).
        mkdir -p "$work/juce"
        mv "$modules" "$work/juce/modules"
        mv "$juce_cmake" "$work/juce/cmake"
        replace_folder "$work/juce" "$juce_dest"
    fi
}

install_packages
fetch_juce_packages
