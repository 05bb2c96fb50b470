// The driver's own stack, which the entry layer (assembly) places and the
// tests of the driver file look at: preprocessor definitions, so that the
// assembler can include this file too. The facts the assembly takes from
// the C++ side come from assembly_facts.cpp.
#pragma once

// The stack is the last bytes of the load module. Its size is
// the deepest any call was measured to take (scripts/stack-depth.sh: every
// test, the fuzz corpus and regression cases, the golden scenes), plus a
// margin for what runs on it besides the driver: the BIOS video services
// it calls and the hardware interrupts (and the resident programs hooked
// into them) that arrive during a call. A test holds the calls to the
// measured depth.
#define CGA_STACK_DEEPEST 534
#define CGA_STACK_MARGIN 512
#define CGA_STACK_BYTES 1056  // CGA_STACK_DEEPEST + CGA_STACK_MARGIN, whole paragraphs
