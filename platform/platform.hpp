// The one door from the driver core to its platform: the frame buffer,
// far records of the host, DOS and BIOS services and the interrupt flag.
//
// Every platform provides, in namespace platform:
//   driverData()                     the driver's data area
//   codeSegment(), dispatchTableOffset(), imageSize()
//   frameRead(off), frameWrite(off, v)  biased frame offsets 0x4000-0x7FFF
//   frameOrByte, frameXorByte(off, bits)  one byte combined in place
//   frameStoreRun, frameOrRun, frameXorRun(off, count, v)  runs of whole bytes
//   frameOrLineRight, frameXorLineRight, frameOrLineDown, frameXorLineDown(steps)
//                                    a line walked by its error terms
//   frameCopyRowsToFar, frameCopyRowsFromFar(off, count, rows, p)
//                                    a rectangle's rows to or from far memory
//   farRead8/16(p, delta), farWrite8/16(p, delta, v)
//   dosAllocate, dosFree, dosResize, dosPrint
//   biosGetVideoMode, biosSetVideoMode, biosSetPalette, biosSelectPage,
//   biosSetCursor
//   disableInterrupts(), enableInterrupts()
// All calls are direct: no virtual dispatch on the drawing paths.
#pragma once

#if defined(CGA_PLATFORM_REAL)
#include "platform/real/real_platform.hpp"
#else
#include "platform/native/native_platform.hpp"
#endif
