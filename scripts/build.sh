#!/usr/bin/env bash
# Configures and builds one tree: scripts/build.sh [plain|asan] [TARGET...] (all targets without)
set -euo pipefail
cd "$(dirname "$0")/.."
kind=${1:-plain}
shift || true
targets=()
for target in "$@"; do targets+=(--target "$target"); done
case "$kind" in
  plain) dir=build; flags=(-DCMAKE_BUILD_TYPE=RelWithDebInfo) ;;
  asan) dir=build-asan; flags=(-DCMAKE_BUILD_TYPE=Debug -DTARQ_SANITIZE=ON) ;;
  *) echo "usage: $0 [plain|asan]" >&2; exit 2 ;;
esac
# A compiler cache, where the machine has one, makes a rebuild in a fresh clone cheap: paths are
# taken relative to the clone so that clones in other folders share the cached objects.
if command -v ccache >/dev/null; then
  export CCACHE_BASEDIR="$PWD" CCACHE_NOHASHDIR=1
  flags+=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi
if [ -f "$dir/build.ninja" ]; then
  # Again, so that what was installed since (Qt after the main job) joins the build.
  cmake "$dir" >/dev/null
else
  cmake -S . -B "$dir" -G Ninja "${flags[@]}" >/dev/null
fi
cmake --build "$dir" ${targets[@]+"${targets[@]}"} -- -j"$(nproc)"
