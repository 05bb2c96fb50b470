/* include/cgadrv.h as a DOS host program uses it, compiled as C89 by the
   tests: the records and, in 16-bit code (-m16), two slots called through
   CgaFarCall, GCC's far call. With CGA_CHECK_ENTRY defined it calls
   through CGA_ENTRY instead, which GCC, having no far calls, must refuse. */
#include "cgadrv.h"

CgaWord DrawLineAndBand(CgaWord tableSegment, const CgaWord CGA_FAR* table, CgaWord dataSegment,
                        CgaBandDescriptor CGA_FAR* band);

/* dataSegment: the host's DS, which holds the band descriptor in GCC's
   16-bit code. */
CgaWord DrawLineAndBand(CgaWord tableSegment, const CgaWord CGA_FAR* table, CgaWord dataSegment,
                        CgaBandDescriptor CGA_FAR* band) {
#if defined(CGA_CHECK_ENTRY) || !defined(CGA_NO_FAR_CALLS)
  (void)dataSegment;
  CGA_ENTRY(CgaDrawLineProc, tableSegment, table[CGA_SLOT_DrawLine])(10, 10, 20, 14);
  CGA_ENTRY(CgaGetPrintBandProc, tableSegment, table[CGA_SLOT_GetPrintBand])(10, 5, band);
#elif defined(__i386__)
  const CgaWord line[CGA_WORDS_DrawLine] = {10, 10, 20, 14};
  CgaWord print[CGA_WORDS_GetPrintBand];
  print[0] = 10;
  print[1] = 5;
  print[2] = dataSegment;
  print[3] = (CgaWord)(unsigned long)band;
  CgaFarCall(tableSegment, table[CGA_SLOT_DrawLine], line, CGA_WORDS_DrawLine);
  CgaFarCall(tableSegment, table[CGA_SLOT_GetPrintBand], print, CGA_WORDS_GetPrintBand);
#else
  (void)dataSegment;
  (void)tableSegment;
  (void)table;
#endif
  return band->rowBytes == CGA_BAND_ROW_BYTES ? band->segment : 0;
}
