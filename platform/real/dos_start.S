// What DOS runs when a user types the driver file's name at the prompt: a
// line that says what the file is, then the end of the program with exit
// code 1. A host never comes here: it far-calls image offset 0. The MZ
// header names this as the entry point and the driver's own stack as the
// stack (the file maker reads both from .image_start_registers).

        .code16

        .section .text.dos_start, "ax"
dos_start:
        pushw   %cs
        popw    %ds
        movw    $not_a_program, %dx
        movb    $0x09, %ah              // display the $-terminated line
        int     $0x21
        movw    $0x4C01, %ax            // end the program, exit code 1
        int     $0x21

not_a_program:
        .ascii  "This is the CGA display driver: a host program loads and calls it.\r\n"
        .ascii  "It does not run on its own.\r\n$"

// Read by the file maker, not loaded: IP and SP for the MZ header, both
// relative to the load segment.
        .section .image_start_registers, "", @progbits
        .word   dos_start
        .word   cga_stack_top

        .section .note.GNU-stack, "", @progbits
