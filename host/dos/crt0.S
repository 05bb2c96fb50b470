// Start of the DOS test host, a .COM program: CS = DS = ES = SS = the PSP,
// loaded at offset 100h. Compiled C++ wants the upper half of ESP clear
// and the direction flag clear.
        .code16
        .section .start, "ax"
        .globl  _start
_start:
        movzwl  %sp, %esp
        cld
        movw    $__bss_start, %di       // DOS does not clear what lies past the file
        movw    $__bss_end, %cx
        subw    %di, %cx
        xorb    %al, %al
        rep stosb
        calll   main
        movb    $0x4C, %ah              // exit with AL = main's result
        int     $0x21

// uint32_t FarCall(uint16_t segment, uint16_t offset,
//                  const uint16_t* words, uint16_t count)
// The driver's calling convention (docs/host-interface.md, "Calling an
// operation"): pushes the words in order, the first first, and far-calls
// segment:offset; the callee pops them and keeps BP, SI, DI and DS.
// Returns DX:AX in EAX.
        .text
        .globl  FarCall
FarCall:
        pushl   %ebp
        movl    %esp, %ebp
        pushl   %ebx
        pushl   %esi
        pushl   %edi
        movw    8(%ebp), %ax
        movw    %ax, target + 2
        movw    12(%ebp), %ax
        movw    %ax, target
        movl    16(%ebp), %esi
        movzwl  20(%ebp), %ecx
1:      jcxz    2f
        lodsw
        pushw   %ax
        decw    %cx
        jmp     1b
2:      lcallw  *target
        pushw   %ds                     // compiled code wants ES = DS
        popw    %es
        cld
        movzwl  %ax, %eax
        shll    $16, %edx
        orl     %edx, %eax
        popl    %edi
        popl    %esi
        popl    %ebx
        popl    %ebp
        retl

        .data
        .balign 2
target: .word   0, 0
