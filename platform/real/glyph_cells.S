// The glyph writers of the driver file, the faster forms of that of
// text/cell_run.hpp: a string's bitmap-font cells (a CellRun record, whose
// address comes in EAX), each cell's rows from the bottom one up and then
// its bar row. Off a byte each row is shifted into three bytes, the third
// kept in the record's carry and merged into the next cell's first. GS
// holds the frame base. EBX, ESI, EDI and EBP are kept for the compiled
// code.
//
// BP holds the record, SI the glyph row, DI the row's index into the
// record's rows (twice the row), BX the frame byte, AX the row's bytes,
// CH the cell's code. Labels 7 to 9 belong to the macros of single steps.
#include "platform/real/assembly_facts.h"

        .code16

        .set    run_codes, CGA_CELL_RUN_CODES
        .set    run_font, CGA_CELL_RUN_FONT
        .set    run_count, CGA_CELL_RUN_COUNT
        .set    run_column, CGA_CELL_RUN_COLUMN
        .set    run_row, CGA_CELL_RUN_ROW
        .set    run_carry, CGA_CELL_RUN_CARRY
        .set    run_fill, CGA_CELL_RUN_FILL
        .set    run_shift, CGA_CELL_RUN_SHIFT
        .set    rows_end, 2 * CGA_CELL_ROWS     // the index of the bar row

// \reg into the frame byte at GS:\disp(%bx): nothing when it is 0, a
// store when it is FFh (every pixel colour 3), else an OR.
.macro  put_or reg, disp
        testb   \reg, \reg
        jz      8f
        cmpb    $0xFF, \reg
        jne     7f
        movb    \reg, %gs:\disp(%bx)
        jmp     8f
7:      orb     \reg, %gs:\disp(%bx)
8:
.endm

.macro  put_xor reg, disp
        testb   \reg, \reg
        jz      8f
        xorb    \reg, %gs:\disp(%bx)
8:
.endm

// The code of the next cell: SI its glyph (the blank one for a code
// without), CH its bit 7 when it has a glyph. Leaves the record's pointer
// to the codes on the next one.
.macro  next_glyph
        movw    run_codes(%bp), %si
        lodsb
        movw    %si, run_codes(%bp)
        movb    %al, %ch
        andb    $0x7F, %al
        subb    $CGA_FIRST_GLYPH_CODE, %al
        jae     9f
        xorb    %al, %al                // no glyph: the blank one, and no bar
        movb    %al, %ch
9:      movzbw  %al, %si
        shlw    $4, %si
        addw    run_font(%bp), %si
.endm

.macro  cells_enter
        pushl   %ebp
        pushl   %ebx
        pushl   %esi
        pushl   %edi
        movl    %eax, %ebp
.endm

.macro  cells_leave
        popl    %edi
        popl    %esi
        popl    %ebx
        popl    %ebp
        retl
.endm

// Cells on a byte: two bytes a row.
.macro  cells_on_byte name, put
        .section .text.\name, "ax"
        .globl  \name
\name:
        cells_enter
1:      next_glyph
        xorw    %di, %di
2:      movw    run_row(%bp, %di), %bx
        addw    run_column(%bp), %bx
        lodsw
        andw    run_fill(%bp), %ax
        jz      3f
        \put    %al, 0
        \put    %ah, 1
3:      addw    $2, %di
        cmpw    $rows_end, %di
        jb      2b
        jne     5f                      // the bar row was drawn
        testb   $0x80, %ch
        jz      5f
        cmpw    $0, run_row(%bp, %di)
        je      5f                      // above the screen
        movw    $cga_bar_row, %si
        jmp     2b
5:      addw    $2, run_column(%bp)
        decw    run_count(%bp)
        jnz     1b
        cells_leave
.endm

// Cells off a byte: CL twice the shift, each row's 16 pixels shifted into
// three bytes, the first merged with the last cell's third.
.macro  cells_off_byte name, put
        .section .text.\name, "ax"
        .globl  \name
\name:
        cells_enter
        movb    run_shift(%bp), %cl
        shlb    $1, %cl
1:      next_glyph
        xorw    %di, %di
2:      movw    run_row(%bp, %di), %bx
        addw    run_column(%bp), %bx
        lodsw                           // AL the left byte, AH the right
        xchgb   %al, %ah
        movzwl  %ax, %eax
        shll    $8, %eax
        shrl    %cl, %eax               // the three bytes, first to third, in bits 23-0
        xchgb   %al, run_carry(%bp, %di)        // keep the third, take the last cell's
        movb    %al, %dl
        shrl    $8, %eax                // AH the first byte, AL the second
        orb     %dl, %ah
        andw    run_fill(%bp), %ax
        jz      3f
        \put    %ah, 0
        \put    %al, 1
3:      addw    $2, %di
        cmpw    $rows_end, %di
        jb      2b
        jne     5f                      // the bar row was drawn
        cmpw    $0, run_row(%bp, %di)
        je      5f                      // above the screen
        movw    $cga_bar_row, %si
        testb   $0x80, %ch
        jnz     2b
        movw    $cga_bar_row + 2, %si   // no bar: its row only when the last cell's ends here
        cmpb    $0, run_carry(%bp, %di)
        jne     2b
5:      addw    $2, run_column(%bp)
        decw    run_count(%bp)
        jnz     1b
        // The last cell's third bytes.
        xorw    %di, %di
6:      movb    run_carry(%bp, %di), %al
        andb    run_fill(%bp), %al
        jz      4f
        movw    run_row(%bp, %di), %bx
        addw    run_column(%bp), %bx
        \put    %al, 0
4:      addw    $2, %di
        cmpw    $rows_end, %di
        jbe     6b
        cells_leave
.endm

        cells_on_byte cga_or_cells_on_byte, put_or
        cells_on_byte cga_xor_cells_on_byte, put_xor
        cells_off_byte cga_or_cells_off_byte, put_or
        cells_off_byte cga_xor_cells_off_byte, put_xor

        .section .rodata.cga_bar_row, "a"
cga_bar_row:
        .byte   0xFF, 0xFF, 0x00, 0x00  // a bar's row, and no bar's

        .section .note.GNU-stack, "", @progbits
