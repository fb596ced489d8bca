# shellcheck shell=bash
# Shared by the install tests: a scratch folder and fpsim started on a port mapped in TARQ_PORTS.
set -euo pipefail
SOURCE_DIR=$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)
BUILD_DIR=$(cd "${BUILD_DIR:-$SOURCE_DIR/build}" && pwd)
work=$(mktemp -d)
fpsim_pid=""
cleanup() {
  if [ -n "$fpsim_pid" ]; then kill -INT "$fpsim_pid" 2>/dev/null || true; wait "$fpsim_pid" 2>/dev/null || true; fi
  rm -rf "$work"
}
trap cleanup EXIT

# start_fpsim FPSIM MODEL: plays MODEL on COM7 until the script ends.
start_fpsim() {
  "$1" --model "$2" --port-name COM7 --link "$work/printer" --fiscal ABC12345678 \
    --roll "$work/roll.txt" > "$work/fpsim.out" 2> "$work/fpsim.err" &
  fpsim_pid=$!
  for _ in $(seq 1 50); do [ -s "$work/fpsim.out" ] && break; sleep 0.1; done
  [ -s "$work/fpsim.out" ] || { echo "fpsim did not start:"; cat "$work/fpsim.err"; exit 1; }
  TARQ_PORTS=$(head -n 1 "$work/fpsim.out")
  export TARQ_PORTS
}

step() { echo "== [${SECONDS}s] $*"; }
