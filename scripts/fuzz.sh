#!/usr/bin/env bash
# Builds the dispatch-table fuzzer (clang's libFuzzer, AddressSanitizer and
# UndefinedBehaviorSanitizer) and runs it for SECONDS (default 60) with JOBS
# processes (default 1), starting from the regression cases in fuzz/cases,
# the seed inputs in fuzz/seeds and the corpus of the last long campaign
# (fuzz/corpus.tar.gz). A finding fails the run and leaves its
# input in build/fuzz/findings/, to replay with fuzz_replay and to keep in
# fuzz/cases once the driver is mended.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-60}"
jobs="${2:-1}"
scripts/deps.sh
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "$(nproc)"

root="$PWD"
corpus="$root/build/fuzz/corpus"
findings="$root/build/fuzz/findings"
campaign="$root/build/fuzz/campaign-corpus"
mkdir -p "$corpus" "$findings" "$campaign"
if [ -f fuzz/corpus.tar.gz ]; then
  tar -xzf fuzz/corpus.tar.gz -C "$campaign"
fi
options=(-max_total_time="$seconds" -timeout=20 -print_final_stats=1 -artifact_prefix="$findings/")
if [ "$jobs" -gt 1 ]; then
  options+=(-jobs="$jobs" -workers="$jobs")
fi
log="$root/build/fuzz/fuzz.log"
echo "fuzz: running for ${seconds} s with ${jobs} job(s); progress in $log"
status=0
# Several jobs write their logs (fuzz-N.log) into the current folder.
(cd build/fuzz && fuzz/dispatch_fuzzer "${options[@]}" "$corpus" "$root/fuzz/cases" "$root/fuzz/seeds" "$campaign") \
  >"$log" 2>&1 || status=$?
if [ "$status" -ne 0 ] || [ -n "$(ls -A "$findings")" ]; then
  tail -n 80 "$log" >&2
  echo "fuzz: a finding; its input is in $findings" >&2
  exit 1
fi
grep -E "^(#[0-9]+[[:space:]]+DONE|Done|stat::)" "$log" || tail -n 5 "$log"
