// The block turner of the driver file, the faster form of that of
// image/orient_bitmap.cpp: a row of 8 x 8 pixel blocks of a quarter turn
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

        .section .note.GNU-stack, "", @progbits
