// The span writer of the driver file, the faster form of that of
// raster/raster_span.cpp: the pixels x1 to x2 of one row (EAX x1, EDX x2,
// x1 <= x2; ECX the biased frame offset of the row's byte 0), in the fill
// byte under the write mode of the driver's raster state. A first or last
// byte all of whose pixels belong to the span joins the run of whole bytes
// between them; painting colour 3 stores that run, any other paint ORs it
// and XOR mode XORs it, four bytes an instruction and then the bytes left
// over. GS holds the frame base. EBX, ESI, EDI and EBP are kept for the
// compiled code, and ES too.

#include "platform/real/assembly_facts.h"

        .code16

        .set    fill_byte, cga_driver_data + CGA_RASTER_FILL_BYTE
        .set    write_mode, cga_driver_data + CGA_RASTER_WRITE_MODE

// The run of CX whole bytes from DI by \op, AL the fill byte in all four
// bytes of EAX: double words, then bytes.
.macro  run_of op
        pushw   %cx
        shrw    $2, %cx
        jz      2f
1:      \op\()l %eax, %gs:(%di)
        addw    $4, %di
        loop    1b
2:      popw    %cx
        andw    $3, %cx
        jz      4f
3:      \op\()b %al, %gs:(%di)
        incw    %di
        loop    3b
4:
.endm

// The span by \op (orb or xorb on its partial bytes, \op\()l on whole
// ones); \store_whole: whether a painted colour 3 may store the run.
.macro  span_by op, store_whole
        testw   %dx, %dx                // one byte: its pixels from x1 to x2
        jnz     1f
        andb    %bl, %bh
        andb    %al, %bh
        \op\()b %bh, %gs:(%di)
        jmp     9f
1:      cmpb    $0xFF, %bh              // the first byte, unless it is whole
        je      2f
        andb    %al, %bh
        \op\()b %bh, %gs:(%di)
        incw    %di
        decw    %dx
2:      movw    %dx, %cx                // CX whole bytes before the last one,
        cmpb    $0xFF, %bl
        jne     3f
        incw    %cx                     // or with it when it is whole
        movb    $0, %bl
3:      jcxz    5f
        movb    %al, %ah                // the fill byte in all of EAX
        movw    %ax, %dx
        shll    $16, %eax
        movw    %dx, %ax
        .if     \store_whole
        cmpb    $0xFF, %al
        jne     4f
        pushw   %es                     // colour 3 painted: a store
        pushw   %gs
        popw    %es
        movw    %cx, %dx
        shrw    $2, %cx
        rep stosl
        movw    %dx, %cx
        andw    $3, %cx
        rep stosb
        popw    %es
        jmp     5f
4:
        .endif
        run_of  \op
5:      testb   %bl, %bl                // the last byte, unless it went with the run
        jz      9f
        andb    %al, %bl
        \op\()b %bl, %gs:(%di)
9:
.endm

        .section .text.cga_span, "ax"
        .globl  cga_span
cga_span:
        pushl   %ebx
        pushl   %edi
        movl    %ecx, %edi
        movb    %al, %cl                // BH: the pixels from x1 & 3 on
        andb    $3, %cl
        addb    %cl, %cl
        movb    $0xFF, %bh
        shrb    %cl, %bh
        movb    %dl, %cl                // BL: the pixels up to x2 & 3
        notb    %cl
        andb    $3, %cl
        addb    %cl, %cl
        movb    $0xFF, %bl
        shlb    %cl, %bl
        shrw    $2, %ax
        shrw    $2, %dx
        addw    %ax, %di                // DI: the first byte
        subw    %ax, %dx                // DX: the bytes after it
        movb    fill_byte, %al
        cmpb    $0, write_mode
        jne     xor_span
        span_by or, 1
        popl    %edi
        popl    %ebx
        retl
xor_span:
        span_by xor, 0
        popl    %edi
        popl    %ebx
        retl

        .section .note.GNU-stack, "", @progbits
