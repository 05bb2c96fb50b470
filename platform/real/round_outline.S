// The round outline walker of the driver file, the faster form of
// WalkRoundOutline (raster/pixel.cpp, which says how the walk goes): a
// circle's or stadium's outline from a RoundOutline record, whose address
// comes in EAX (raster/pixel.hpp). The walk's state lies in a frame on the
// stack (BP); CX holds x, SI the midpoint's decision d, DH the fill byte.
// Every byte goes through the put routine of the write mode, whose address
// the frame holds: DI the byte's biased offset, AL its pixels' bits. GS
// holds the frame base. EBX, ESI, EDI and EBP are kept for the compiled
// code.

#include "platform/real/assembly_facts.h"

        .code16

        .set    flat_below, 0           // the frame: byte 0 of the four rows,
        .set    flat_above, 2
        .set    steep_below, 4
        .set    steep_above, 6
        .set    right_byte, 8           // each column's byte and its pixel's mask,
        .set    left_byte, 10
        .set    steep_right_byte, 12
        .set    steep_left_byte, 14
        .set    right_mask, 16
        .set    left_mask, 17
        .set    steep_right_mask, 18
        .set    steep_left_mask, 19
        .set    right_bits, 20          // the flat pairs' gathered bits,
        .set    left_bits, 21
        .set    y, 22                   // the walk's y
        .set    put, 24                 // and the put routine
        .set    frame_bytes, 26

        .section .text.cga_plot_round_outline, "ax"
        .globl  cga_plot_round_outline

// A column's byte and the mask of its pixel, from the record's column.
.macro  column field, byte, mask
        movw    \field(%bx), %ax
        movb    %al, %cl
        andb    $3, %cl
        addb    %cl, %cl
        movb    $0xC0, %ch
        shrb    %cl, %ch
        movb    %ch, \mask(%bp)
        shrw    $2, %ax
        movw    %ax, \byte(%bp)
.endm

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
        movl    %eax, %ebx
        movw    CGA_OUTLINE_FLAT_BELOW(%bx), %ax
        movw    %ax, flat_below(%bp)
        movw    CGA_OUTLINE_FLAT_ABOVE(%bx), %ax
        movw    %ax, flat_above(%bp)
        movw    CGA_OUTLINE_STEEP_BELOW(%bx), %ax
        movw    %ax, steep_below(%bp)
        movw    CGA_OUTLINE_STEEP_ABOVE(%bx), %ax
        movw    %ax, steep_above(%bp)
        column  CGA_OUTLINE_FLAT_RIGHT, right_byte, right_mask
        column  CGA_OUTLINE_FLAT_LEFT, left_byte, left_mask
        column  CGA_OUTLINE_STEEP_RIGHT, steep_right_byte, steep_right_mask
        column  CGA_OUTLINE_STEEP_LEFT, steep_left_byte, steep_left_mask
        movw    CGA_OUTLINE_RADIUS(%bx), %ax
        movw    %ax, y(%bp)
        movl    $1, %esi                // d = 1 - m
        subw    %ax, %si
        movb    CGA_OUTLINE_FILL_BYTE(%bx), %dh
        movw    $put_or, put(%bp)
        cmpb    $CGA_WRITE_MODE_XOR, CGA_OUTLINE_WRITE_MODE(%bx)
        jne     1f
        movw    $put_xor, put(%bp)
1:
// The first point, x = 0. Where the flat columns are one, their pixel is
// plotted once in paint and not at all in XOR; so the steep rows' pixels.
        movb    right_mask(%bp), %al
        movb    left_mask(%bp), %ah
        movw    CGA_OUTLINE_FLAT_RIGHT(%bx), %cx
        cmpw    CGA_OUTLINE_FLAT_LEFT(%bx), %cx
        jne     2f
        movb    $0, %ah
        cmpw    $put_or, put(%bp)
        je      2f
        movb    $0, %al
2:      movb    %al, right_bits(%bp)
        movb    %ah, left_bits(%bp)
        movw    steep_below(%bp), %ax
        cmpw    steep_above(%bp), %ax
        jne     3f
        cmpw    $put_or, put(%bp)
        jne     4f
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
        shlb    $2, steep_right_mask(%bp)
        jnz     7f
        decw    steep_right_byte(%bp)
        movb    $0x03, steep_right_mask(%bp)
7:      shrb    $2, steep_left_mask(%bp)
        jnz     6f
        incw    steep_left_byte(%bp)
        movb    $0xC0, steep_left_mask(%bp)
6:      incw    %cx
        shrb    $2, right_mask(%bp)
        jnz     8f
        callw   flush_right
        incw    right_byte(%bp)
        movb    $0xC0, right_mask(%bp)
8:      shlb    $2, left_mask(%bp)
        jnz     9f
        callw   flush_left
        decw    left_byte(%bp)
        movb    $0x03, left_mask(%bp)
9:      step_down steep_below
        step_up steep_above
        cmpw    y(%bp), %cx
        jge     last_point
        callw   gather
        callw   steep_pixels
        jmp     next_point

// At x = y the last point is each flat image's and a steep one's: once in
// paint, not at all in XOR.
last_point:
        jne     10f
        cmpw    $put_or, put(%bp)
        jne     10f
        callw   gather
10:     callw   flush_right
        callw   flush_left_write
        addw    $frame_bytes, %sp
        popl    %edi
        popl    %esi
        popl    %ebx
        popl    %ebp
        retl

gather:
        movb    right_mask(%bp), %al
        orb     %al, right_bits(%bp)
        movb    left_mask(%bp), %al
        orb     %al, left_bits(%bp)
        retw

// The steep images' pixels: the row above, then the row below.
steep_pixels:
        movw    steep_above(%bp), %di
        addw    steep_right_byte(%bp), %di
        movb    steep_right_mask(%bp), %al
        callw   *put(%bp)
        movw    steep_above(%bp), %di
        addw    steep_left_byte(%bp), %di
        movb    steep_left_mask(%bp), %al
        callw   *put(%bp)
steep_below_pixels:
        movw    steep_below(%bp), %di
        addw    steep_right_byte(%bp), %di
        movb    steep_right_mask(%bp), %al
        callw   *put(%bp)
        movw    steep_below(%bp), %di
        addw    steep_left_byte(%bp), %di
        movb    steep_left_mask(%bp), %al
        jmpw    *put(%bp)

// A flat pair's bits into its byte of both rows, or, as it leaves a byte
// the other pair works on too, handed to that pair; _write puts them in.
.macro  flush name, bits, byte, other_bits, other_byte
\name:
        movw    \byte(%bp), %di
        cmpw    \other_byte(%bp), %di
        jne     \name\()_write
        movb    $0, %al
        xchgb   %al, \bits(%bp)
        orb     %al, \other_bits(%bp)
        retw
\name\()_write:
        movb    $0, %al
        xchgb   %al, \bits(%bp)
        movb    %al, %ah
        movw    \byte(%bp), %di
        addw    flat_below(%bp), %di
        callw   *put(%bp)
        movw    \byte(%bp), %di
        addw    flat_above(%bp), %di
        movb    %ah, %al
        jmpw    *put(%bp)
.endm

        flush   flush_right, right_bits, right_byte, left_bits, left_byte
        flush   flush_left, left_bits, left_byte, right_bits, right_byte

// The bits of AL in FillByte into the byte at DI: none left alone, paint
// in colour 3 of all four pixels stored, the others combined.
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
