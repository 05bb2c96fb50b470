#!/usr/bin/env bash
# Builds the DOS test host DOSHOST.COM with the 16-bit toolchain.
# Usage: build.sh CXX SOURCE_DIR OUT_DIR
set -euo pipefail
cxx=$1 src=$2 out=$3
here="$src/host/dos"
mkdir -p "$out"
flags=(-std=c++20 -m16 -march=i386 -Os -ffreestanding -nostdlib -fno-exceptions -fno-rtti
       -fno-pic -fno-pie -fno-asynchronous-unwind-tables -fno-unwind-tables
       -fno-stack-protector -fcf-protection=none -fno-threadsafe-statics
       -mgeneral-regs-only -mpreferred-stack-boundary=2 -Wall -Wextra -Werror -I"$src" -I"$src/include")
"$cxx" "${flags[@]}" -c "$here/crt0.S" -o "$out/crt0.o"
"$cxx" "${flags[@]}" -c "$here/doshost.cpp" -o "$out/doshost.o"
ld -m elf_i386 -T "$here/com.ld" -o "$out/DOSHOST.COM" "$out/crt0.o" "$out/doshost.o"
