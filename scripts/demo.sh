#!/usr/bin/env bash
# Builds cgahost and renders the demo drawing to demo.png. JOBS (default:
# the number of processors) is the parallelism of the build.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
cmake --preset release >/dev/null
cmake --build --preset release -j "${JOBS:-$(nproc)}" --target cgahost
build/release/cgahost/cgahost run examples/demo.cgs --png demo.png --scale 2
echo "wrote demo.png"
