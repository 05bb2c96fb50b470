// The round outline walker of the driver file, the faster form of
// WalkRoundOutline (raster/pixel.cpp, which says how the walk goes):
// cga_plot_round_outline(cx, cy, m, across, down), the first three in AX,
// DX and CX, the other two on the stack, which it pops. The walk's state
// lies in a frame on the stack (BP); CX holds x, SI the midpoint's decision
// d, DH the fill byte and DL the write mode. Every byte goes through the
// put routine of the write mode, whose address the frame holds: DI the
// byte's biased offset, AL its pixels' bits. GS holds the frame base. EBX,
// ESI, EDI and EBP are kept for the compiled code.

#include "platform/real/assembly_facts.h"

        .code16

        .if     CGA_WRITE_MODE_PAINT != 0
        .error  "the write mode byte tests as zero for paint"
        .endif

        .set    flat_below, 0           // the frame: byte 0 of the four rows,
        .set    flat_above, 2
        .set    steep_below, 4
        .set    steep_above, 6
        .set    right, 8                // each column's byte and its pixel's
        .set    left, 12                // mask (at + 2),
        .set    steep_right, 16
        .set    steep_left, 20
        .set    right_bits, 24          // the flat pairs' gathered bits,
        .set    left_bits, 25
        .set    y, 26                   // the walk's y
        .set    put, 28                 // and the put routine
        .set    frame_bytes, 30
        .set    across, frame_bytes + 20 // the arguments on the stack
        .set    down, frame_bytes + 24

        .section .text.cga_plot_round_outline, "ax"
        .globl  cga_plot_round_outline

// From a row's byte 0 to the next row's, and to the row above's.
.macro  step_down field
        addw    $CGA_ODD_BANK_OFFSET, \field(%bp)
        jns     1f
        addw    $CGA_BANK_WRAP_STEP, \field(%bp)
1:
.endm

.macro  step_up field
        subw    $CGA_ODD_BANK_OFFSET, \field(%bp)
        cmpw    $CGA_FRAME_BIAS, \field(%bp)
        jae     1f
        addw    $CGA_BANK_WRAP_UP_STEP, \field(%bp)
1:
.endm

cga_plot_round_outline:
        pushl   %ebp
        pushl   %ebx
        pushl   %esi
        pushl   %edi
        subw    $frame_bytes, %sp
        movw    %sp, %bp
        movw    %cx, y(%bp)
        movw    %ax, %bx                // cx
        movw    %dx, %si                // cy
        addw    across(%bp), %ax        // the right columns: cx + across, and + m
        leaw    right(%bp), %di
        callw   column_pair
        movw    %bx, %ax                // the left ones: cx - across, and - m
        subw    across(%bp), %ax
        negw    %cx
        leaw    left(%bp), %di
        callw   column_pair
        movw    %si, %ax                // the rows above: cy - down, and - m
        subw    down(%bp), %ax
        leaw    steep_above(%bp), %di
        callw   row_pair
        negw    %cx                     // the rows below: cy + down, and + m
        movw    %si, %ax
        addw    down(%bp), %ax
        leaw    steep_below(%bp), %di
        callw   row_pair
        movl    $1, %esi                // d = 1 - m
        subw    %cx, %si
        movb    cga_driver_data + CGA_RASTER_FILL_BYTE, %dh
        movb    cga_driver_data + CGA_RASTER_WRITE_MODE, %dl
        movw    $put_or, put(%bp)
        testb   %dl, %dl
        jz      1f
        movw    $put_xor, put(%bp)
// The first point, x = 0. Where the flat columns are one, their pixel is
// plotted once in paint and not at all in XOR; so the steep rows' pixels.
1:      movb    right + 2(%bp), %al
        movb    left + 2(%bp), %ah
        cmpw    $0, across(%bp)
        jne     2f
        movb    $0, %ah
        testb   %dl, %dl
        jz      2f
        movb    $0, %al
2:      movw    %ax, right_bits(%bp)
        cmpw    $0, down(%bp)
        jne     3f
        testb   %dl, %dl
        jnz     4f
        callw   steep_below_pixels
        jmp     4f
3:      callw   steep_pixels
4:      xorl    %ecx, %ecx              // x = 0

// A step: d and y, the flat pairs' rows and the steep columns when y
// decreases; x, the flat columns and the steep rows; then the point.
next_point:
        testw   %si, %si
        jns     5f
        leal    3(%esi, %ecx, 2), %esi  // d += 2x + 3
        jmp     6f
5:      movw    %cx, %ax                // d += 2(x - y) + 5
        subw    y(%bp), %ax
        addw    %ax, %ax
        addw    $5, %ax
        addw    %ax, %si
        decw    y(%bp)
        callw   flush_right
        callw   flush_left_write
        step_up flat_below
        step_down flat_above
        leaw    steep_right(%bp), %di
        callw   column_left
        leaw    steep_left(%bp), %di
        callw   column_right
6:      incw    %cx
        cmpb    $0x03, right + 2(%bp)
        jne     7f
        callw   flush_right
7:      leaw    right(%bp), %di
        callw   column_right
        cmpb    $0xC0, left + 2(%bp)
        jne     8f
        callw   flush_left
8:      leaw    left(%bp), %di
        callw   column_left
        step_down steep_below
        step_up steep_above
        cmpw    y(%bp), %cx
        jge     last_point
        callw   gather
        callw   steep_pixels
        jmp     next_point

// At x = y the last point is each flat image's and a steep one's: once in
// paint, not at all in XOR.
last_point:
        jne     9f
        testb   %dl, %dl
        jnz     9f
        callw   gather
9:      callw   flush_right
        callw   flush_left_write
        addw    $frame_bytes, %sp
        popl    %edi
        popl    %esi
        popl    %ebx
        popl    %ebp
        retl    $8

// The byte and mask at DI of the flat column AX, then at DI + 8 of the
// steep one AX + CX (AX and CX kept).
column_pair:
        callw   column
        addw    %cx, %ax
        addw    $steep_right - right, %di
column:
        pushw   %ax
        movb    $0xC0, %ah
        testb   $1, %al
        jz      1f
        shrb    $2, %ah
1:      testb   $2, %al
        jz      2f
        shrb    $4, %ah
2:      movb    %ah, 2(%di)
        popw    %ax
        pushw   %ax
        shrw    $2, %ax
        movw    %ax, (%di)
        popw    %ax
        retw

// The column at DI one to the right, and one to the left.
column_right:
        shrb    $2, 2(%di)
        jnz     1f
        incw    (%di)
        movb    $0xC0, 2(%di)
1:      retw

column_left:
        shlb    $2, 2(%di)
        jnz     1f
        decw    (%di)
        movb    $0x03, 2(%di)
1:      retw

// The biased offset of byte 0 of the steep row AX to DI, then of the flat
// row AX + CX to DI - 4 (AX and CX kept; DX not).
row_pair:
        callw   row
        addw    %cx, %ax
        subw    $steep_below - flat_below, %di
row:
        pushw   %ax
        shrw    $1, %ax
        sbbw    %dx, %dx
        andw    $CGA_ODD_BANK_OFFSET, %dx
        imulw   $CGA_BYTES_PER_ROW, %ax, %ax
        addw    %dx, %ax
        addw    $CGA_FRAME_BIAS, %ax
        movw    %ax, (%di)
        popw    %ax
        retw

gather:
        movb    right + 2(%bp), %al
        orb     %al, right_bits(%bp)
        movb    left + 2(%bp), %al
        orb     %al, left_bits(%bp)
        retw

// The steep images' pixels: the row above, then the row below.
steep_pixels:
        movw    steep_above(%bp), %di
        callw   steep_row
steep_below_pixels:
        movw    steep_below(%bp), %di
steep_row:
        pushw   %di
        addw    steep_right(%bp), %di
        movb    steep_right + 2(%bp), %al
        callw   *put(%bp)
        popw    %di
        addw    steep_left(%bp), %di
        movb    steep_left + 2(%bp), %al
        jmpw    *put(%bp)

// A flat pair's bits into its byte of both rows, or, as it leaves a byte
// the other pair works on too, handed to that pair.
flush_right:
        movw    right(%bp), %di
        cmpw    left(%bp), %di
        movb    $0, %al
        xchgb   %al, right_bits(%bp)
        jne     flat_write
        orb     %al, left_bits(%bp)
        retw

flush_left:
        movw    left(%bp), %di
        cmpw    right(%bp), %di
        movb    $0, %al
        xchgb   %al, left_bits(%bp)
        jne     flat_write
        orb     %al, right_bits(%bp)
        retw

flush_left_write:
        movw    left(%bp), %di
        movb    $0, %al
        xchgb   %al, left_bits(%bp)
// The bits AL into byte DI of both flat rows.
flat_write:
        movb    %al, %ah
        pushw   %di
        addw    flat_below(%bp), %di
        callw   *put(%bp)
        popw    %di
        addw    flat_above(%bp), %di
        movb    %ah, %al
        jmpw    *put(%bp)

// The bits of AL in the fill byte into the byte at DI: none left alone,
// paint in colour 3 of all four pixels stored, the others combined.
put_or:
        andb    %dh, %al
        jz      1f
        cmpb    $0xFF, %al
        je      2f
        orb     %al, %gs:(%di)
1:      retw
2:      movb    %al, %gs:(%di)
        retw

put_xor:
        andb    %dh, %al
        jz      1f
        xorb    %al, %gs:(%di)
1:      retw

        .section .note.GNU-stack, "", @progbits
