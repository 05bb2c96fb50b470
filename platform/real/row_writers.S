// The row writers of the driver file, the faster forms of that of
// raster/row_writers.hpp: the rows of a narrow rectangle
// (raster/row_steps.hpp), whose RowSteps record's address comes in EAX,
// each byte combined by one instruction; the middle bytes by a jump into a
// row of them chosen once. GS holds the frame base. ESI and EDI are kept
// for the compiled code.

#include "platform/real/assembly_facts.h"

        .code16

// RowSteps fields: the first bits and the middle bits are loaded as one word.
        .set    steps_offset, CGA_ROW_STEPS_OFFSET
        .set    steps_rows, CGA_ROW_STEPS_ROWS
        .set    steps_first, CGA_ROW_STEPS_FIRST_BITS
        .set    steps_middle_bits, CGA_ROW_STEPS_MIDDLE_BITS
        .set    steps_last, CGA_ROW_STEPS_LAST_BITS
        .set    steps_middle, CGA_ROW_STEPS_MIDDLE
        .if     steps_middle_bits != steps_first + 1
        .error  "the middle bits must follow the first bits"
        .endif
        .if     CGA_MOST_MIDDLE_BYTES != 4
        .error  "one entry of the middle table per middle byte a row may have"
        .endif

.macro  row_writer name, op
        .section .text.\name, "ax"
        .globl  \name
\name:
        pushl   %esi
        pushl   %edi
        movl    steps_offset(%eax), %edi
        movl    steps_rows(%eax), %ecx
        incl    %ecx                    // every row, for LOOP
        movzbl  steps_middle(%eax), %esi
        movw    steps_first(%eax), %dx  // DL first bits, DH middle bits
        movb    steps_last(%eax), %al
1:      \op     %dl, %gs:(%edi)
        jmp     *%cs:\name\()_middle(, %esi, 2)
\name\()_4: \op %dh, %gs:4(%edi)
\name\()_3: \op %dh, %gs:3(%edi)
\name\()_2: \op %dh, %gs:2(%edi)
\name\()_1: \op %dh, %gs:1(%edi)
\name\()_0: \op %al, %gs:1(%edi, %esi)
        addw    $CGA_ODD_BANK_OFFSET, %di       // one row down: to the odd bank,
        jns     2f
        addw    $CGA_BANK_WRAP_STEP, %di        // or from it to the next even row
2:      loop    1b
        popl    %edi
        popl    %esi
        retl

        .section .rodata.\name, "a"
        .balign 2
\name\()_middle:
        .word   \name\()_0, \name\()_1, \name\()_2, \name\()_3, \name\()_4
.endm

        row_writer cga_or_rows, orb
        row_writer cga_xor_rows, xorb
        row_writer cga_and_rows, andb

        .section .note.GNU-stack, "", @progbits
