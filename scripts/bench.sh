#!/usr/bin/env bash
# Builds the optimised tree and runs the benchmarks.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
cmake --preset release >/dev/null
cmake --build --preset release -j "$(nproc)" --target cga_bench
build/release/bench/cga_bench "$@"
