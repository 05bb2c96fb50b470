#!/usr/bin/env bash
# Runs a script's scene through the real driver file in DOSBox, loaded by
# the DOS test host (scripts/dosbox.sh, headless), and requires the frame it
# leaves to equal, byte for byte, the frame the native driver leaves for the
# same script.
# Usage: dos-frame-test.sh BUILD_DIR SCRIPT
set -euo pipefail
build=$1 script=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

"$build/cgahost/cgahost" run "$script" --frame "$work/native.bin" > /dev/null
CGA_BUILD="$build" "$(dirname "$0")/../scripts/dosbox.sh" --headless "$script" \
  --frame "$work/dos.bin"
if ! cmp -s "$work/dos.bin" "$work/native.bin"; then
  echo "the frame in DOS differs from the native driver's frame:"
  cmp -l "$work/dos.bin" "$work/native.bin" | head -20
  exit 1
fi
echo "DOS frame equals the native frame: $(basename "$script")"
