// The row writers of the driver file, the faster forms of those of
// raster/row_writers.hpp: the rows of a narrow rectangle
// (raster/row_steps.hpp), whose RowSteps record's address comes in EAX,
// each byte changed by one instruction. Every row runs the same way,
// chosen once: a jump to the code of the row's ends (a lead byte, a trail
// byte, both or neither), and from there into a chain of middle bytes
// (combined, or stored) at the place for their number. GS holds the frame
// base. EBX, ESI, EDI and EBP are kept for the compiled code.

#include "platform/real/assembly_facts.h"

        .code16

// RowSteps fields: the lead bits and the middle bits are loaded as one word.
        .set    steps_offset, CGA_ROW_STEPS_OFFSET
        .set    steps_rows, CGA_ROW_STEPS_ROWS
        .set    steps_lead, CGA_ROW_STEPS_LEAD_BITS
        .set    steps_middle_bits, CGA_ROW_STEPS_MIDDLE_BITS
        .set    steps_trail, CGA_ROW_STEPS_TRAIL_BITS
        .set    steps_middle, CGA_ROW_STEPS_MIDDLE
        .set    steps_ends, CGA_ROW_STEPS_ENDS
        .if     steps_middle_bits != steps_lead + 1
        .error  "the middle bits must follow the lead bits"
        .endif
        .if     CGA_MOST_MIDDLE_BYTES != 4
        .error  "one entry of a middle chain per middle byte a row may have"
        .endif
        .if     CGA_ROW_LEAD != 1 || CGA_ROW_TRAIL != 2
        .error  "the ends index the table of end code: lead 1, trail 2"
        .endif

        .section .text.cga_row_writers, "ax"

// Every writer: DX the table of its end code, CX the table of its middle
// chain. Loaded: EDI the first row's byte after its lead, ECX the rows, ESI
// the middle bytes, DL the lead bits, DH the middle bits, AL the trail
// bits, EBX the middle table, BP the end code.
rows_common:
        pushl   %ebp
        pushl   %ebx
        pushl   %esi
        pushl   %edi
        movzwl  %cx, %ebx
        movzwl  %dx, %edx
        movzbl  steps_ends(%eax), %ebp
        movw    %cs:(%edx, %ebp, 2), %bp
        movl    steps_offset(%eax), %edi
        movl    steps_rows(%eax), %ecx
        incl    %ecx                    // every row, for LOOP
        movzbl  steps_middle(%eax), %esi
        movw    steps_lead(%eax), %dx
        movb    steps_trail(%eax), %al
        jmp     *%bp

// The middle bytes, then one row down: to the odd bank, or from it to the
// next even row.
.macro  middle_chain name, op
\name\()_4: \op %dh, %gs:3(%edi)
\name\()_3: \op %dh, %gs:2(%edi)
\name\()_2: \op %dh, %gs:1(%edi)
\name\()_1: \op %dh, %gs:(%edi)
\name\()_0:
        addw    $CGA_ODD_BANK_OFFSET, %di
        jns     1f
        addw    $CGA_BANK_WRAP_STEP, %di
1:      loop    2f                      // the next row, from its ends
        jmp     rows_done
2:      jmp     *%bp
        .pushsection .rodata.cga_row_writers, "a"
        .balign 2
\name\()_chain:
        .word   \name\()_0, \name\()_1, \name\()_2, \name\()_3, \name\()_4
        .popsection
.endm

// The ends of a row, by the row's ends: neither, lead, trail, both.
.macro  end_code name, op
\name\()_both:  \op %dl, %gs:-1(%edi)
\name\()_trail: \op %al, %gs:(%edi, %esi)
\name\()_none:  jmp *%cs:(%ebx, %esi, 2)
\name\()_lead:  \op %dl, %gs:-1(%edi)
        jmp     \name\()_none
        .pushsection .rodata.cga_row_writers, "a"
        .balign 2
\name\()_ends:
        .word   \name\()_none, \name\()_lead, \name\()_trail, \name\()_both
        .popsection
.endm

        end_code or, orb
        end_code xor, xorb
        end_code and, andb
        middle_chain or_middle, orb
        middle_chain xor_middle, xorb
        middle_chain store_middle, movb
rows_done:
        popl    %edi
        popl    %esi
        popl    %ebx
        popl    %ebp
        retl

.macro  row_writer name, ends, middle
        .globl  \name
\name:
        movw    $\ends\()_ends, %dx
        movw    $\middle\()_chain, %cx
        jmp     rows_common
.endm

        row_writer cga_or_rows, or, or_middle
        row_writer cga_xor_rows, xor, xor_middle
        row_writer cga_or_rows_storing, or, store_middle
        row_writer cga_and_rows_storing, and, store_middle

        .section .note.GNU-stack, "", @progbits
