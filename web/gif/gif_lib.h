// The part of giflib's writing interface that cgahost's GIF writer uses,
// for the browser build, where giflib is not to be had: a GIF89a stream of
// pictures with colour maps, extensions and LZW-coded pixels, written
// through the caller's output function. Only cgahost/gif_writer.cpp
// includes it.
#pragma once

#include <cstddef>

#define GIF_ERROR 0
#define GIF_OK 1

#define GRAPHICS_EXT_FUNC_CODE 0xf9
#define APPLICATION_EXT_FUNC_CODE 0xff

#define DISPOSE_DO_NOT 1
#define NO_TRANSPARENT_COLOR -1

#define E_GIF_ERR_WRITE_FAILED 2
#define E_GIF_ERR_HAS_SCRN_DSCR 3
#define E_GIF_ERR_HAS_IMAG_DSCR 4
#define E_GIF_ERR_NO_COLOR_MAP 5
#define E_GIF_ERR_DATA_TOO_BIG 6
#define E_GIF_ERR_NOT_ENOUGH_MEM 7

typedef unsigned char GifPixelType;
typedef unsigned char GifByteType;

struct GifColorType {
  GifByteType Red, Green, Blue;
};

struct ColorMapObject {
  int ColorCount;
  int BitsPerPixel;
  bool SortFlag;
  GifColorType* Colors;
};

struct GraphicsControlBlock {
  int DisposalMode;
  bool UserInputFlag;
  int DelayTime;  // hundredths of a second
  int TransparentColor;
};

struct GifWriterState;

struct GifFileType {
  void* UserData;
  int Error;
  GifWriterState* Private;
};

typedef int (*OutputFunc)(GifFileType*, const GifByteType*, int);

GifFileType* EGifOpen(void* userPtr, OutputFunc writeFunc, int* Error);
void EGifSetGifVersion(GifFileType* GifFile, bool gif89);
int EGifPutScreenDesc(GifFileType* GifFile, int GifWidth, int GifHeight, int GifColorRes,
                      int GifBackGround, const ColorMapObject* GifColorMap);
int EGifPutImageDesc(GifFileType* GifFile, int GifLeft, int GifTop, int GifWidth, int GifHeight,
                     bool GifInterlace, const ColorMapObject* GifColorMap);
int EGifPutLine(GifFileType* GifFile, GifPixelType* GifLine, int GifLineLen);
int EGifPutExtensionLeader(GifFileType* GifFile, int GifExtCode);
int EGifPutExtensionBlock(GifFileType* GifFile, int GifExtLen, const void* GifExtension);
int EGifPutExtensionTrailer(GifFileType* GifFile);
int EGifPutExtension(GifFileType* GifFile, int GifExtCode, int GifExtLen, const void* GifExtension);
size_t EGifGCBToExtension(const GraphicsControlBlock* GCB, GifByteType* GifExtension);
int EGifCloseFile(GifFileType* GifFile, int* ErrorCode);

ColorMapObject* GifMakeMapObject(int ColorCount, const GifColorType* ColorMap);
void GifFreeMapObject(ColorMapObject* Object);
const char* GifErrorString(int ErrorCode);
