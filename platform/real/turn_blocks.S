// The turners of the driver file (image/turn_blocks.hpp), the faster forms
// of those of image/orient_bitmap.cpp and image/screen_save.cpp.
//
// The block turner: a row of 8 x 8 pixel blocks of a quarter turn
// (a TurnBlocks record, whose address comes in EAX, image/turn_blocks.hpp),
// each block's eight bytes read, turned about its diagonal in two double
// words and written. FS holds the source's segment and ES the result's
// while it runs; ES is given back. EBX, ESI, EDI and EBP are kept for the
// compiled code.
//
// BP holds the record, SI the source byte, DI the result byte; a block is
// EBX (its rows 0 to 3, row 0 in the high byte) and EDX (rows 4 to 7). The
// record is only read: the blocks left and the next source byte are kept
// on the stack.
#include "platform/real/assembly_facts.h"

        .code16

        .set    source_offset, CGA_TURN_SOURCE
        .set    source_segment, CGA_TURN_SOURCE + 2
        .set    result_offset, CGA_TURN_RESULT
        .set    result_segment, CGA_TURN_RESULT + 2
        .set    source_step, CGA_TURN_SOURCE_STEP
        .set    result_step, CGA_TURN_RESULT_STEP
        .set    block_step, CGA_TURN_BLOCK_STEP
        .set    blocks, CGA_TURN_BLOCKS
        .set    last_bytes, CGA_TURN_LAST_BYTES
        .set    keep_high, CGA_TURN_KEEP_HIGH
        .set    keep_low, CGA_TURN_KEEP_LOW

// Four of a block's rows, one byte each, into \reg, the first the highest.
.macro  gather reg, low
        movw    $4, %cx
2:      shll    $8, \reg
        movb    %fs:(%si), \low
        addw    source_step(%bp), %si
        loop    2b
.endm

// \reg's bit pairs, then nibble pairs, swapped across the diagonal of each
// 2 x 2 and 4 x 4 square of its four rows: \reg ^= t ^ t << n, with
// t = (\reg ^ \reg >> n) & mask.
.macro  swap_across reg, n, mask
        movl    \reg, %eax
        shrl    $\n, %eax
        xorl    \reg, %eax
        andl    $\mask, %eax
        xorl    %eax, \reg
        shll    $\n, %eax
        xorl    %eax, \reg
.endm

        .section .text.cga_turn_blocks, "ax"
        .globl  cga_turn_blocks
cga_turn_blocks:
        pushl   %ebp
        pushl   %ebx
        pushl   %esi
        pushl   %edi
        pushw   %es
        movl    %eax, %ebp
        movw    source_segment(%bp), %fs
        movw    result_segment(%bp), %es
        movw    result_offset(%bp), %di
        pushw   blocks(%bp)             // 2(%esp): the blocks left
        pushw   source_offset(%bp)      // (%esp): the next block's source byte
1:      movw    (%esp), %si
        incw    (%esp)
        gather  %ebx, %bl
        gather  %edx, %dl
        andl    keep_high(%bp), %ebx
        andl    keep_low(%bp), %edx
        swap_across %ebx, 7, 0x00AA00AA
        swap_across %edx, 7, 0x00AA00AA
        swap_across %ebx, 14, 0x0000CCCC
        swap_across %edx, 14, 0x0000CCCC
        // The 4 x 4 squares across the two halves.
        movl    %edx, %eax
        shrl    $4, %eax
        andl    $0x0F0F0F0F, %eax
        movl    %ebx, %esi
        shll    $4, %esi
        andl    $0xF0F0F0F0, %esi
        andl    $0xF0F0F0F0, %ebx
        orl     %eax, %ebx
        andl    $0x0F0F0F0F, %edx
        orl     %esi, %edx
        // The block's eight result bytes, or the last block's.
        movw    %di, %si
        cmpw    $1, 2(%esp)
        je      5f
        movw    $2, %cx
3:      .rept   4
        roll    $8, %ebx
        movb    %bl, %es:(%di)
        addw    result_step(%bp), %di
        .endr
        movl    %edx, %ebx
        loop    3b
4:      leaw    (%si), %di
        addw    block_step(%bp), %di
        decw    2(%esp)
        jnz     1b
        addl    $4, %esp
        popw    %es
        popl    %edi
        popl    %esi
        popl    %ebx
        popl    %ebp
        retl
5:      movw    last_bytes(%bp), %cx
6:      roll    $8, %ebx                // the highest byte, written
        movb    %bl, %es:(%di)
        rorl    $8, %ebx
        addw    result_step(%bp), %di
        shldl   $8, %edx, %ebx          // and the pair shifted on by a byte
        shll    $8, %edx
        loop    6b
        jmp     4b

// The band turner: a screen row into a print band row (a BandRow record,
// whose address comes in EAX), a double word of four frame bytes (sixteen
// pixels) at a time into a word of two band bytes. ES holds the band's
// segment while it runs and is given back; ESI and EDI are kept.
//
// SI is the frame byte (in GS), DI the band byte, CX the double words left.
        .section .text.cga_turn_band_row, "ax"
        .globl  cga_turn_band_row
cga_turn_band_row:
        pushl   %esi
        pushl   %edi
        pushw   %es
        movl    %eax, %esi
        lesw    CGA_BAND_ROW_BAND(%si), %di
        movw    CGA_BAND_ROW_POSITION(%si), %si
        movw    $CGA_BYTES_PER_ROW / 4, %cx
        // Each pixel's two bits ORed into the lower one, then the four
        // pixels of each byte gathered into its low nibble, the leftmost in
        // bit 3.
1:      movl    %gs:(%si), %eax
        movl    %eax, %edx
        shrl    $1, %edx
        orl     %edx, %eax
        andl    $0x55555555, %eax
        movl    %eax, %edx
        shrl    $1, %edx
        orl     %edx, %eax
        andl    $0x33333333, %eax
        movl    %eax, %edx
        shrl    $2, %edx
        orl     %edx, %eax
        andl    $0x0F0F0F0F, %eax
        // Nibbles n0 to n3 of the bytes in the order read: AL takes
        // n0 n1 and bits 16 to 23 n2 n3, which go to AH.
        movl    %eax, %edx
        shll    $4, %eax
        shrl    $8, %edx
        orl     %edx, %eax
        movl    %eax, %edx
        shrl    $16, %edx
        movb    %dl, %ah
        stosw
        addw    $4, %si
        loop    1b
        popw    %es
        popl    %edi
        popl    %esi
        retl

// The byte turners (a FarBytes record, whose address comes in EAX): the
// mirror's rows copied by string moves, four bytes a step; and the
// reversal, a byte at a time, each byte's nibbles swapped and each
// reversed through a table. FS or DS holds the source's segment and ES
// the copy's while they run; DS and ES are given back, and EBX, ESI and
// EDI kept.
        .section .text.cga_mirror_rows, "ax"
        .globl  cga_mirror_rows
cga_mirror_rows:
        pushl   %ebx
        pushl   %esi
        pushl   %edi
        pushw   %ds
        pushw   %es
        movl    %eax, %ebx
        movw    CGA_FAR_BYTES_ROWS(%bx), %dx
        movw    CGA_FAR_BYTES_ROW_BYTES(%bx), %ax
        lesw    CGA_FAR_BYTES_TO(%bx), %di
        ldsw    CGA_FAR_BYTES_FROM(%bx), %si
        movw    %ax, %bx
        shrw    $2, %bx                 // BX: the row's double words, AX its bytes
1:      movw    %bx, %cx
        rep movsl
        movw    %ax, %cx
        andw    $3, %cx
        rep movsb
        subw    %ax, %si                // back over this row and the one above
        subw    %ax, %si
        decw    %dx
        jnz     1b
        popw    %es
        popw    %ds
        popl    %edi
        popl    %esi
        popl    %ebx
        retl

        .section .text.cga_reverse_bytes, "ax"
        .globl  cga_reverse_bytes
cga_reverse_bytes:
        pushl   %ebx
        pushl   %esi
        pushl   %edi
        pushw   %es
        movl    %eax, %ebx
        movw    CGA_FAR_BYTES_ROW_BYTES(%bx), %ax
        mulw    CGA_FAR_BYTES_ROWS(%bx)
        movw    %ax, %cx                // every byte of every row
        lesw    CGA_FAR_BYTES_TO(%bx), %di
        lfsw    CGA_FAR_BYTES_FROM(%bx), %si
        movw    $reversed_nibbles, %bx
1:      movb    %fs:(%si), %al
        decw    %si
        movb    %al, %ah
        andb    $0x0F, %al
        xlatb   %cs:(%bx)               // the low nibble reversed, made the high one
        shlb    $4, %al
        shrb    $4, %ah
        xchgb   %al, %ah
        xlatb   %cs:(%bx)               // and the high one reversed, made the low one
        orb     %ah, %al
        stosb
        loop    1b
        popw    %es
        popl    %edi
        popl    %esi
        popl    %ebx
        retl

        .section .rodata.cga_reverse_bytes, "a"
// Entry n: the four bits of n in reverse order.
reversed_nibbles:
        .byte   0x0, 0x8, 0x4, 0xC, 0x2, 0xA, 0x6, 0xE
        .byte   0x1, 0x9, 0x5, 0xD, 0x3, 0xB, 0x7, 0xF

        .section .note.GNU-stack, "", @progbits
