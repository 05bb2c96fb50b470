#!/usr/bin/env bash
# Plays a script in DOSBox on the driver file loaded into a block of only
# its load module, with a block of the DOS test host's right after it
# (scripts/dosbox.sh --tight, DOSHOST /T), and requires: no call changes a
# byte of the host's block (the DOS test host fails the run at once
# otherwise), the frame is the native driver's byte for byte, and
# SaveBuffer lies where the host interface reference's rule puts it in
# DOSBox, whose memory ends below 9FFFh: at 9BFEh for factor 1 and at
# 8BFBh below a table of 4,097 paragraphs (the script opens with both).
# Usage: dos-tight-block-test.sh BUILD_DIR SCRIPT
set -euo pipefail
build=$1 script=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

"$build/cgahost/cgahost" run "$script" --frame "$work/native.bin" --quiet > /dev/null
CGA_BUILD="$build" "$(dirname "$0")/../scripts/dosbox.sh" --headless --tight "$script" \
  --frame "$work/dos.bin" --results "$work/results.txt"
if ! cmp -s "$work/dos.bin" "$work/native.bin"; then
  echo "the frame in DOS differs from the native driver's frame:"
  cmp -l "$work/dos.bin" "$work/native.bin" | head -20
  exit 1
fi
# GetSaveBuffer (slot 4): AX 0, DX the segment, 0 while none is held.
if [ "$(grep '^ 0004 ' "$work/results.txt" | tr -d '\r')" != "$(printf ' 0004 0000 9BFE\n 0004 0000 0000\n 0004 0000 8BFB')" ]; then
  echo "SaveBuffer is not at 9BFEh, then none, then at 8BFBh in DOSBox:"
  grep '^ 0004' "$work/results.txt"
  exit 1
fi
echo "in a block of only its load module: the host's next block kept, the frame the native one's," \
  "SaveBuffer at 9BFEh and 8BFBh: $(basename "$script")"
