/* cgadrv.h: what a DOS host program needs to load the CGA 320 x 200
   four-colour display driver (CGADRV.EXE) and call its dispatch table.
   docs/host-interface.md is the reference; the section names in the
   comments below are its sections. host/dos/doshost.cpp is a host that
   uses this file.

   Plain C for 16-bit DOS compilers. It also compiles as C89 and as C++
   with GCC, which has no far pointers: there the records and numbers are
   usable, CGA_ENTRY and CGA_MAKE_FAR are errors, and code built with
   g++ -m16 (or gcc -m16) calls the driver with CgaFarCall. */
#ifndef CGADRV_H
#define CGADRV_H

/* ---- Far pointers and the calling convention ------------------------------

   The driver's convention is the one 16-bit compilers call pascal:
   arguments pushed first to last, the callee removes them, results in AX,
   AL or DX:AX, and BP, SI, DI, DS and ES kept ("The calling convention").
   A host whose compiler is not recognised here defines both macros itself
   before including this file; without them this file does not compile. */
#ifndef CGA_FAR
#if defined(__WATCOMC__)
#define CGA_FAR __far
#define CGA_CALL __pascal
#elif defined(__TURBOC__) || defined(__BORLANDC__)
#define CGA_FAR far
#define CGA_CALL pascal
#elif defined(_MSC_VER) && defined(_M_I86)
#define CGA_FAR _far
#define CGA_CALL _pascal
#elif defined(__GNUC__)
/* No far pointers and no pascal calls: a far-call type would make a near
   call that pushes its words the wrong way round. */
#define CGA_FAR
#define CGA_CALL
#define CGA_NO_FAR_CALLS 1
#else
#error "cgadrv.h: define CGA_FAR and CGA_CALL (this compiler's far and pascal keywords) first"
#endif
#endif

typedef unsigned char CgaByte;  /* 8 bits */
typedef unsigned short CgaWord; /* 16 bits */
typedef signed short CgaInt;    /* 16 bits, signed: coordinates, sizes */

#ifndef CGA_NO_FAR_CALLS
/* A far data pointer, and a far-call entry of type `type`, from a segment
   and an offset, for compilers whose far pointers are a long with the
   segment in the high word (all of the above). */
#define CGA_MAKE_FAR(segment, offset) \
  ((void CGA_FAR*)(((unsigned long)(segment) << 16) | (CgaWord)(offset)))
#define CGA_ENTRY(type, segment, offset) \
  ((type)(((unsigned long)(segment) << 16) | (CgaWord)(offset)))
#else
/* Using either is an error (an undeclared name): GCC can make neither. */
#define CGA_MAKE_FAR(segment, offset) (CGA_MAKE_FAR_needs_a_compiler_with_far_pointers + 0)
#define CGA_ENTRY(type, segment, offset) (CGA_ENTRY_needs_far_calls__use_CgaFarCall + 0)
#if defined(__i386__)
/* The far call for GCC's 16-bit code (-m16), where DS = SS and every
   pointer is an offset in that segment: pushes `count` words from `words`,
   the first first, far-calls segment:offset and returns DX:AX (DX in the
   high word). The driver removes the words; it keeps EBP, ESI, EDI, DS,
   ES, FS and GS, and returns with the direction flag clear. */
static __inline__ unsigned long CgaFarCall(unsigned short segment, unsigned short offset,
                                           const unsigned short* words, unsigned short count) {
  unsigned short target[2];
  unsigned long ax;
  unsigned long dx;
  target[0] = offset;
  target[1] = segment;
  __asm__ __volatile__(
      "testw %%cx, %%cx\n\t"
      "jz 2f\n"
      "1:\tpushw (%%esi)\n\t"
      "addl $2, %%esi\n\t"
      "decw %%cx\n\t"
      "jnz 1b\n"
      "2:\tlcallw *(%%edi)"
      : "=a"(ax), "=d"(dx), "+S"(words), "+c"(count)
      : "D"(target)
      : "ebx", "memory", "cc");
  return (dx & 0xFFFFul) << 16 | (ax & 0xFFFFul);
}
#endif
#endif

/* ---- Records ------------------------------------------------------------- */

#pragma pack(1)

/* The MZ header of CGADRV.EXE, the fields a loader reads ("The driver
   file"). */
typedef struct CgaMzHeader {
  CgaWord signature;        /* 5A4Dh, "MZ" */
  CgaWord lastPageBytes;    /* bytes in the last 512-byte page; 0 = whole */
  CgaWord pages;            /* 512-byte pages of the file, a partial last one counted */
  CgaWord relocations;      /* entries of the relocation table */
  CgaWord headerParagraphs; /* the load module starts at this * 16 */
  CgaWord minExtra;         /* paragraphs beyond the load module: 1, the spare one */
  CgaWord maxExtra;
  CgaWord ss, sp;          /* for DOS only: the driver's stack, at the file's end */
  CgaWord checksum;        /* 0 */
  CgaWord ip, cs;          /* for DOS only: a stub that says the file is no program */
  CgaWord relocationTable; /* file offset of the relocation table */
  CgaWord overlay;
} CgaMzHeader;

/* One relocation: the word at (load segment + segment):offset gets the
   load segment added. */
typedef struct CgaRelocation {
  CgaWord offset;
  CgaWord segment;
} CgaRelocation;

/* The first seven bytes of the loaded image ("The image start"). */
typedef struct CgaImageStart {
  CgaByte jump[3];     /* E9h and a near jump to the load entry */
  CgaWord nameOffset;  /* far pointer to the device name in DeviceInfo */
  CgaWord nameSegment; /* the load segment once relocated */
} CgaImageStart;

#define CGA_NOTICE_OFFSET 7 /* the notice line, CR LF, then '$' */

/* DeviceInfo, which begins CGA_DEVICE_NAME_OFFSET bytes before the device
   name the image start points to. Read it; never write it. */
typedef struct CgaDeviceInfo {
  CgaInt maxX;               /* 319 */
  CgaInt maxY;               /* 199 */
  CgaWord xExtent;           /* 320 */
  CgaWord colourCount;       /* 4 */
  CgaWord saveBufferOffset;  /* 0 */
  CgaWord saveBufferSegment; /* 0 while no SaveBuffer is held */
  CgaWord upperHalfOffset;   /* 2000h */
  CgaWord upperHalfSegment;  /* the same as saveBufferSegment */
  char name[20];             /* "CGA 320x200 4 color", NUL-terminated */
} CgaDeviceInfo;

#define CGA_DEVICE_NAME_OFFSET 16

/* LoadRecord, in the host's memory, handed to the load entry ("The load
   entry"). */
typedef struct CgaLoadRecord {
  CgaWord reply;        /* written: CGA_REPLY_CODE */
  CgaWord tableOffset;  /* written: DispatchTable's offset */
  CgaWord tableSegment; /* written: DispatchTable's segment, the load segment */
  CgaWord magic;        /* read: CGA_MAGIC_QUIET, CGA_MAGIC_COLOURS or other */
  CgaWord colourCount;  /* written (4) only for the two magic words */
} CgaLoadRecord;

#define CGA_REPLY_CODE 13
#define CGA_MAGIC_QUIET 0xA55Au   /* colour count; no resize, no notice */
#define CGA_MAGIC_COLOURS 0xA55Bu /* colour count; resize and notice */

/* The descriptor GetPrintBand fills ("Print bands"). */
typedef struct CgaBandDescriptor {
  CgaWord offset;   /* of the band: 0 */
  CgaWord segment;  /* of the band: SaveBuffer's, or 0 while none is held */
  CgaWord rowBytes; /* CGA_BAND_ROW_BYTES */
} CgaBandDescriptor;

#define CGA_BAND_ROW_BYTES 40
#define CGA_BAND_ROWS_MAX 409

/* One element of a dot list: the first is a world point, the others
   offsets from it; an offset (0, 0) ends the list ("Dot lists"). */
typedef struct CgaDot {
  CgaInt x;
  CgaInt y;
} CgaDot;

#define CGA_DOT_LIST_MAX 8190

#pragma pack()

/* Compile-time checks of the record sizes: a negative array size is an
   error in every C compiler. */
typedef char CgaCheckMzHeader[sizeof(CgaMzHeader) == 28 ? 1 : -1];
typedef char CgaCheckImageStart[sizeof(CgaImageStart) == 7 ? 1 : -1];
typedef char CgaCheckDeviceInfo[sizeof(CgaDeviceInfo) == 36 ? 1 : -1];
typedef char CgaCheckLoadRecord[sizeof(CgaLoadRecord) == 10 ? 1 : -1];
typedef char CgaCheckBandDescriptor[sizeof(CgaBandDescriptor) == 6 ? 1 : -1];
typedef char CgaCheckDot[sizeof(CgaDot) == 4 ? 1 : -1];

/* ---- Memory and status ("Memory and status") ------------------------------ */

#define CGA_SAVE_BUFFER_PARAGRAPHS 1024u /* 16,384 bytes */
#define CGA_SAVE_BUFFER_UPPER_HALF 0x2000u

/* ScaleTable's paragraphs for the largest zoom factor f given to
   OpenDisplay or AllocBuffers: none for 1, else N / 8 + 1 with
   N = f * 320 entries, at most 32,768 (and 32,768 for f = 0). */
#define CGA_SCALE_TABLE_ENTRIES(f) ((f) == 0 || 320ul * (f) > 32768ul ? 32768ul : 320ul * (f))
#define CGA_SCALE_TABLE_PARAGRAPHS(f) ((f) == 1 ? 0ul : CGA_SCALE_TABLE_ENTRIES(f) / 8ul + 1ul)

/* The largest free DOS block OpenDisplay needs to obtain both blocks. */
#define CGA_FREE_PARAGRAPHS_NEEDED(f) \
  (CGA_SCALE_TABLE_PARAGRAPHS(f) + ((f) == 1 ? 0ul : 2ul) + CGA_SAVE_BUFFER_PARAGRAPHS + 2ul)

#define CGA_STATUS_OK 0
#define CGA_STATUS_DAMAGED_MEMORY 7 /* DOS found its memory control blocks destroyed */
#define CGA_STATUS_NO_MEMORY 8

/* ---- Codes --------------------------------------------------------------- */

/* Host colours that show each of palette 0's four colours as a PC shows
   them after OpenDisplay; 0 to 15 are accepted ("Colours"). */
#define CGA_COLOUR_BLACK 0
#define CGA_COLOUR_LIGHT_GREEN 1 /* pixel value 1 */
#define CGA_COLOUR_LIGHT_RED 4   /* pixel value 2 */
#define CGA_COLOUR_YELLOW 6      /* pixel value 3 */
/* The earlier names of the same colours (brown is value 3 unintensified). */
#define CGA_COLOUR_GREEN CGA_COLOUR_LIGHT_GREEN
#define CGA_COLOUR_RED CGA_COLOUR_LIGHT_RED
#define CGA_COLOUR_BROWN CGA_COLOUR_YELLOW

/* DrawEllipse fill, DrawWideLine flag (low bytes). */
#define CGA_OUTLINE 0
#define CGA_FILLED 1
#define CGA_FILLED_ROUND_CAPS 2

/* DrawBitmapRel orientation codes ("Bitmaps"). */
#define CGA_ORIENT_AS_STORED 0
#define CGA_ORIENT_QUARTER_ANTICLOCKWISE 1
#define CGA_ORIENT_HALF_TURN 2
#define CGA_ORIENT_QUARTER_CLOCKWISE 3
#define CGA_ORIENT_MIRROR_LEFT_RIGHT 4
#define CGA_ORIENT_MIRROR_MAIN_DIAGONAL 5
#define CGA_ORIENT_MIRROR_TOP_BOTTOM 6
#define CGA_ORIENT_MIRROR_OTHER_DIAGONAL 7

/* SetCursorStyle styles. */
#define CGA_CURSOR_ARROW 0
#define CGA_CURSOR_CROSSHAIR 1

/* ---- The dispatch table ("The dispatch table") ----------------------------

   CGA_SLOT_<name> is the slot number, CGA_WORDS_<name> the number of
   argument words the operation removes. Slot n is called far at
   tableSegment : (word n of the table). */
#define CGA_SLOT_COUNT 52

#define CGA_SLOT_OpenDisplay 0
#define CGA_SLOT_CloseDisplay 1
#define CGA_SLOT_AllocBuffers 2
#define CGA_SLOT_FreeBuffers 3
#define CGA_SLOT_GetSaveBuffer 4
#define CGA_SLOT_ShowBanner 5
#define CGA_SLOT_GetScreenLimits 6
#define CGA_SLOT_GetColour 7
#define CGA_SLOT_SetColour 8
#define CGA_SLOT_GetScale 9
#define CGA_SLOT_SetScale 10
#define CGA_SLOT_SetClipWindow 11
#define CGA_SLOT_SetOrigin 12
#define CGA_SLOT_SetCursor 13
#define CGA_SLOT_SetCursorStyle 14
#define CGA_SLOT_SaveState 15
#define CGA_SLOT_RestoreState 16
#define CGA_SLOT_DrawArc 17
#define CGA_SLOT_Reserved 18
#define CGA_SLOT_DrawBusLine 19
#define CGA_SLOT_DrawBusLineRel 20
#define CGA_SLOT_DrawEllipse 21
#define CGA_SLOT_DrawEllipseRel 22
#define CGA_SLOT_DrawDashedLine 23
#define CGA_SLOT_DrawDashedLineRel 24
#define CGA_SLOT_DrawGrid 25
#define CGA_SLOT_DrawGridOffset 26
#define CGA_SLOT_DrawDotList 27
#define CGA_SLOT_DrawLine 28
#define CGA_SLOT_DrawLineRel 29
#define CGA_SLOT_MoveTo 30
#define CGA_SLOT_MoveRel 31
#define CGA_SLOT_DrawBitmapRel 32
#define CGA_SLOT_DrawCTextAt 33
#define CGA_SLOT_DrawCTextRel 34
#define CGA_SLOT_DrawCSizedTextAt 35
#define CGA_SLOT_DrawCSizedTextRel 36
#define CGA_SLOT_DrawTextAt 37
#define CGA_SLOT_DrawTextRel 38
#define CGA_SLOT_DrawSizedTextAt 39
#define CGA_SLOT_DrawSizedTextRel 40
#define CGA_SLOT_DrawWideLine 41
#define CGA_SLOT_DrawWideLineRel 42
#define CGA_SLOT_EraseRect 43
#define CGA_SLOT_FillRect 44
#define CGA_SLOT_InvertRect 45
#define CGA_SLOT_SetHighlightMode 46
#define CGA_SLOT_SetPaintMode 47
#define CGA_SLOT_SetXorMode 48
#define CGA_SLOT_SaveRect 49
#define CGA_SLOT_RestoreRect 50
#define CGA_SLOT_GetPrintBand 51

#define CGA_WORDS_OpenDisplay 5
#define CGA_WORDS_CloseDisplay 0
#define CGA_WORDS_AllocBuffers 5
#define CGA_WORDS_FreeBuffers 0
#define CGA_WORDS_GetSaveBuffer 0
#define CGA_WORDS_ShowBanner 0
#define CGA_WORDS_GetScreenLimits 4
#define CGA_WORDS_GetColour 0
#define CGA_WORDS_SetColour 1
#define CGA_WORDS_GetScale 0
#define CGA_WORDS_SetScale 1
#define CGA_WORDS_SetClipWindow 4
#define CGA_WORDS_SetOrigin 2
#define CGA_WORDS_SetCursor 3
#define CGA_WORDS_SetCursorStyle 2
#define CGA_WORDS_SaveState 0
#define CGA_WORDS_RestoreState 0
#define CGA_WORDS_DrawArc 8
#define CGA_WORDS_Reserved 3
#define CGA_WORDS_DrawBusLine 4
#define CGA_WORDS_DrawBusLineRel 2
#define CGA_WORDS_DrawEllipse 5
#define CGA_WORDS_DrawEllipseRel 5
#define CGA_WORDS_DrawDashedLine 4
#define CGA_WORDS_DrawDashedLineRel 2
#define CGA_WORDS_DrawGrid 1
#define CGA_WORDS_DrawGridOffset 3
#define CGA_WORDS_DrawDotList 3
#define CGA_WORDS_DrawLine 4
#define CGA_WORDS_DrawLineRel 2
#define CGA_WORDS_MoveTo 2
#define CGA_WORDS_MoveRel 2
#define CGA_WORDS_DrawBitmapRel 9
#define CGA_WORDS_DrawCTextAt 5
#define CGA_WORDS_DrawCTextRel 5
#define CGA_WORDS_DrawCSizedTextAt 6
#define CGA_WORDS_DrawCSizedTextRel 6
#define CGA_WORDS_DrawTextAt 4
#define CGA_WORDS_DrawTextRel 4
#define CGA_WORDS_DrawSizedTextAt 5
#define CGA_WORDS_DrawSizedTextRel 5
#define CGA_WORDS_DrawWideLine 6
#define CGA_WORDS_DrawWideLineRel 4
#define CGA_WORDS_EraseRect 4
#define CGA_WORDS_FillRect 4
#define CGA_WORDS_InvertRect 4
#define CGA_WORDS_SetHighlightMode 0
#define CGA_WORDS_SetPaintMode 0
#define CGA_WORDS_SetXorMode 0
#define CGA_WORDS_SaveRect 4
#define CGA_WORDS_RestoreRect 0
#define CGA_WORDS_GetPrintBand 4

/* The word counts in slot order, as an initializer:
   static const unsigned char words[CGA_SLOT_COUNT] = CGA_WORD_COUNTS; */
#define CGA_WORD_COUNTS                                                                            \
  {                                                                                                \
    CGA_WORDS_OpenDisplay, CGA_WORDS_CloseDisplay, CGA_WORDS_AllocBuffers, CGA_WORDS_FreeBuffers,  \
        CGA_WORDS_GetSaveBuffer, CGA_WORDS_ShowBanner, CGA_WORDS_GetScreenLimits,                  \
        CGA_WORDS_GetColour, CGA_WORDS_SetColour, CGA_WORDS_GetScale, CGA_WORDS_SetScale,          \
        CGA_WORDS_SetClipWindow, CGA_WORDS_SetOrigin, CGA_WORDS_SetCursor,                         \
        CGA_WORDS_SetCursorStyle, CGA_WORDS_SaveState, CGA_WORDS_RestoreState, CGA_WORDS_DrawArc,  \
        CGA_WORDS_Reserved, CGA_WORDS_DrawBusLine, CGA_WORDS_DrawBusLineRel,                       \
        CGA_WORDS_DrawEllipse, CGA_WORDS_DrawEllipseRel, CGA_WORDS_DrawDashedLine,                 \
        CGA_WORDS_DrawDashedLineRel, CGA_WORDS_DrawGrid, CGA_WORDS_DrawGridOffset,                 \
        CGA_WORDS_DrawDotList, CGA_WORDS_DrawLine, CGA_WORDS_DrawLineRel, CGA_WORDS_MoveTo,        \
        CGA_WORDS_MoveRel, CGA_WORDS_DrawBitmapRel, CGA_WORDS_DrawCTextAt, CGA_WORDS_DrawCTextRel, \
        CGA_WORDS_DrawCSizedTextAt, CGA_WORDS_DrawCSizedTextRel, CGA_WORDS_DrawTextAt,             \
        CGA_WORDS_DrawTextRel, CGA_WORDS_DrawSizedTextAt, CGA_WORDS_DrawSizedTextRel,              \
        CGA_WORDS_DrawWideLine, CGA_WORDS_DrawWideLineRel, CGA_WORDS_EraseRect,                    \
        CGA_WORDS_FillRect, CGA_WORDS_InvertRect, CGA_WORDS_SetHighlightMode,                      \
        CGA_WORDS_SetPaintMode, CGA_WORDS_SetXorMode, CGA_WORDS_SaveRect, CGA_WORDS_RestoreRect,   \
        CGA_WORDS_GetPrintBand                                                                     \
  }

/* ---- One far-call type per slot -------------------------------------------

   Cga<name>Proc is the type of slot <name>'s entry: make it with
   CGA_ENTRY(Cga<name>Proc, tableSegment, word n of the table) and call it. A byte
   argument (colour, show, style, fill, flag, orientation) travels in a
   word of which the driver reads the low byte. Pointers marked const are
   records the driver reads; the others are records it writes. Under GCC
   (CGA_NO_FAR_CALLS) the types only describe the arguments: push them
   with CgaFarCall, a far pointer as its segment word, then its offset. */

typedef CgaWord(CGA_FAR CGA_CALL* CgaLoadEntryProc)(CgaLoadRecord CGA_FAR* record);

typedef CgaWord(CGA_FAR CGA_CALL* CgaOpenDisplayProc)(CgaWord CGA_FAR* segment, CgaWord factor,
                                                      CgaByte CGA_FAR* status);
typedef void(CGA_FAR CGA_CALL* CgaCloseDisplayProc)(void);
typedef CgaWord(CGA_FAR CGA_CALL* CgaAllocBuffersProc)(CgaWord CGA_FAR* segment, CgaWord factor,
                                                       CgaByte CGA_FAR* status);
typedef void(CGA_FAR CGA_CALL* CgaFreeBuffersProc)(void);
typedef void CGA_FAR*(CGA_FAR CGA_CALL* CgaGetSaveBufferProc)(void);
typedef void(CGA_FAR CGA_CALL* CgaShowBannerProc)(void);
typedef void(CGA_FAR CGA_CALL* CgaGetScreenLimitsProc)(CgaInt CGA_FAR* maxx, CgaInt CGA_FAR* maxy);
typedef CgaByte(CGA_FAR CGA_CALL* CgaGetColourProc)(void);
typedef void(CGA_FAR CGA_CALL* CgaSetColourProc)(CgaWord colour);
typedef CgaWord(CGA_FAR CGA_CALL* CgaGetScaleProc)(void);
typedef void(CGA_FAR CGA_CALL* CgaSetScaleProc)(CgaInt factor);
typedef void(CGA_FAR CGA_CALL* CgaSetClipWindowProc)(CgaInt xmin, CgaInt ymin, CgaInt xmax,
                                                     CgaInt ymax);
typedef void(CGA_FAR CGA_CALL* CgaSetOriginProc)(CgaInt x, CgaInt y);
typedef void(CGA_FAR CGA_CALL* CgaSetCursorProc)(CgaWord show, CgaInt x, CgaInt y);
typedef void(CGA_FAR CGA_CALL* CgaSetCursorStyleProc)(CgaWord style, CgaInt size);
typedef void(CGA_FAR CGA_CALL* CgaSaveStateProc)(void);
typedef void(CGA_FAR CGA_CALL* CgaRestoreStateProc)(void);
typedef void(CGA_FAR CGA_CALL* CgaDrawArcProc)(CgaInt cx, CgaInt cy, CgaInt sx, CgaInt sy,
                                               CgaInt ex, CgaInt ey, CgaInt inner, CgaInt width);
typedef void(CGA_FAR CGA_CALL* CgaReservedProc)(CgaWord a, CgaWord b, CgaWord c);
typedef void(CGA_FAR CGA_CALL* CgaDrawBusLineProc)(CgaInt x1, CgaInt y1, CgaInt x2, CgaInt y2);
typedef void(CGA_FAR CGA_CALL* CgaDrawBusLineRelProc)(CgaInt dx, CgaInt dy);
typedef void(CGA_FAR CGA_CALL* CgaDrawEllipseProc)(CgaInt cx, CgaInt cy, CgaInt rx, CgaInt ry,
                                                   CgaWord fill);
typedef void(CGA_FAR CGA_CALL* CgaDrawEllipseRelProc)(CgaInt dx, CgaInt dy, CgaInt rx, CgaInt ry,
                                                      CgaWord fill);
typedef void(CGA_FAR CGA_CALL* CgaDrawDashedLineProc)(CgaInt x1, CgaInt y1, CgaInt x2, CgaInt y2);
typedef void(CGA_FAR CGA_CALL* CgaDrawDashedLineRelProc)(CgaInt dx, CgaInt dy);
typedef void(CGA_FAR CGA_CALL* CgaDrawGridProc)(CgaWord spacing);
typedef void(CGA_FAR CGA_CALL* CgaDrawGridOffsetProc)(CgaWord spacing, CgaInt x, CgaInt y);
typedef void(CGA_FAR CGA_CALL* CgaDrawDotListProc)(CgaWord count, const CgaDot CGA_FAR* points);
typedef void(CGA_FAR CGA_CALL* CgaDrawLineProc)(CgaInt x1, CgaInt y1, CgaInt x2, CgaInt y2);
typedef void(CGA_FAR CGA_CALL* CgaDrawLineRelProc)(CgaInt dx, CgaInt dy);
typedef void(CGA_FAR CGA_CALL* CgaMoveToProc)(CgaInt x, CgaInt y);
typedef void(CGA_FAR CGA_CALL* CgaMoveRelProc)(CgaInt dx, CgaInt dy);
typedef void(CGA_FAR CGA_CALL* CgaDrawBitmapRelProc)(const CgaByte CGA_FAR* image, CgaWord rows,
                                                     CgaWord rowbytes, CgaInt dx, CgaInt dy,
                                                     CgaInt lastcol, CgaInt lastrow,
                                                     CgaWord orientation);
typedef void(CGA_FAR CGA_CALL* CgaDrawCTextAtProc)(CgaInt maxlen, const char CGA_FAR* text,
                                                   CgaInt x, CgaInt y);
typedef void(CGA_FAR CGA_CALL* CgaDrawCTextRelProc)(CgaInt maxlen, const char CGA_FAR* text,
                                                    CgaInt dx, CgaInt dy);
typedef void(CGA_FAR CGA_CALL* CgaDrawCSizedTextAtProc)(CgaInt maxlen, const char CGA_FAR* text,
                                                        CgaInt x, CgaInt y, CgaInt size);
typedef void(CGA_FAR CGA_CALL* CgaDrawCSizedTextRelProc)(CgaInt maxlen, const char CGA_FAR* text,
                                                         CgaInt dx, CgaInt dy, CgaInt size);
typedef void(CGA_FAR CGA_CALL* CgaDrawTextAtProc)(const CgaByte CGA_FAR* text, CgaInt x, CgaInt y);
typedef void(CGA_FAR CGA_CALL* CgaDrawTextRelProc)(const CgaByte CGA_FAR* text, CgaInt dx,
                                                   CgaInt dy);
typedef void(CGA_FAR CGA_CALL* CgaDrawSizedTextAtProc)(const CgaByte CGA_FAR* text, CgaInt x,
                                                       CgaInt y, CgaInt size);
typedef void(CGA_FAR CGA_CALL* CgaDrawSizedTextRelProc)(const CgaByte CGA_FAR* text, CgaInt dx,
                                                        CgaInt dy, CgaInt size);
typedef void(CGA_FAR CGA_CALL* CgaDrawWideLineProc)(CgaInt x1, CgaInt y1, CgaInt x2, CgaInt y2,
                                                    CgaInt width, CgaWord flag);
typedef void(CGA_FAR CGA_CALL* CgaDrawWideLineRelProc)(CgaInt dx, CgaInt dy, CgaInt width,
                                                       CgaWord flag);
typedef void(CGA_FAR CGA_CALL* CgaEraseRectProc)(CgaInt x1, CgaInt y1, CgaInt x2, CgaInt y2);
typedef void(CGA_FAR CGA_CALL* CgaFillRectProc)(CgaInt x1, CgaInt y1, CgaInt x2, CgaInt y2);
typedef void(CGA_FAR CGA_CALL* CgaInvertRectProc)(CgaInt x1, CgaInt y1, CgaInt x2, CgaInt y2);
typedef void(CGA_FAR CGA_CALL* CgaSetHighlightModeProc)(void);
typedef void(CGA_FAR CGA_CALL* CgaSetPaintModeProc)(void);
typedef void(CGA_FAR CGA_CALL* CgaSetXorModeProc)(void);
typedef void(CGA_FAR CGA_CALL* CgaSaveRectProc)(CgaInt x1, CgaInt y1, CgaInt x2, CgaInt y2);
typedef void(CGA_FAR CGA_CALL* CgaRestoreRectProc)(void);
typedef void(CGA_FAR CGA_CALL* CgaGetPrintBandProc)(CgaInt y, CgaInt rows,
                                                    CgaBandDescriptor CGA_FAR* band);

#endif /* CGADRV_H */
