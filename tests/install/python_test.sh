#!/usr/bin/env bash
# The Python package's tests with pytest, against the library and fpsim of this build tree
# (TARQFP_LIBRARY, TARQFP_FPSIM). No tests collected (pytest's exit 5) is a failure too.
set -uo pipefail
cd "$(dirname "$0")/../../bindings/python" || exit 1
python=""
for candidate in /usr/bin/python3 python3; do
  if "$candidate" -c "import pytest" 2> /dev/null; then python=$candidate; break; fi
done
[ -n "$python" ] || { echo "pytest is not installed (scripts/deps.sh installs python3-pytest)"; exit 1; }
PYTHONPATH=$PWD PYTHONDONTWRITEBYTECODE=1 "$python" -m pytest -p no:cacheprovider -v tests
status=$?
[ $status -ne 5 ] || echo "pytest ran no tests"
[ $status -eq 0 ] || exit 1
