#!/usr/bin/env bash
# Installs the Debian packages the project needs, only those that are missing.
# Idempotent: a second run installs nothing and does not touch the network.
set -euo pipefail

PACKAGES=(
  cmake ninja-build g++ pkg-config
  libgtest-dev libgmock-dev libbenchmark-dev
  libglm-dev nlohmann-json3-dev libsqlite3-dev
  libbullet-dev librecast-dev libcurl4-openssl-dev libspng-dev
  libcpp-httplib-dev libcli11-dev
  libsdl2-dev libsdl2-ttf-dev fonts-dejavu-core
  libtinygltf-dev            # the window's models (glTF 2.0 .glb)
  xvfb xauth libgl1-mesa-dri
  dpkg-dev
  python3                    # the asset and contract checks of the suite, the generators
  clang libclang-rt-14-dev   # the fuzz preset (scripts/fuzz.sh): clang 14 with libFuzzer
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if ((${#missing[@]})); then
  echo "setup: installing ${missing[*]}"
  SUDO=""
  if [[ $(id -u) -ne 0 ]]; then SUDO="sudo"; fi
  $SUDO apt-get update
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y --no-install-recommends "${missing[@]}"
fi
