#!/usr/bin/env bash
# Builds everything under AddressSanitizer and UndefinedBehaviorSanitizer,
# the 16-bit driver file among it, and runs every test, then the browser
# tests of the page (WebAssembly, headless chromium), then fuzzes the
# dispatch table for a minute on the native driver and, at the same time,
# for a minute on the driver file in the emulator.
# JOBS (default: the number of processors) is the parallelism of the builds
# and of ctest.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=${JOBS:-$(nproc)}
start=$SECONDS
scripts/deps.sh
cmake --preset check >/dev/null
cmake --build --preset check -j "$jobs"
ctest --preset check -j "$jobs"
JOBS=$jobs scripts/web.sh --test

# The fuzzers are built once, then run side by side.
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "$jobs"
CGA_FUZZ_BUILT=1 scripts/fuzz.sh 60 1 native &
native=$!
CGA_FUZZ_BUILT=1 scripts/fuzz.sh 60 1 driver &
driver=$!
status=0
wait "$native" || status=1
wait "$driver" || status=1
[ "$status" -eq 0 ] || exit 1
echo "test.sh: every test passed and both fuzzers found nothing, in $((SECONDS - start)) s"
