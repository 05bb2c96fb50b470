#!/usr/bin/env bash
# Runs a script's scene through the real driver file in DOSBox, loaded by
# the DOS test host (scripts/dosbox.sh, headless), and requires the frame it
# leaves to equal, byte for byte, the frame the native driver leaves for the
# same script.
#
# With --trace the scene runs on the tracing driver file cgatrace.exe, and
# the trace it leaves must give the scene back: replayed on the native
# driver, DOSBox's frame byte for byte; turned into a script, the same
# results and frame as the script itself.
# Usage: dos-frame-test.sh BUILD_DIR SCRIPT [--trace]
set -euo pipefail
build=$1 script=$2 tracing=${3:-}
cgahost=$build/cgahost/cgahost
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

"$cgahost" run "$script" --frame "$work/native.bin" > "$work/native.out"
if [ "$tracing" = --trace ]; then
  CGA_BUILD="$build" "$(dirname "$0")/../scripts/dosbox.sh" --headless "$script" \
    --frame "$work/dos.bin" --trace "$work/trace.bin"
else
  CGA_BUILD="$build" "$(dirname "$0")/../scripts/dosbox.sh" --headless "$script" \
    --frame "$work/dos.bin"
fi
if ! cmp -s "$work/dos.bin" "$work/native.bin"; then
  echo "the frame in DOS differs from the native driver's frame:"
  cmp -l "$work/dos.bin" "$work/native.bin" | head -20
  exit 1
fi
echo "DOS frame equals the native frame: $(basename "$script")"
[ "$tracing" = --trace ] || exit 0

# The host closes the display after the scene unless the scene did: the
# frame was saved before that last call.
"$cgahost" trace-to-script "$work/trace.bin" > "$work/traced.cgs"
last_statement=$(sed 's/#.*//' "$script" | grep -v '^[[:space:]]*$' | tail -1 | awk '{print $1}')
if [ "$last_statement" != CloseDisplay ]; then
  if [ "$(tail -1 "$work/traced.cgs")" != CloseDisplay ]; then
    echo "the trace does not end with the host's CloseDisplay"
    exit 1
  fi
  head -n -1 "$work/traced.cgs" > "$work/scene.cgs"
else
  cp "$work/traced.cgs" "$work/scene.cgs"
fi
calls=$(grep -vc '^#' "$work/scene.cgs")

"$cgahost" replay "$work/trace.bin" --calls "$calls" --frame "$work/replay.bin" --quiet > /dev/null
if ! cmp -s "$work/replay.bin" "$work/dos.bin"; then
  echo "the trace replayed natively differs from the frame in DOS:"
  cmp -l "$work/replay.bin" "$work/dos.bin" | head -20
  exit 1
fi
"$cgahost" run "$work/scene.cgs" --frame "$work/script.bin" > "$work/script.out"
if ! cmp -s "$work/script.bin" "$work/dos.bin" || ! diff "$work/native.out" "$work/script.out"; then
  echo "the trace as a script does not give the scene again"
  exit 1
fi
echo "the trace gives the scene again, replayed and as a script: $calls calls"
