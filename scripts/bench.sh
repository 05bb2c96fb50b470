#!/usr/bin/env bash
# Builds the optimised tree and runs the benchmarks. With no arguments it
# prints the summary: the native driver beside memset, memcpy and the peer
# library (Allegro 4 on an 8-bit memory bitmap, installed here for the
# benchmarks only), medians of five runs whose contenders are timed side by
# side in each; then the driver file's emulated instruction counts, which
# are exact, with the video traffic beside the least the calls need, and
# its size. Arguments go to the benchmark program instead.
# JOBS (default: the number of processors) is the parallelism of the build.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
if ! dpkg-query -W -f='${Status}' liballegro4-dev 2>/dev/null | grep -q "install ok installed"; then
  echo "Installing the peer library: liballegro4-dev"
  sudo=()
  [ "$(id -u)" -eq 0 ] || sudo=(sudo)
  export DEBIAN_FRONTEND=noninteractive
  "${sudo[@]}" apt-get update -qq
  "${sudo[@]}" apt-get install -y -qq --no-install-recommends liballegro4-dev
fi
cmake --preset release >/dev/null
cmake --build --preset release -j "${JOBS:-$(nproc)}" --target cga_bench
bench=build/release/bench/cga_bench
if [ $# -gt 0 ]; then
  exec "$bench" "$@"
fi

echo
echo "== Native: ns per pixel, character or call; <a>_vs_<b> is a ratio of medians timed in one run"
echo "   (driver: through the dispatch table and the host library; core: the core called directly)"
"$bench" --benchmark_filter='^BM_(Peer|Native)_' --benchmark_repetitions=5 \
  --benchmark_report_aggregates_only=true 2>/dev/null | grep '_median' | sed 's/_median//'

echo
echo "== The driver file in the emulator: instructions per pixel, character, dot or call (exact), and"
echo "   the video traffic, bytes read and written in video memory (a word counts two), over the least"
echo "   the same calls need (traffic_vs_min)"
"$bench" --benchmark_filter='^BM_Real_' 2>/dev/null | grep '^BM_' | sed 's|/iterations:1||' |
  awk '{ printf "%-44s", $1
         for (i = 2; i <= NF; i++) if ($i ~ /^(instr|video_|traffic_vs_min|est_)/) printf " %s", $i
         print "" }'
echo "   BM_Real_Demo: examples/demo.cgs after its OpenDisplay. est_386sx16_ms is an estimate of one"
echo "   redraw on a 386SX-16 with an 8-bit CGA: 4.5 clocks an instruction at 16 MHz and 1 us a video"
echo "   byte; est_instr_share is the instructions' part of it"
echo
echo "== The driver file: $(stat -c %s build/release/cgadrv.exe) bytes"
