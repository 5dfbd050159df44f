#!/usr/bin/env bash
# Installs the Debian 12 packages Cuemint needs to build, run and test.
set -euo pipefail

packages=(
  g++ cmake make pkg-config
  qt6-base-dev qt6-base-dev-tools qt6-qpa-plugins
  libmpv-dev libxcb1-dev libx11-dev
  fonts-wqy-microhei
  libuchardet-dev
  libhunspell-dev hunspell-en-us
  libpocketsphinx-dev libsphinxbase-dev pocketsphinx-en-us pocketsphinx-testdata
  xvfb xdotool x11-utils x11-xserver-utils ffmpeg
  librsvg2-bin desktop-file-utils appstream dpkg-dev file
  libavformat-dev libavcodec-dev libswresample-dev libavutil-dev libswscale-dev
  qt6-tools-dev qt6-l10n-tools qt6-translations-l10n
  espeak-ng
  dbus-daemon python3-dbus python3-gi
  at-spi2-core python3-pyatspi
)

missing=()
for package in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" || missing+=("$package")
done

if ((${#missing[@]})); then
  echo "Installing: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq "${missing[@]}"
fi
