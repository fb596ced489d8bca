#!/usr/bin/env bash
# Configures and builds one tree: scripts/build.sh [plain|main|asan] [TARGET...] (all targets
# without). "main" is the plain tree as the main job first configures it: line tables only as
# debug information, which takes a third off the compile and still names file and line in a
# backtrace (the asan tree keeps full debug information for the debugger).
set -euo pipefail
cd "$(dirname "$0")/.."
kind=${1:-plain}
shift || true
targets=()
for target in "$@"; do targets+=(--target "$target"); done
case "$kind" in
  plain) dir=build; flags=(-DCMAKE_BUILD_TYPE=RelWithDebInfo) ;;
  main) dir=build; flags=(-DCMAKE_BUILD_TYPE=RelWithDebInfo
          "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O2 -g1 -DNDEBUG" "-DCMAKE_C_FLAGS_RELWITHDEBINFO=-O2 -g1 -DNDEBUG") ;;
  asan) dir=build-asan; flags=(-DCMAKE_BUILD_TYPE=Debug -DTARQ_SANITIZE=ON) ;;
  *) echo "usage: $0 [plain|main|asan]" >&2; exit 2 ;;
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
