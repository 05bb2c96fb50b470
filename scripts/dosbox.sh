#!/usr/bin/env bash
# Plays a cgahost script on the driver file cgadrv.exe in DOSBox: the DOS
# test host loads the driver as a host program does and makes the script's
# calls. At a display ($DISPLAY or $WAYLAND_DISPLAY set) the drawing shows in
# a DOSBox window until a key is pressed there; elsewhere, or with
# --headless, DOSBox runs without a window. --png writes the frame that
# DOSBox's video memory held at the end, in the colours the adapter shows;
# --frame writes its 16,384 bytes as they are. --trace FILE plays the script
# on the tracing driver file cgatrace.exe instead and copies the trace it
# leaves, CGATRACE.BIN, to FILE. --tight gives the driver a block of only
# its load module, with a block of the DOS test host's right after it that
# no call may change (DOSHOST /T). --results FILE copies what the DOS test
# host wrote of each call (RESULTS.TXT: slot, AX and DX in hexadecimal).
# As with cgahost, - as SCRIPT reads standard input, and - as the FILE of
# one output writes it to standard output, the status line then going to
# standard error.
#
# Usage: scripts/dosbox.sh SCRIPT [--png FILE] [--scale N] [--frame FILE] [--trace FILE]
#                          [--tight] [--results FILE] [--headless]
# Builds what it needs in build/release (JOBS, default the number of
# processors, is the parallelism of the build); CGA_BUILD=DIR takes a built
# tree (such as build/check) instead.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)

usage() {
  echo "usage: scripts/dosbox.sh SCRIPT [--png FILE] [--scale N] [--frame FILE] [--trace FILE]" \
       "[--tight] [--results FILE] [--headless]" >&2
  exit 2
}
script="" png="" scale=1 frame="" trace="" tight="" results="" headless=""
while [ $# -gt 0 ]; do
  case "$1" in
    --png) [ $# -ge 2 ] || usage; png=$2; shift 2 ;;
    --png=*) png=${1#--png=}; shift ;;
    --scale) [ $# -ge 2 ] || usage; scale=$2; shift 2 ;;
    --scale=*) scale=${1#--scale=}; shift ;;
    --frame) [ $# -ge 2 ] || usage; frame=$2; shift 2 ;;
    --frame=*) frame=${1#--frame=}; shift ;;
    --trace) [ $# -ge 2 ] || usage; trace=$2; shift 2 ;;
    --trace=*) trace=${1#--trace=}; shift ;;
    --tight) tight=1; shift ;;
    --results) [ $# -ge 2 ] || usage; results=$2; shift 2 ;;
    --results=*) results=${1#--results=}; shift ;;
    --headless) headless=1; shift ;;
    -h|--help) sed -n '2,25s/^# \{0,1\}//p' "$0"; exit 0 ;;
    -) [ -z "$script" ] || usage; script=-; shift ;;
    -*) echo "dosbox.sh: unknown option '$1'" >&2; usage ;;
    *) [ -z "$script" ] || usage; script=$1; shift ;;
  esac
done
[ -n "$script" ] || usage
if [ "$script" != - ] && ! { [ -f "$script" ] && [ -r "$script" ]; }; then
  echo "dosbox.sh: cannot read the script $script" >&2
  exit 1
fi
# At most one output on standard output; what the script says goes to
# standard error then, and to standard output otherwise.
on_stdout=0
for output in "$png" "$frame" "$trace" "$results"; do
  [ "$output" != - ] || on_stdout=$((on_stdout + 1))
done
if [ "$on_stdout" -gt 1 ]; then
  echo "dosbox.sh: only one output can go to standard output (-)" >&2
  exit 2
fi
say() {
  if [ "$on_stdout" -eq 1 ]; then echo "$@" >&2; else echo "$@"; fi
}
shown() {
  if [ "$1" = - ]; then echo "standard output"; else echo "$1"; fi
}
# Copies a file the DOS test host left to an output (- for standard output).
put() {
  if [ "$2" = - ]; then cat "$1"; else cp "$1" "$2"; fi
}

build=${CGA_BUILD:-}
if [ -z "$build" ]; then
  "$root/scripts/deps.sh" >&2
  (cd "$root" && cmake --preset release >/dev/null &&
     cmake --build --preset release -j "${JOBS:-$(nproc)}" --target cgahost calllist doshost cgadrv_image cgatrace_image \
       >/dev/null)
  build=$root/build/release
fi

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp "$build/cgadrv.exe" "$work/CGADRV.EXE"
cp "$build/cgatrace.exe" "$work/CGATRACE.EXE"
host_command=DOSHOST
[ -z "$tight" ] || host_command="DOSHOST /T"
[ -z "$trace" ] || host_command="$host_command CGATRACE.EXE"
cp "$build/doshost/DOSHOST.COM" "$work/DOSHOST.COM"
if [ "$script" = - ]; then
  cat > "$work/script.cgs"
  "$build/tools/calllist" "$work/script.cgs" "$work/CALLS.BIN"
else
  "$build/tools/calllist" "$script" "$work/CALLS.BIN"
fi

cat > "$work/dosbox.conf" <<'CONF'
[sdl]
output=surface
[render]
scaler=normal2x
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

run=(dosbox -conf "$work/dosbox.conf" -c "mount c $work" -c "c:" -c "$host_command" -c "exit")
if [ -z "$headless" ] && { [ -n "${DISPLAY:-}" ] || [ -n "${WAYLAND_DISPLAY:-}" ]; }; then
  # The DOS test host waits for a key before the display closes.
  touch "$work/KEYWAIT.FLG"
  echo "dosbox.sh: press a key in the DOSBox window to close it" >&2
  HOME="$work" SDL_AUDIODRIVER=dummy "${run[@]}" > "$work/dosbox.log" 2>&1 || true
else
  # DOSBox exits 0 whatever happens and never exits if the program hangs:
  # bound it and judge by the files the DOS program writes.
  HOME="$work" SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy timeout 120 "${run[@]}" \
    > "$work/dosbox.log" 2>&1 || true
fi

if ! grep -q '^done' "$work/RESULTS.TXT" 2>/dev/null; then
  echo "dosbox.sh: the DOS test host did not finish:" >&2
  cat "$work/RESULTS.TXT" 2>/dev/null >&2 || echo "(no RESULTS.TXT)" >&2
  tail -20 "$work/dosbox.log" >&2
  exit 1
fi
# A line " SLOT AX DX" for each call, and the colour-select register the
# frame was shown with (the BIOS's copy), in the same colours as cgahost.
calls=$(grep -c '^ ' "$work/RESULTS.TXT" || true)
colour_select=$(awk '$1 == "colour-select" { print "0x" $2 }' "$work/RESULTS.TXT" | tr -d '\r')
written=""
if [ -n "$png" ]; then
  "$build/cgahost/cgahost" picture "$work/FRAME.BIN" --png "$png" --scale "$scale" \
    ${colour_select:+--colour-select "$colour_select"}
  written+=" $(shown "$png")"
fi
if [ -n "$frame" ]; then
  put "$work/FRAME.BIN" "$frame"
  written+=" $(shown "$frame")"
fi
if [ -n "$results" ]; then
  put "$work/RESULTS.TXT" "$results"
  written+=" $(shown "$results")"
fi
if [ -n "$trace" ]; then
  if [ ! -f "$work/CGATRACE.BIN" ]; then
    echo "dosbox.sh: the tracing driver left no CGATRACE.BIN" >&2
    exit 1
  fi
  put "$work/CGATRACE.BIN" "$trace"
  written+=" $(shown "$trace")"
fi
driver=cgadrv.exe
[ -z "$trace" ] || driver=cgatrace.exe
name=$(basename "$script")
[ "$script" != - ] || name="the script on standard input"
say "dosbox.sh: $calls calls of $name on $driver in DOSBox${written:+; wrote$written}"

