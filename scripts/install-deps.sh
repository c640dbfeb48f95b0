#!/usr/bin/env bash
# Installs the Debian packages the build needs, only those that are missing.
# Quiet and quick when everything is already there.
set -euo pipefail

PACKAGES=(
  build-essential cmake ninja-build pkg-config git
  libsdl2-dev libsdl2-ttf-dev libsdl2-image-dev libsdl2-mixer-dev
  libunibreak-dev libphysfs-dev nlohmann-json3-dev nettle-dev libfmt-dev
  libfontconfig-dev fonts-noto-cjk
  libgtest-dev libgmock-dev libbenchmark-dev
  graphviz clang-format
  # handwriting face for the cover quote and the notebook cards (the serif face comes with noto-cjk)
  fonts-lxgw-wenkai
  # media made at build time: effects (sox), music (abc -> midi -> soundfont -> ogg), voices
  sox libsox-fmt-all abcmidi fluidsynth timgm6mb-soundfont vorbis-tools espeak-ng
  # desktop notifications
  libnotify-dev
  # sanitizer and fuzzing builds
  clang-14 libclang-rt-14-dev
  # looking at the real window (screenshots under a virtual display)
  xvfb imagemagick
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing missing packages: ${missing[*]}"
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
