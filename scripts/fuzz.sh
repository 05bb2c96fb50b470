#!/usr/bin/env bash
# Builds the fuzzers (clang's libFuzzer) and runs one for SECONDS (default
# 60) with JOBS processes (default 1). TARGET is
#   native  (the default) the dispatch-table fuzzer on the native driver,
#           under AddressSanitizer and UndefinedBehaviorSanitizer;
#   driver  the same inputs on the driver file in the x86 emulator, with the
#           write guard and the instruction budget, cut to 64 bytes (about a
#           dozen calls) so that a run covers many.
# The native fuzzer starts from the regression cases in fuzz/cases, the
# seed inputs in fuzz/seeds, the corpus of the last long campaign
# (fuzz/corpus.tar.gz) and what earlier runs found (build/fuzz/corpus).
# The driver file runs an input some 50 times slower, so that replaying all
# of those would take minutes: a run shorter than 10 minutes starts it from
# the seeds and a sample of CGA_FUZZ_SAMPLE (default 50) inputs drawn
# afresh from the corpora, which replays in seconds (the tests replay
# fuzz/cases on both drivers); a longer run, or CGA_FUZZ_WHOLE_CORPUS=1,
# from everything. Both add what they find to build/fuzz/corpus. A finding
# fails the run and leaves its input in build/fuzz/findings/ (named
# driver-* when the driver file had it), to replay with fuzz_replay
# [--driver FILE] and to keep in fuzz/cases once the driver is mended.
#
# JOBS (default: the number of processors) is the parallelism of the
# build; CGA_FUZZ_BUILT=1 skips the build (scripts/test.sh builds once and
# runs both fuzzers side by side).
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-60}"
jobs="${2:-1}"
target="${3:-native}"
build_jobs=${JOBS:-$(nproc)}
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
if [ -z "${CGA_FUZZ_BUILT:-}" ]; then
  scripts/deps.sh
  cmake --preset fuzz >/dev/null
  cmake --build --preset fuzz -j "$build_jobs"
  if [ "$target" = driver ]; then
    # The 16-bit driver file comes from the check preset's build.
    cmake --preset check >/dev/null
    cmake --build --preset check -j "$build_jobs" --target cgadrv_image
  fi
fi
if [ "$target" = driver ]; then
  export CGA_DRIVER_FILE="$PWD/build/check/cgadrv.exe"
fi

root="$PWD"
corpus="$root/build/fuzz/corpus"
findings="$root/build/fuzz/findings"
campaign="$root/build/fuzz/campaign-corpus"
work="$root/build/fuzz/run-$target"  # several jobs write their logs (fuzz-N.log) here
mkdir -p "$corpus" "$findings" "$campaign" "$work"
# Unpacked once for both fuzzers, which may start together.
if [ -f fuzz/corpus.tar.gz ]; then
  flock "$root/build/fuzz/.campaign.lock" sh -c '
    [ "$1/.unpacked" -nt "$2" ] && exit 0
    tar -xzf "$2" -C "$1" && touch "$1/.unpacked"' sh "$campaign" fuzz/corpus.tar.gz
fi
# The folders the run starts from; libFuzzer adds what it finds to the first.
inputs=("$corpus" "$root/fuzz/cases" "$root/fuzz/seeds" "$campaign")
if [ "$target" = driver ] && [ "$seconds" -lt 600 ] && [ -z "${CGA_FUZZ_WHOLE_CORPUS:-}" ]; then
  found="$work/found" sample="$work/sample"
  rm -rf "$found" "$sample"
  mkdir -p "$found" "$sample"
  find "$corpus" "$campaign" -type f ! -name .unpacked | shuf -n "${CGA_FUZZ_SAMPLE:-50}" | xargs -r cp -t "$sample"
  inputs=("$found" "$sample" "$root/fuzz/seeds")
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
(cd "$work" && "$root/build/fuzz/fuzz/$fuzzer" "${options[@]}" "${inputs[@]}") >"$log" 2>&1 ||
  status=$?
if [ "${inputs[0]}" != "$corpus" ]; then
  find "${inputs[0]}" -type f -exec cp -n -t "$corpus" {} +
fi
# This target's findings: the driver file's are named driver-*.
if [ "$target" = driver ]; then
  left=$(find "$findings" -type f -name 'driver-*')
else
  left=$(find "$findings" -type f ! -name 'driver-*')
fi
if [ "$status" -ne 0 ] || [ -n "$left" ]; then
  tail -n 80 "$log" >&2
  echo "fuzz: a finding; its input is in $findings" >&2
  exit 1
fi
grep -E "^(#[0-9]+[[:space:]]+DONE|Done|stat::)" "$log" || tail -n 5 "$log"
