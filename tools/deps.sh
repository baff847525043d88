#!/usr/bin/env bash
# Installs the Debian packages that building and playing need, when any is missing; with --test
# also those the test suite needs. Further package names may be given for tools that need more
# (tools/fuzz.sh asks for clang). The
# installed-game tests validate with desktop-file-validate and appstreamcli, read the manual page with
# man, and build the Debian package with CPack (dpkg-shlibdeps finds its libraries).
set -euo pipefail
# What building and playing need; ./play installs these only.
packages=(build-essential cmake ninja-build pkg-config libsdl2-dev libsdl2-image-dev libsdl2-mixer-dev
          libsdl2-ttf-dev libfontconfig-dev fonts-liberation2 fonts-dejavu-core nlohmann-json3-dev)
# What the test suite and the data tools need besides (./test passes --test): a player needs none of it.
if [ "${1:-}" = --test ]; then
  shift
  packages+=(googletest libgtest-dev libbenchmark-dev xvfb xauth xdotool python3 libvorbis-dev tiled
             desktop-file-utils appstream man-db dpkg-dev)
fi
packages+=("$@")
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0
echo "Installing: ${missing[*]}" >&2
sudo_cmd=()
[ "$(id -u)" -eq 0 ] || sudo_cmd=(sudo)
export DEBIAN_FRONTEND=noninteractive
"${sudo_cmd[@]}" apt-get update -qq
"${sudo_cmd[@]}" apt-get install -y -qq "${missing[@]}"
