#!/usr/bin/env bash
# Installs what is missing, builds the plain and the sanitizer trees, runs every test in both.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/deps.sh
bash scripts/build.sh plain
bash scripts/build.sh asan
export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
ctest --test-dir build --output-on-failure -j"$(nproc)"
ctest --test-dir build-asan --output-on-failure -j"$(nproc)"
