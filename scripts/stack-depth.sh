#!/usr/bin/env bash
# Measures how deep the driver file's own stack is used: every test, the
# fuzz regression cases, work scripts, seeds and merged corpus, the example
# scripts and the golden scenes, played with CGA_STACK_REPORT set, so that
# every emulator backend keeps the driver's stack filled with a pattern
# before each call and reports the deepest call it saw. Prints the deepest
# calls and the stack's size.
#
# Usage: scripts/stack-depth.sh [--no-tests]   (--no-tests: all but the test suite)
# The tests run in the check preset's tree, the fuzz inputs on the
# release tree's fuzz_replay (the driver files of both trees are the same
# bytes); it builds what it needs. JOBS (default: the number of
# processors) is the parallelism of the builds and of ctest.
set -euo pipefail
cd "$(dirname "$0")/.."
jobs=${JOBS:-$(nproc)}
tests=1
[ "${1:-}" = --no-tests ] && tests=0
cmake --preset check >/dev/null && cmake --build --preset check -j "$jobs" >/dev/null
cmake --preset release >/dev/null &&
  cmake --build --preset release -j "$jobs" --target fuzz_replay cgadrv_image cgatrace_image >/dev/null
report=$(mktemp)
work=$(mktemp -d)
trap 'rm -f "$report"; rm -rf "$work"' EXIT

export CGA_STACK_REPORT=$report
if [ "$tests" = 1 ]; then
  ctest --preset check -j "$jobs" -LE dosbox > "$work/ctest.log" ||
    { echo "stack-depth.sh: tests failed:" >&2; grep -A3 'tests failed' "$work/ctest.log" >&2; }
fi
# The inputs in six shards, each played by a fuzz_replay of its own.
mkdir -p "$work/corpus"
tar xzf fuzz/corpus.tar.gz -C "$work/corpus"
find fuzz/cases fuzz/seeds -type f ! -name README -exec cp {} "$work/corpus" \;
n=0
for input in "$work/corpus"/*; do
  mkdir -p "$work/shard$((n % 6))"
  mv "$input" "$work/shard$((n % 6))/"
  n=$((n + 1))
done
for driver in cgadrv cgatrace; do
  for shard in "$work"/shard*; do
    build/release/fuzz/fuzz_replay --driver "build/release/$driver.exe" "$shard" \
      > "$shard-$driver.log" 2>&1 &
  done
  wait
done
grep -h "^deepest call" "$work"/shard*-cgadrv.log | sort -t: -k2 -n | tail -1 || true
for scene in examples/*.cgs tests/golden/*.cgs fuzz/work/*.cgs; do
  build/check/cgahost/cgahost run "$scene" --driver build/check/cgadrv.exe --quiet > /dev/null ||
    true
done

echo "Deepest calls on the driver's own stack (bytes, operation, program):"
sort -t "$(printf '\t')" -k1,1nr "$report" | awk -F '\t' '!seen[$2]++' | head -10 | cut -c1-160
size=$(sed -n 's/^#define CGA_STACK_BYTES \(.*\)$/\1/p' platform/real/image_layout.hpp)
echo "The stack: CGA_STACK_BYTES = $size (platform/real/image_layout.hpp)"
