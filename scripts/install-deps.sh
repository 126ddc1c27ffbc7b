#!/usr/bin/env bash
# Installs with apt-get every package the build, the tests and the program need.
# Does nothing when all of them are present.
# Usage: scripts/install-deps.sh [EXTRA_PACKAGE ...]
set -euo pipefail

# Qt Charts' CMake package looks for Qt OpenGL's (libqt6opengl6-dev). The
# tests on a real X server type with xdotool under openbox and read pictures
# with ImageMagick; the program tells the window manager what the toolkit does
# not and the window test reads the X server's own answer, both through
# libxcb. The print tests run a private CUPS scheduler with its PDF printer;
# the program asks libcups for a queue's state and a job's result.
PACKAGES=(
  build-essential cmake ninja-build pkg-config ccache mold
  qt6-base-dev qt6-base-dev-tools qt6-charts-dev libqt6opengl6-dev libqt6sql6-sqlite
  libgl1-mesa-dev qt6-translations-l10n
  libsqlite3-dev sqlite3 zlib1g-dev
  libsane-dev sane-utils libsodium-dev
  googletest libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xauth fonts-liberation poppler-utils desktop-file-utils
  xdotool openbox imagemagick x11-utils libxcb1-dev
  cups cups-client printer-driver-cups-pdf libcups2-dev
)

# Further packages a helper script needs may be named as arguments.
PACKAGES+=("$@")

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "Instalando: ${missing[*]}"
SUDO=""
if [ "$(id -u)" -ne 0 ]; then
  SUDO="sudo"
fi
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
