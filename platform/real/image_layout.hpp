// Numbers the entry layer (assembly), the C++ side of the real platform
// and the tests of the driver file share. Preprocessor definitions only, so
// that the assembler can include this file too.
#pragma once

// Image offset of DeviceInfo's name inside the DriverData global, which the
// far pointer at image offset 3 holds (checked against the struct in C++).
#define CGA_DEVICE_NAME_OFFSET 16

// The most argument words any entry point pops.
#define CGA_MAX_ARGUMENT_WORDS 9

// GS holds this during a call: the frame base, 4000h bytes below B800:0000.
#define CGA_FRAME_BASE_SEGMENT 0xB400

// The driver's own stack, the last bytes of the load module. Its size is
// the deepest any call was measured to take (scripts/stack-depth.sh: every
// test, the fuzz corpus and regression cases, the golden scenes), plus a
// margin for what runs on it besides the driver: the BIOS video services
// it calls and the hardware interrupts (and the resident programs hooked
// into them) that arrive during a call. A test holds the calls to the
// measured depth.
#define CGA_STACK_DEEPEST 558
#define CGA_STACK_MARGIN 512
#define CGA_STACK_BYTES 1072  // CGA_STACK_DEEPEST + CGA_STACK_MARGIN, whole paragraphs
