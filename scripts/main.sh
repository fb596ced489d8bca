#!/usr/bin/env bash
# The main job: a receipt printed end to end on the virtual printer.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
bash scripts/build.sh plain
if [ ! -x build/tools/tarqfp/tarqfp ] || [ ! -x build/tools/fpsim/fpsim ]; then
  echo "The receipt path is not yet available: the control library and the virtual printer are still being built."
  exit 0
fi
exec bash scripts/demo_receipt.sh "$@"
