// The driver's own stack, which the entry layer (assembly) places and the
// tests of the driver file look at. A preprocessor definition, so that the
// assembler can include this file too; the facts the assembly takes from the
// C++ side come from assembly_facts.cpp.
#pragma once

// The driver's own stack, the last bytes of the image in memory, past the
// end of the file.
#define CGA_STACK_BYTES 2048
