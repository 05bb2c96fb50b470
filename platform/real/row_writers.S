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

// The span list writer, the faster form of that of raster/
// span_row_writer.hpp: the spans of screen rows one below another, from a
// SpanList record (address in EAX, raster/span_rows.hpp) whose change is
// a colour's: Or, Xor or OrStoring. Loaded for the
// rows: FS:SI the next row's two words, DI the row's byte 0, BX the
// record; on the stack the code of the change and the rows left. For each
// row: AX and DX its first and last pixel; then EBP its first byte, CX its
// bytes, AL and AH the masks of its lead and trail bytes (FFh: none), DL
// and DH the record's keep and flip, and the code of the change combines
// the ends and then the whole bytes between them.

        .set    list_spans, CGA_LIST_SPANS
        .set    list_row, CGA_LIST_ROW
        .set    list_count, CGA_LIST_COUNT
        .set    list_first, CGA_LIST_FIRST
        .set    list_last, CGA_LIST_LAST
        .set    list_shift, CGA_LIST_SHIFT
        .set    list_change, CGA_LIST_CHANGE
        .set    list_keep, CGA_LIST_KEEP

        .section .text.cga_change_span_list, "ax"
        .globl  cga_change_span_list
cga_change_span_list:
        pushl   %ebp
        pushl   %ebx
        pushl   %esi
        pushl   %edi
        movl    %eax, %ebx
        pushw   list_count(%bx)
        movzbl  list_change(%bx), %eax
        pushw   %cs:list_codes(, %eax, 2)
        movw    list_spans+2(%bx), %fs
        movw    list_spans(%bx), %si
        movw    list_row(%bx), %di
list_row_start:
        movzwl  %fs:(%si), %eax
        movzwl  %fs:2(%si), %edx
        addw    $4, %si
        cmpw    %dx, %ax                // none
        jg      list_next
        cmpw    list_last(%bx), %ax     // outside the columns
        jg      list_next
        cmpw    list_first(%bx), %dx
        jl      list_next
        cmpw    list_first(%bx), %ax    // held within them
        jge     1f
        movw    list_first(%bx), %ax
1:      cmpw    list_last(%bx), %dx
        jle     2f
        movw    list_last(%bx), %dx
2:      addw    list_shift(%bx), %ax
        addw    list_shift(%bx), %dx
        movzwl  %ax, %ebp
        shrw    $2, %bp
        movzwl  %dx, %ecx
        shrw    $2, %cx
        subw    %bp, %cx                // the bytes after the first
        addw    %di, %bp
        andw    $3, %ax
        andw    $3, %dx
        movb    %cs:list_lead_masks(%eax), %al
        movb    %cs:list_trail_masks(%edx), %ah
        testw   %cx, %cx
        jnz     3f
        andb    %al, %ah                // one byte: the trail alone, or a whole byte
        movb    $0xFF, %al
3:      incw    %cx
        movw    list_keep(%bx), %dx
        jmp     *(%esp)

// The ends by `part` (a lead before the whole bytes, a trail after them),
// then the whole bytes by `whole`.
.macro  list_change_code name, part, whole
\name:
        cmpb    $0xFF, %al
        je      1f
        andb    %dl, %al
        xorb    %dh, %al
        \part   %al, %gs:(%ebp)
        incw    %bp
        decw    %cx
1:      cmpb    $0xFF, %ah
        je      2f
        andb    %dl, %ah
        xorb    %dh, %ah
        decw    %cx
        \part   %ah, %gs:(%ebp, %ecx)
2:      xorb    %dl, %dh
        jcxz    4f
3:      \whole  %dh, %gs:(%ebp)
        incw    %bp
        loop    3b
4:      jmp     list_next
.endm

        list_change_code list_or, orb, orb
        list_change_code list_xor, xorb, xorb
        list_change_code list_or_storing, orb, movb

// One row down: to the odd bank, or from it to the next even row.
list_next:
        addw    $CGA_ODD_BANK_OFFSET, %di
        jns     1f
        addw    $CGA_BANK_WRAP_STEP, %di
1:      decw    2(%esp)
        jnz     list_row_start
        addl    $4, %esp
        popl    %edi
        popl    %esi
        popl    %ebx
        popl    %ebp
        retl

        .section .rodata.cga_change_span_list, "a"
        .balign 2
// By the change.
list_codes:
        .word   list_or, list_xor, list_or_storing
// The pixels of a byte from pixel i to its end, and from its start to i.
list_lead_masks:
        .byte   0xFF, 0x3F, 0x0F, 0x03
list_trail_masks:
        .byte   0xC0, 0xF0, 0xFC, 0xFF

        .section .note.GNU-stack, "", @progbits
