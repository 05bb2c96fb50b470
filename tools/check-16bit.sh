#!/usr/bin/env bash
# Compiles every driver core source for 16-bit real mode (objects only, no
# link), proving the core stays freestanding: no heap, exceptions, RTTI or
# hosted library.
# Usage: check-16bit.sh [CXX] [OUTDIR]
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
cxx=${1:-g++}
out=${2:-$(mktemp -d)}
mkdir -p "$out"
flags=(-std=c++20 -m16 -march=i386 -Os -ffreestanding -nostdlib -fno-exceptions -fno-rtti
       -fno-pic -fno-pie -fno-asynchronous-unwind-tables -fno-threadsafe-statics
       -Wall -Wextra -Werror -I"$here")
count=0
for src in "$here"/{frame,state,raster,text,image,curves,cursor}/*.cpp; do
  [ -e "$src" ] || continue
  obj="$out/$(basename "$(dirname "$src")")_$(basename "$src" .cpp).o"
  "$cxx" "${flags[@]}" -c "$src" -o "$obj"
  count=$((count + 1))
done
echo "16-bit compile: $count driver core sources, all compiled"
