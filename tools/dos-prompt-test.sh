#!/usr/bin/env bash
# Types the driver file's name at the DOS prompt in DOSBox, as a user might:
# DOS must print the line that says what the file is, end it with exit code
# 1 and come back to the prompt for the next command.
# Usage: dos-prompt-test.sh BUILD_DIR
set -euo pipefail
build=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$build/cgadrv.exe" "$work/CGADRV.EXE"
cat > "$work/dosbox.conf" <<'CONF'
[dosbox]
machine=cga
memsize=4
[mixer]
nosound=true
[speaker]
pcspeaker=false
CONF
# DOSBox exits 0 whatever happens and never exits if a program hangs:
# bound it and judge by the files the commands leave.
HOME="$work" SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy timeout 60 \
  dosbox -conf "$work/dosbox.conf" -c "mount c $work" -c "c:" -c "CGADRV > SAID.TXT" \
  -c "IF ERRORLEVEL 1 ECHO 1> CODE.TXT" -c "ECHO back> BACK.TXT" -c "exit" \
  > "$work/dosbox.log" 2>&1 || true

fail() {
  echo "dos-prompt-test: $1"
  tail -20 "$work/dosbox.log"
  exit 1
}
grep -q '^back' "$work/BACK.TXT" 2>/dev/null || fail "DOS did not come back to the prompt"
grep -q '^This is the CGA display driver: a host program loads and calls it\.' \
  "$work/SAID.TXT" || fail "the driver file did not say what it is: $(cat "$work/SAID.TXT")"
grep -q '^It does not run on its own\.' "$work/SAID.TXT" || fail "the second line is missing"
# IF ERRORLEVEL with a redirect makes the file even when false: read it.
grep -q '^1' "$work/CODE.TXT" 2>/dev/null || fail "the exit code was not 1"
echo "dos-prompt-test: the driver file at the DOS prompt says what it is and ends"
