/* The driver image: one segment from offset 0, code and data together.
   The image start comes first, then the code and read-only data, then the
   writable data on pages of its own, bss kept in the file, and the driver's
   stack last, in the file too: the load module holds every byte the driver
   writes, and nothing lies past it. */
OUTPUT_FORMAT("elf32-i386")
OUTPUT_ARCH(i386)
ENTRY(cga_image_start)

SECTIONS
{
  . = 0;
  .image : {
    KEEP(*(.image.start))
    KEEP(*(.image.notice))
  }
  .text : {
    *(.text.entry)
    *(.text .text.*)
  }
  cga_text_end = .;
  .rodata : {
    /* The routines the entry layer calls by entry number: the slots', then
       the load entry's. */
    KEEP(*(.rodata.cga_slot_entries))
    KEEP(*(.rodata.cga_load_entry_routine))
    *(.rodata .rodata.*)
  }

  /* Writable bytes at least a page away from the last code byte, so that
     they never share a 4 KiB page with code wherever the image is loaded
     (emulators recheck translated code on every write to such a page).
     Read-only data fills the distance first; only the rest is padding. */
  . = MAX(., ALIGN(cga_text_end + 4095, 16));
  .data : {
    *(.data .data.*)
    *(.bss .bss.* COMMON)
    . = ALIGN(16);
    KEEP(*(.image.stack))
  }
  cga_image_end = .;

  /* Static constructors would never run: the driver has no start-up code. */
  .constructors : {
    *(.init_array .init_array.* .ctors .ctors.* .fini_array .fini_array.* .dtors .dtors.*)
  }

  /* Dynamic linking tables the linker makes for any i386 output; a static
     image without PIC code leaves them empty. */
  .linker_tables : { *(.got .got.plt .igot.plt .iplt .plt) }

  /* Read by the file maker, not loaded. */
  .image_relocations 0 : { KEEP(*(.image_relocations)) }
  .image_start_registers 0 : { KEEP(*(.image_start_registers)) }

  /DISCARD/ : { *(.comment) *(.note .note.*) *(.eh_frame .eh_frame_hdr) *(.rel .rel.*) }
}

ASSERT(SIZEOF(.constructors) == 0, "the driver must not have static constructors or destructors")
ASSERT(SIZEOF(.linker_tables) == 0, "the image must not need dynamic linking tables")
ASSERT(cga_image_notice == 7, "the notice must start at image offset 7")
ASSERT(cga_image_end <= 0xFFF0, "the image must fit one segment")
ASSERT(cga_load_entry_routine == cga_slot_entries + 4 * cga_load_entry_number,
       "the load entry's routine must follow the slots' entries")
