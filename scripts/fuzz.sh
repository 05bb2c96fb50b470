#!/usr/bin/env bash
# Builds the fuzzers (clang's libFuzzer) and runs one for SECONDS (default
# 60) with JOBS processes (default 1). TARGET is
#   native  (the default) the dispatch-table fuzzer on the native driver,
#           under AddressSanitizer and UndefinedBehaviorSanitizer;
#   driver  the same inputs on the driver file in the x86 emulator, with the
#           write guard and the instruction budget, cut to 64 bytes (about a
#           dozen calls) so that a run covers many.
# Both start from the regression cases in fuzz/cases, the seed inputs in
# fuzz/seeds and the corpus of the last long campaign (fuzz/corpus.tar.gz),
# and add what they find to one corpus, build/fuzz/corpus. A finding fails
# the run and leaves its input in build/fuzz/findings/ (named driver-* when
# the driver file had it), to replay with fuzz_replay [--driver FILE] and to
# keep in fuzz/cases once the driver is mended.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-60}"
jobs="${2:-1}"
target="${3:-native}"
# An input that runs longer than its timeout is a finding. The driver
# file's inputs take longer: a dozen of its costliest calls, counted
# instruction by instruction under the sanitizers, take half a minute here.
case "$target" in
  native) fuzzer=dispatch_fuzzer prefix="" timeout=20 extra=() ;;
  driver) fuzzer=driver_file_fuzzer prefix=driver- timeout=120 extra=(-max_len=64) ;;
  *)
    echo "fuzz: unknown target '$target' (native or driver)" >&2
    exit 2
    ;;
esac
scripts/deps.sh
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "$(nproc)"
if [ "$target" = driver ]; then
  # The 16-bit driver file comes from the check preset's build.
  cmake --preset check >/dev/null
  cmake --build --preset check --target cgadrv_image
  export CGA_DRIVER_FILE="$PWD/build/check/cgadrv.exe"
fi

root="$PWD"
corpus="$root/build/fuzz/corpus"
findings="$root/build/fuzz/findings"
campaign="$root/build/fuzz/campaign-corpus"
work="$root/build/fuzz/run-$target"  # several jobs write their logs (fuzz-N.log) here
mkdir -p "$corpus" "$findings" "$campaign" "$work"
if [ -f fuzz/corpus.tar.gz ]; then
  tar -xzf fuzz/corpus.tar.gz -C "$campaign"
fi
# Slow inputs short of the timeout are no findings: libFuzzer reports them
# only at the timeout.
options=(-max_total_time="$seconds" -timeout="$timeout" -report_slow_units="$timeout"
         -print_final_stats=1
         -artifact_prefix="$findings/$prefix" "${extra[@]}")
if [ "$jobs" -gt 1 ]; then
  options+=(-jobs="$jobs" -workers="$jobs")
fi
log="$work/fuzz.log"
echo "fuzz: running $fuzzer for ${seconds} s with ${jobs} job(s); progress in $log"
status=0
(cd "$work" && "$root/build/fuzz/fuzz/$fuzzer" "${options[@]}" "$corpus" "$root/fuzz/cases" \
   "$root/fuzz/seeds" "$campaign") >"$log" 2>&1 || status=$?
if [ "$status" -ne 0 ] || [ -n "$(ls -A "$findings")" ]; then
  tail -n 80 "$log" >&2
  echo "fuzz: a finding; its input is in $findings" >&2
  exit 1
fi
grep -E "^(#[0-9]+[[:space:]]+DONE|Done|stat::)" "$log" || tail -n 5 "$log"
