/* include/cgadrv.h as a DOS host program uses it, compiled as C89 by the
   tests: a slot called through its far-call type, and the records. */
#include "cgadrv.h"

CgaWord DrawLineAndBand(CgaWord tableSegment, const CgaWord CGA_FAR* table,
                        CgaBandDescriptor CGA_FAR* band);

CgaWord DrawLineAndBand(CgaWord tableSegment, const CgaWord CGA_FAR* table,
                        CgaBandDescriptor CGA_FAR* band) {
  CGA_ENTRY(CgaDrawLineProc, tableSegment, table[CGA_SLOT_DrawLine])(10, 10, 20, 14);
  CGA_ENTRY(CgaGetPrintBandProc, tableSegment, table[CGA_SLOT_GetPrintBand])(10, 5, band);
  return band->rowBytes == CGA_BAND_ROW_BYTES ? band->segment : 0;
}
