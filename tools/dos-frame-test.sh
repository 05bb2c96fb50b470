#!/usr/bin/env bash
# Runs a script's scene through the real driver file in DOSBox, loaded by
# the DOS test host, and requires the frame it leaves to equal, byte for
# byte, the frame the native driver leaves for the same script.
# Usage: dos-frame-test.sh BUILD_DIR SCRIPT
set -euo pipefail
build=$1 script=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

cp "$build/cgadrv.exe" "$work/CGADRV.EXE"
cp "$build/doshost/DOSHOST.COM" "$work/DOSHOST.COM"
"$build/tools/calllist" "$script" "$work/CALLS.BIN"
"$build/cgahost/cgahost" run "$script" --frame "$work/native.bin" > /dev/null

cat > "$work/dosbox.conf" <<'CONF'
[sdl]
output=surface
[dosbox]
machine=cga
memsize=4
[cpu]
core=normal
cycles=max
[mixer]
nosound=true
[speaker]
pcspeaker=false
CONF

# DOSBox always exits 0 and never exits if the program hangs: bound it and
# judge by the files the DOS program writes.
SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy HOME="$work" \
  timeout 120 dosbox -conf "$work/dosbox.conf" -c "mount c $work" -c "c:" -c "DOSHOST" -c "exit" \
  > "$work/dosbox.log" 2>&1 || true

if ! grep -q '^done' "$work/RESULTS.TXT" 2>/dev/null; then
  echo "the DOS test host did not finish:"
  cat "$work/RESULTS.TXT" 2>/dev/null || echo "(no RESULTS.TXT)"
  tail -20 "$work/dosbox.log"
  exit 1
fi
if ! cmp -s "$work/FRAME.BIN" "$work/native.bin"; then
  echo "the frame in DOS differs from the native driver's frame:"
  cmp -l "$work/FRAME.BIN" "$work/native.bin" | head -20
  exit 1
fi
calls=$(($(wc -l < "$work/RESULTS.TXT") - 2))
echo "DOS frame equals the native frame: $calls calls of $(basename "$script")"
