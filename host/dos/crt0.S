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
