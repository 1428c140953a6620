#!/usr/bin/env bash
# Shared set-up of both README commands: installs the Debian packages the build needs (only the
# missing ones, so running it again costs nothing) and builds the release preset.
set -euo pipefail
cd "$(dirname "$0")/.."

packages=(
  g++ cmake ninja-build pkg-config
  libsdl2-dev libsdl2-ttf-dev libsdl2-image-dev
  nlohmann-json3-dev libsqlite3-dev libcurl4-openssl-dev libbox2d-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  libcpp-httplib-dev libhiredis-dev redis-server
  fonts-dejavu-core fonts-wqy-microhei
  xvfb
)

missing=()
for pkg in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$pkg" 2>/dev/null | grep -q "install ok installed" || missing+=("$pkg")
done

if ((${#missing[@]})); then
  echo "setup: installing ${missing[*]}"
  sudo_cmd=()
  if [ "$(id -u)" -ne 0 ]; then sudo_cmd=(sudo); fi
  "${sudo_cmd[@]}" env DEBIAN_FRONTEND=noninteractive apt-get update -q
  "${sudo_cmd[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "${missing[@]}"
fi

cmake --preset release >/dev/null
cmake --build --preset release
