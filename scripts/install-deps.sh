#!/usr/bin/env bash
# Installs every Debian package that building, testing and playing CineCube needs.
# Idempotent: packages already present are left alone, so repeated runs are quick.
set -euo pipefail

PACKAGES=(
  # toolchain
  build-essential g++ make cmake ninja-build git pkg-config clang-format
  # libraries the engine is built on
  libsdl2-dev libsdl2-ttf-dev libsdl2-mixer-dev libepoxy-dev
  libbullet-dev libturbojpeg0-dev libpng-dev libsqlite3-dev libicu-dev
  nlohmann-json3-dev libfmt-dev libspdlog-dev libcli11-dev
  # the services server: HTTP, PostgreSQL's client library and PostgreSQL itself
  libcpp-httplib-dev libpq-dev postgresql-15
  # drawing the sample catalogue: shapes and gradients, title lettering
  libcairo2-dev libpango1.0-dev
  # tests and benchmarks
  libgtest-dev libgmock-dev googletest libbenchmark-dev
  # a font with Latin and Cyrillic, copied into the packaged assets
  fonts-dejavu-core
  # virtual display and software OpenGL for the screenshot tests
  xvfb xauth libgl1-mesa-dri libglx-mesa0
  # real pointer clicks and key presses for the live-window tests
  libx11-dev libxtst-dev
)

missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
echo "install-deps: installing ${missing[*]}"
$SUDO apt-get update -qq
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
