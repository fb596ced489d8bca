#!/usr/bin/env bash
# Installs the Debian packages the project builds with. Quick when they are already there.
#   scripts/deps.sh        everything: the Qt program, clang, packaging and the Python tests
#   scripts/deps.sh main   what the main job's receipt needs: the library, tarqfp and fpsim
set -euo pipefail
packages=(
  cmake ninja-build ccache g++ pkg-config
  libgtest-dev libgmock-dev libbenchmark-dev
  nlohmann-json3-dev libcli11-dev libcpp-httplib-dev
)
if [ "${1:-}" != "main" ]; then
  packages+=(
    clang libclang-rt-14-dev qt6-base-dev libgl1-mesa-dev qt6-translations-l10n
    dpkg-dev help2man lintian python3 python3-pytest
    ser2net chromium
  )
fi
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  export DEBIAN_FRONTEND=noninteractive
  $sudo apt-get update -qq
  $sudo apt-get install -y -qq "${missing[@]}"
fi
