#!/usr/bin/env bash
# Builds everything under AddressSanitizer and UndefinedBehaviorSanitizer,
# the 16-bit driver file among it, and runs every test, then the browser
# tests of the page (WebAssembly, headless chromium), then fuzzes the
# dispatch table for a minute on the native driver and for a minute on the
# driver file in the emulator.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
cmake --preset check >/dev/null
cmake --build --preset check -j "$(nproc)"
ctest --preset check -j "$(nproc)"
scripts/web.sh --test
scripts/fuzz.sh 60
scripts/fuzz.sh 60 1 driver
