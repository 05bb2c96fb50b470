// The span row writer of the driver file, the faster form of that of
// raster/span_row_writer.hpp: the rows of a narrow rectangle (a SpanRows
// record, whose address comes in EAX, raster/span_rows.hpp), each byte
// changed by one instruction. The span is cut into its bytes once; then
// every row runs the same way: a jump to the code of the row's ends (a
// lead byte, a trail byte, both or neither), and from there into a chain
// of middle bytes (combined, or stored) at the place for their number. GS
// holds the frame base. EBX, ESI, EDI and EBP are kept for the compiled
// code.

#include "platform/real/assembly_facts.h"

        .code16

        .set    span_row, CGA_SPAN_ROW
        .set    span_x1, CGA_SPAN_X1
        .set    span_x2, CGA_SPAN_X2
        .set    span_rows, CGA_SPAN_ROWS
        .set    span_change, CGA_SPAN_CHANGE
        .set    span_keep, CGA_SPAN_KEEP
        .set    span_flip, CGA_SPAN_FLIP
        .if     CGA_MOST_SPAN_BYTES != 16
        .error  "one entry of a middle chain per middle byte a span may have"
        .endif
        .if     CGA_SPAN_OR != 0 || CGA_SPAN_XOR != 1 || CGA_SPAN_OR_STORING != 2 || CGA_SPAN_AND_STORING != 3
        .error  "the changes index the tables of end code and chains in this order"
        .endif

        .section .text.cga_change_span_rows, "ax"
        .globl  cga_change_span_rows

// Loaded for the rows: EDI the first row's byte after its lead, ECX the
// rows, ESI the middle bytes, DL the lead bits, DH the middle bits, AL the
// trail bits, EBX the middle chain's table, BP the end code.
cga_change_span_rows:
        pushl   %ebp
        pushl   %ebx
        pushl   %esi
        pushl   %edi
        movl    %eax, %ebx
        movb    span_x1(%bx), %cl       // DL: the lead byte's pixels, x1 to its byte's end
        andb    $3, %cl
        addb    %cl, %cl
        movb    $0xFF, %dl
        shrb    %cl, %dl
        movb    span_x2(%bx), %cl       // AL: the trail byte's, its byte's start to x2
        notb    %cl
        andb    $3, %cl
        addb    %cl, %cl
        movb    $0xFF, %al
        shlb    %cl, %al
        movzwl  span_x1(%bx), %edi
        shrw    $2, %di
        movzwl  span_x2(%bx), %esi
        shrw    $2, %si
        subw    %di, %si                // the bytes after the first
        jnz     1f
        andb    %dl, %al                // one byte: the trail alone, or a whole byte
        movb    $0xFF, %dl
1:      addw    span_row(%bx), %di
        incw    %si
        xorl    %ebp, %ebp              // the ends: 1 a lead, 2 a trail
        cmpb    $0xFF, %dl
        je      2f
        incw    %di
        decw    %si
        incw    %bp
2:      cmpb    $0xFF, %al
        je      3f
        decw    %si
        orw     $2, %bp
3:      movb    $0xFF, %dh
        movb    span_keep(%bx), %cl     // each byte's bits: its mask AND keep, XOR flip
        movb    span_flip(%bx), %ch
        andb    %cl, %dl
        andb    %cl, %dh
        andb    %cl, %al
        xorb    %ch, %dl
        xorb    %ch, %dh
        xorb    %ch, %al
        movl    span_rows(%bx), %ecx
        incl    %ecx                    // every row, for LOOP
        movzbl  span_change(%bx), %ebx
        leal    (%ebp, %ebx, 4), %ebp
        movw    %cs:span_ends(, %ebp, 2), %bp
        movw    %cs:span_chains(, %ebx, 2), %bx
        jmp     *%bp

// The middle bytes, then one row down: to the odd bank, or from it to the
// next even row. DI is the row's offset (EDI's upper half stays clear), by
// which each entry is a byte shorter.
.macro  middle_chain name, op
        .irp    n, 16, 15, 14, 13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2
\name\()_\n: \op %dh, %gs:\n-1(%di)
        .endr
\name\()_1: \op %dh, %gs:(%di)
\name\()_0:
        addw    $CGA_ODD_BANK_OFFSET, %di
        jns     1f
        addw    $CGA_BANK_WRAP_STEP, %di
1:      loop    2f                      // the next row, from its ends
        jmp     rows_done
2:      jmp     *%bp
        .pushsection .rodata.cga_change_span_rows, "a"
        .balign 2
\name\()_chain:
        .irp    n, 0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16
        .word   \name\()_\n
        .endr
        .popsection
.endm

// The ends of a row, by the row's ends: neither, lead, trail, both.
.macro  end_code name, op
\name\()_both:  \op %dl, %gs:-1(%edi)
\name\()_trail: \op %al, %gs:(%edi, %esi)
\name\()_none:  jmp *%cs:(%ebx, %esi, 2)
\name\()_lead:  \op %dl, %gs:-1(%edi)
        jmp     \name\()_none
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

        .section .rodata.cga_change_span_rows, "a"
        .balign 2
// By the change, then the ends.
span_ends:
        .word   or_none, or_lead, or_trail, or_both
        .word   xor_none, xor_lead, xor_trail, xor_both
        .word   or_none, or_lead, or_trail, or_both
        .word   and_none, and_lead, and_trail, and_both
span_chains:
        .word   or_middle_chain, xor_middle_chain, store_middle_chain, store_middle_chain

        .section .note.GNU-stack, "", @progbits
