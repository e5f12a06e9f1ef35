#!/usr/bin/env bash
# Installs every Debian package the build, the tests and the desktop game need.
# Idempotent: does nothing when all are present; runs apt-get update first when it must install.
set -euo pipefail

PACKAGES=(
  build-essential cmake ninja-build pkg-config git
  libbullet-dev librecast-dev libsdl2-dev libsdl2-mixer-dev libimgui-dev libglm-dev
  nlohmann-json3-dev libcurl4-openssl-dev libstb-dev libspdlog-dev libfmt-dev libcli11-dev
  libepoxy-dev libgtest-dev libgmock-dev libbenchmark-dev libcpp-httplib-dev
  clang
  libavformat-dev libavcodec-dev libswscale-dev
  xvfb xauth libgl1-mesa-dri libegl-mesa0 fonts-dejavu-core xdotool
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

SUDO=""
if [ "$(id -u)" -ne 0 ]; then
  SUDO="sudo"
fi
echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
$SUDO apt-get update -qq
$SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
