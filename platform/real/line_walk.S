// The solid line walkers of the driver file, the faster forms of those of
// raster/line_walkers.hpp: a LineSteps record (raster/line_steps.hpp), whose
// address comes in EAX, walked over the frame. Lines walked right gather
// the pixels of each byte and combine the byte once when the walk leaves
// it; lines walked down combine every pixel. GS holds the frame base. EBX,
// ESI, EDI and EBP are kept for the compiled code.
#include "platform/real/assembly_facts.h"

        .code16

// LineSteps fields.
        .set    steps_offset, CGA_LINE_STEPS_OFFSET
        .set    steps_moves, CGA_LINE_STEPS_MOVES
        .set    steps_err, CGA_LINE_STEPS_ERR
        .set    steps_straight, CGA_LINE_STEPS_STRAIGHT
        .set    steps_diagonal, CGA_LINE_STEPS_DIAGONAL
        .set    steps_mask, CGA_LINE_STEPS_MASK
        .set    steps_fill, CGA_LINE_STEPS_FILL_BYTE
        .set    steps_minor, CGA_LINE_STEPS_MINOR_STEP

// Loads the record: EDI offset, ECX moves, EDX error term, ESI straight,
// EBP diagonal, EBX mask; the fill byte goes on the stack at (%esp).
.macro  load_steps
        pushl   %ebp
        pushl   %ebx
        pushl   %esi
        pushl   %edi
        movl    steps_offset(%eax), %edi
        movl    steps_moves(%eax), %ecx
        movl    steps_err(%eax), %edx
        movl    steps_straight(%eax), %esi
        movl    steps_diagonal(%eax), %ebp
        movzbl  steps_mask(%eax), %ebx
        pushw   steps_fill(%eax)
.endm

.macro  leave_steps
        popw    %ax
        popl    %edi
        popl    %esi
        popl    %ebx
        popl    %ebp
        retl
.endm

// DI one row down: to the odd bank, or from it to the next even row.
.macro  row_down
        addw    $CGA_ODD_BANK_OFFSET, %di
        jns     9f
        addw    $CGA_BANK_WRAP_STEP, %di        // past the odd bank: the next even row
9:
.endm

// DI one row up: from the odd bank to the even row of its pair, or from an
// even row to the odd row above it.
.macro  row_up
        subw    $CGA_ODD_BANK_OFFSET, %di
        cmpw    $CGA_FRAME_BIAS, %di
        jae     9f
        addw    $CGA_BANK_WRAP_UP_STEP, %di     // below the frame: the odd row above
9:
.endm

// Walking right. EAX gathers the pixels of the current byte: the masks of
// one byte never overlap, so LEA adds them without touching the flags.
// EDX holds the error term less 1, so that "above 0" is "not negative" and
// rests on SF alone: the adds set it, and LEA and ROR leave it (ROR by 2
// leaves OF undefined, which JG would read).
.macro  walk_right op, step
        xorl    %eax, %eax
        decl    %edx
1:      leal    (%eax, %ebx), %eax
        rorb    $2, %bl                 // the next pixel; CF when it opens a new byte
        jnc     2f
        andb    (%esp), %al             // a new byte: this one is done
        \op     %al, %gs:(%edi)
        xorl    %eax, %eax
        incl    %edi
        testl   %edx, %edx
        jns     6f                      // and a new row, where nothing is gathered yet
        addl    %esi, %edx
        loop    1b
        jmp     4f
2:      jns     3f
        addl    %esi, %edx
        loop    1b
        jmp     4f
3:      andb    (%esp), %al             // leaving the row: its byte is done
        \op     %al, %gs:(%edi)
        xorl    %eax, %eax
6:      \step
        addl    %ebp, %edx
        loop    1b
4:      leal    (%eax, %ebx), %eax      // the last pixel
        andb    (%esp), %al
        \op     %al, %gs:(%edi)
.endm

// Walking down. AH holds the current pixel's colour bits.
.macro  walk_down op, shift, carry
        movb    %bl, %ah
        andb    (%esp), %ah
1:      \op     %ah, %gs:(%edi)
        row_down
        testl   %edx, %edx
        jg      3f
        addl    %esi, %edx
        loop    1b
        jmp     4f
3:      \shift  $2, %bl                 // the next pixel sideways; CF when it opens a new byte
        \carry  $0, %edi
        movb    %bl, %ah
        andb    (%esp), %ah
        addl    %ebp, %edx
        loop    1b
4:      \op     %ah, %gs:(%edi)
.endm

.macro  right_walker name, op
        .section .text.\name, "ax"
        .globl  \name
\name:
        cmpb    $0, steps_minor(%eax)
        load_steps
        je      5f
        walk_right \op, row_down
        leave_steps
5:      walk_right \op, row_up
        leave_steps
.endm

.macro  down_walker name, op
        .section .text.\name, "ax"
        .globl  \name
\name:
        cmpb    $0, steps_minor(%eax)
        load_steps
        je      5f
        walk_down \op, rorb, adcl
        leave_steps
5:      walk_down \op, rolb, sbbl
        leave_steps
.endm

        right_walker cga_or_line_right, orb
        right_walker cga_xor_line_right, xorb
        down_walker cga_or_line_down, orb
        down_walker cga_xor_line_down, xorb

        .section .note.GNU-stack, "", @progbits
