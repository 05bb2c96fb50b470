// The driver's entry layer: the image start, DispatchTable, one entry point
// per slot and the load entry, and the code they share, which moves a far
// call from the host's stack onto the driver's own and back.
//
// The host's stack is not written to: an entry point leaves its entry
// number and word count in AX (which the calling convention does not
// keep), and the shared code saves everything else on the driver's stack.
#include "platform/real/assembly_facts.h"
#include "platform/real/image_layout.hpp"

        .code16

// ---- Image start: offsets 0 to 6; the notice follows at 7 -------------------

        .section .image.start, "ax"
        .globl  cga_image_start
cga_image_start:
        .byte   0xE9                    // near jump to the load entry
        .word   load_entry - (. + 2)
        .word   cga_driver_data + CGA_DEVICE_NAME_OFFSET
device_name_segment:
        .word   0                       // the load segment, relocated
        .if     . - cga_image_start != 7
        .error  "the image start must take 7 bytes"
        .endif

// The words that hold the load segment, for the relocation table.
        .section .image_relocations, "", @progbits
        .word   device_name_segment

// ---- DispatchTable ----------------------------------------------------------

        .section .rodata.dispatch_table, "a"
        .balign 2
        .globl  cga_dispatch_table
cga_dispatch_table:
#define CGA_SLOT(slot, name, words, result, clip, args)    \
        .if     . - cga_dispatch_table != 2 * (slot);      \
        .error  "the slot list must be in slot order";     \
        .endif;                                            \
        .word   slot_##slot;
#include "frame/slot_list.def"
#undef CGA_SLOT
// The load entry's number comes after the slots': its routine is the entry
// after the last slot's in the table of routines the entry layer calls.
        .set    load_entry_number, (. - cga_dispatch_table) / 2
        .globl  cga_load_entry_number
        .set    cga_load_entry_number, load_entry_number
        .section .rodata.cga_load_entry_routine, "a"
        .balign 4
        .globl  cga_load_entry_routine
cga_load_entry_routine:
        .long   cga_run_load_entry

// ---- Entry points -----------------------------------------------------------

        .section .text.entry, "ax"

// AL = entry number, AH = twice the argument words: the bytes to pop. An
// entry whose result goes into DX:AX takes no words and has AH = twice
// the words past the most (returns_dx_ax): its copy copies nothing, and
// its return alone fills DX, which the others' results leave alone.
        .set    dx_ax_None, 0
        .set    dx_ax_Ax, 0
        .set    dx_ax_Al, 0
        .set    dx_ax_DxAx, 1
        .set    returns_dx_ax, CGA_MAX_ARGUMENT_WORDS + 1
#define ENTRY_POINT(label, number, words, result)                                        \
        .if     (words) > CGA_MAX_ARGUMENT_WORDS || (dx_ax_##result && (words) != 0);    \
        .error  "an entry point pops too many words, or takes words for DX:AX";          \
        .endif;                                                                          \
label:  movw    $((2 * ((words) + returns_dx_ax * dx_ax_##result)) << 8 | (number)), %ax; \
        jmp     enter_driver;

#define CGA_SLOT(slot, name, words, result, clip, args) \
        ENTRY_POINT(slot_##slot, slot, words, result)
#include "frame/slot_list.def"
#undef CGA_SLOT

        ENTRY_POINT(load_entry, load_entry_number, 2, Ax)

// Runs entry AL with AH / 2 argument words. On entry SS:SP is the host's,
// with the far return address on top and the last argument word just above
// it. BX, CX and DX are the caller's to lose; EBP, ESI, EDI, DS, ES, FS
// and GS come back as they were (a host compiled to keep ES equal to DS
// goes on using it).
enter_driver:
        movl    %esp, %cs:host_stack
        movw    %ss, %cs:host_stack + 4
        movw    %cs, %dx
        movw    %dx, %ss                // the next instruction runs before any interrupt
        movl    $cga_stack_top, %esp
        pushw   %ax
        pushl   %ebp
        pushl   %esi
        pushl   %edi
        pushw   %ds
        pushw   %es
        pushw   %fs
        pushw   %gs
        movl    %esp, %ebp              // compiled code keeps EBP

        // Copy the words nearest the return address first, so that they
        // lie in declaration order from SP upward: BX points past the last
        // one to copy, and the jump enters the pushes that many from the end.
        movw    %cs:host_stack + 4, %ds
        movzbw  %ah, %si
        movw    %cs:host_stack, %bx
        leaw    4(%bx, %si), %bx
        jmp     *%cs:copy_table(%si)
        .irp    n, 9, 8, 7, 6, 5, 4, 3, 2, 1
copy_\n: pushw  -2 * \n(%bx)
        .endr
copy_0:
        movzbl  %al, %ecx
        movl    %esp, %eax              // the words, the entry's one argument

        // Compiled code wants SS = DS = ES (DX still holds the segment), a
        // clear direction flag and the frame base in GS.
        movw    %dx, %ds
        movw    %dx, %es
        movw    %cs:frame_base_segment, %gs
        cld
#ifdef CGA_TRACE
        pushl   %ecx                    // the tracing driver records the call first
        pushl   %eax
        movl    %ecx, %edx
        calll   cga_trace_call          // EAX = the words, EDX = the entry number
        popl    %eax
        popl    %ecx
#endif
        // The load entry's routine lies right after the slots' entries
        // (image.ld), so one indirect call serves every entry.
        calll   *cga_slot_entries(, %ecx, 4)    // EAX = the result (DX:AX by return_dx_ax)
leave_driver:
        movl    %ebp, %esp
        popw    %gs
        popw    %fs
        popw    %es
        popw    %ds
        popl    %edi
        popl    %esi
        popl    %ebp
        popw    %cx
        lssl    %cs:host_stack, %esp
        movzbw  %ch, %bx
        jmp     *%cs:return_table(%bx)


// One far return per word count, retf 2n, and the DX:AX result's.
        .irp    n, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9
return_\n: lret $(2 * \n)
        .endr
return_dx_ax:
        movl    %eax, %edx
        shrl    $16, %edx
        lret
        .if     CGA_MAX_ARGUMENT_WORDS != 9
        .error  "one far return and one copy entry per word count"
        .endif

        .section .rodata.return_table, "a"
        .balign 2
return_table:
        .irp    n, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9
        .word   return_\n
        .endr
        .word   return_dx_ax
copy_table:
        .irp    n, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9
        .word   copy_\n
        .endr
        .word   copy_0                  // returns_dx_ax
// GS for compiled code, loaded by one instruction.
frame_base_segment:
        .word   CGA_FRAME_BASE_SEGMENT

// ---- Writable data: the host's stack pointer and the driver's stack --------
// The stack is the last bytes of the load module, so that whatever block a
// host loads the image into holds it: no call writes past the file's bytes.

        .section .bss.host_stack, "aw", @nobits
        .balign 4
host_stack:
        .skip   6                       // ESP, then SS

        .if     (CGA_STACK_BYTES & 15) || CGA_STACK_BYTES < CGA_STACK_DEEPEST + CGA_STACK_MARGIN || CGA_STACK_BYTES >= CGA_STACK_DEEPEST + CGA_STACK_MARGIN + 16
        .error  "the stack takes the deepest call and the margin, in whole paragraphs"
        .endif
        .section .image.stack, "aw", @progbits
        .balign 16
        .globl  cga_stack_bottom
cga_stack_bottom:
        .skip   CGA_STACK_BYTES
        .globl  cga_stack_top
cga_stack_top:

        .section .note.GNU-stack, "", @progbits
