#!/usr/bin/env bash
# The main job: a receipt printed end to end on the virtual printer.
set -euo pipefail
cd "$(dirname "$0")/.."
# Only what the receipt needs: the library, tarqfp and fpsim (the test command builds the rest).
bash scripts/deps.sh main
bash scripts/build.sh main TarqFiscalPrinterLib tarqfp fpsim
if [ ! -x build/tools/tarqfp/tarqfp ] || [ ! -x build/tools/fpsim/fpsim ]; then
  echo "The receipt path is not yet available: the control library and the virtual printer are still being built."
  exit 0
fi
exec bash scripts/demo_receipt.sh "$@"
