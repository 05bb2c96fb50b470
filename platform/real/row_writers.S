// The row writers of the driver file: the rows of a narrow rectangle
// (raster/row_steps.hpp), whose RowSteps record's address comes in EAX,
// each byte combined by one instruction; the middle bytes by a jump into a
// row of them chosen once. GS holds the frame base. ESI and EDI are kept
// for the compiled code.

        .code16

        .set    steps_offset, 0
        .set    steps_rows, 4
        .set    steps_first, 8
        .set    steps_middle_bits, 9
        .set    steps_last, 10
        .set    steps_middle, 11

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
        addw    $0x2000, %di            // one row down: to the odd bank,
        jns     2f
        addw    $0xC050, %di            // or from it to the next even row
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
