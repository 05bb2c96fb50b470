// The line walkers of the driver file, the faster forms of those of
// raster/line_walkers.hpp: a LineSteps record (raster/line_steps.hpp), whose
// address comes in EAX, walked over the frame. Lines walked right gather
// the pixels of each byte and put the byte in once when the walk leaves
// it (a dashed line's too, in the colour of its on pixels); lines walked
// down combine every pixel, dashed ones those of two rows in every four.
// GS holds the frame base. EBX, ESI, EDI and EBP are kept for the compiled
// code.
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

// Every walk ends here: the fill byte dropped, the kept registers back.
.macro  leave_steps
        jmp     cga_line_walk_done
.endm

        .section .text.cga_line_walk_done, "ax"
cga_line_walk_done:
        popw    %ax
        popl    %edi
        popl    %esi
        popl    %ebx
        popl    %ebp
        retl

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

// A run of pixels of one byte in BH put in: left alone when it has no
// colour bits (a dashed line's gap), or, by the paint walker, stored when
// it has all of them.
.macro  put_run op, skip
        andb    (%esp), %bh
        jz      \skip
        .ifc    \op, orb
        cmpb    $0xFF, %bh
        jne     8f
        movb    %bh, %gs:(%edi)
        jmp     \skip
8:
        .endif
        \op     %bh, %gs:(%edi)
.endm

// Walking right. BL holds the bits of the current pixel and of those to
// its right in the byte, BH the same from the pixel where the walk entered
// the byte or its row: the run the walk has gathered is BH XOR BL of the
// pixel after its last. EDX holds the error term less 1, so that "above
// 0" is "not negative" and rests on SF alone; each move tests it first,
// then shifts BL to the next pixel (0 when that opens a new byte), then
// adds to it.
.macro  walk_right op, step
        leal    -1(%ebx), %eax          // the first pixel's bits and those to its right
        orb     %al, %bl
        movb    %bl, %bh
        decl    %edx
1:      jns     3f                      // the minor axis steps at this move
        shrb    $2, %bl
        jz      2f
        addl    %esi, %edx
        loop    1b
        jmp     4f
2:      put_run \op, 7f                 // a new byte: this one is done
7:      movw    $0xFFFF, %bx
        incl    %edi
        addl    %esi, %edx
        loop    1b
        jmp     4f
3:      shrb    $2, %bl
        jnz     0f
        put_run \op, 7f                 // a new byte and a new row
7:      movw    $0xFFFF, %bx
        incl    %edi
        jmp     6f
0:      xorb    %bl, %bh                // a new row: this one's run is done
        andb    (%esp), %bh
        jz      6f
        \op     %bh, %gs:(%edi)
6:      movb    %bl, %bh
        \step
        addl    %ebp, %edx
        loop    1b
4:      movb    %bl, %al                // the last pixel ends the last run
        shrb    $2, %al
        xorb    %al, %bh
        put_run \op, 7f
7:
.endm

// Walking down. AH holds the current pixel's colour bits: the colour is
// the same in every pixel, so they turn with the mask in BL. EDX holds the
// error term less 1, as walking right. A dashed walk turns the pattern in
// BH left at every move, and the bit it turns out says whether the pixel
// is drawn: 99h puts out 1, 0, 0, 1, the pixels after the first.
.macro  walk_down op, shift, carry, dashed
        movb    %bl, %ah
        andb    (%esp), %ah
        \op     %ah, %gs:(%edi)
        .if     \dashed
        movb    $0x99, %bh
        .endif
        decl    %edx
1:      js      2f
        \shift  $2, %bl                 // the next pixel sideways; CF when it opens a new byte
        \carry  $0, %edi
        \shift  $2, %ah
        row_down
        .if     \dashed
        rolb    $1, %bh
        jnc     3f
        .endif
        \op     %ah, %gs:(%edi)
3:      addl    %ebp, %edx
        loop    1b
        jmp     4f
2:      row_down
        .if     \dashed
        rolb    $1, %bh
        jnc     3f
        .endif
        \op     %ah, %gs:(%edi)
3:      addl    %esi, %edx
        loop    1b
4:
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

.macro  down_walker name, op, dashed=0
        .section .text.\name, "ax"
        .globl  \name
\name:
        cmpb    $0, steps_minor(%eax)
        load_steps
        je      5f
        walk_down \op, rorb, adcl, \dashed
        leave_steps
5:      walk_down \op, rolb, sbbl, \dashed
        leave_steps
.endm

        right_walker cga_or_line_right, orb
        right_walker cga_xor_line_right, xorb
        down_walker cga_or_line_down, orb
        down_walker cga_xor_line_down, xorb
        down_walker cga_or_dashes_down, orb, 1
        down_walker cga_xor_dashes_down, xorb, 1

        .section .note.GNU-stack, "", @progbits
