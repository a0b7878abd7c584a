#pragma once
// The layer's GDI+ stand-in: the flat subset the image suite and the frame use, over Qt's image
// readers and writers and QPainter. Objects are integer handles (0 = none); each must be disposed
// by its own call (or by the owners in gdiplus_raii.h). Every call but start-up fails with
// GdiplusNotInitialized while no start-up token is active. The colour matrix is applied by this
// layer's own code: straight colour, row vector [r g b a 1] times the matrix, limited to 0 .. 1.
#include "platform/gdi/gdi_types.h"
#include "platform/ole/memory_stream.h"

#include <cstdint>
#include <string>
#include <vector>

namespace win {

enum GpStatus : int {
  Ok = 0,
  GenericError = 1,
  InvalidParameter = 2,
  OutOfMemory = 3,
  InsufficientBuffer = 5,
  NotImplemented = 6,
  Win32Error = 7,
  WrongState = 8,
  FileNotFound = 10,
  AccessDenied = 12,
  UnknownImageFormat = 13,
  UnsupportedGdiplusVersion = 17,
  GdiplusNotInitialized = 18,
};

using GpImage = std::uint32_t; // also a bitmap
using GpBitmap = GpImage;
using GpGraphics = std::uint32_t;
using GpImageAttributes = std::uint32_t;
using PixelFormat = std::int32_t;
using REAL = float;

constexpr PixelFormat PixelFormat1bppIndexed = 0x00030101;
constexpr PixelFormat PixelFormat8bppIndexed = 0x00030803;
constexpr PixelFormat PixelFormat24bppRGB = 0x00021808;
constexpr PixelFormat PixelFormat32bppRGB = 0x00022009;
constexpr PixelFormat PixelFormat32bppARGB = 0x0026200A;
constexpr PixelFormat PixelFormat32bppPARGB = 0x000E200B;

constexpr int UnitPixel = 2;
constexpr int MatrixOrderPrepend = 0;
constexpr int MatrixOrderAppend = 1;
constexpr int InterpolationModeNearestNeighbor = 5;
constexpr int InterpolationModeHighQualityBicubic = 7;
constexpr int ColorAdjustTypeDefault = 0;
constexpr int ColorAdjustTypeBitmap = 1;
constexpr int ColorMatrixFlagsDefault = 0;
// Rotate/flip codes: bit 2 flips left to right, code 2 turns by 180 degrees; code 6 flips top to
// bottom. Quarter turns (odd codes) are not offered.
constexpr int RotateNoneFlipNone = 0;
constexpr int Rotate180FlipNone = 2;
constexpr int RotateNoneFlipX = 4;
constexpr int RotateNoneFlipY = 6;

struct GdiplusStartupInput {
  std::uint32_t GdiplusVersion = 1;
  void* DebugEventCallback = nullptr;
  bool SuppressBackgroundThread = false;
  bool SuppressExternalCodecs = false;
};

struct RectF {
  REAL X = 0, Y = 0, Width = 0, Height = 0;
};

struct ColorMatrix {
  REAL m[5][5] = {};
};

struct CLSID {
  std::uint32_t Data1 = 0;
  std::uint16_t Data2 = 0, Data3 = 0;
  std::uint8_t Data4[8] = {};
  bool operator==(const CLSID&) const = default;
};

struct ImageCodecInfo {
  CLSID Clsid;
  CLSID FormatID;
  std::u16string CodecName;
  std::u16string FormatDescription;
  std::u16string FilenameExtension;
  std::u16string MimeType;
  std::uint32_t Flags = 0;
  std::uint32_t Version = 1;
};

GpStatus GdiplusStartup(std::uintptr_t* token, const GdiplusStartupInput* input, void* output);
void GdiplusShutdown(std::uintptr_t token);

// Images.
GpStatus GdipLoadImageFromFile(std::u16string_view file, GpImage* image);
GpStatus GdipLoadImageFromStream(const MemoryStream* stream, GpImage* image); // from position 0
GpStatus GdipCreateBitmapFromStream(const MemoryStream* stream, GpBitmap* bitmap);
// Over the caller's pixels (not copied; they must outlive the bitmap), or own zeroed pixels when
// scan0 is null. 32-bpp formats only, positive stride.
GpStatus GdipCreateBitmapFromScan0(int width, int height, int stride, PixelFormat format,
                                   std::uint8_t* scan0, GpBitmap* bitmap);
GpStatus GdipDisposeImage(GpImage image);
GpStatus GdipGetImageBounds(GpImage image, RectF* bounds, int* unit);
GpStatus GdipGetImageWidth(GpImage image, std::uint32_t* width);
GpStatus GdipGetImageHeight(GpImage image, std::uint32_t* height);
GpStatus GdipGetImagePixelFormat(GpImage image, PixelFormat* format);
// Changes how the image is seen (drawn and saved), never the pixels under a scan0 bitmap.
GpStatus GdipImageRotateFlip(GpImage image, int rotateFlipType);

// Drawing on a DC.
GpStatus GdipCreateFromHDC(HDC dc, GpGraphics* graphics);
GpStatus GdipDeleteGraphics(GpGraphics graphics);
GpStatus GdipSetInterpolationMode(GpGraphics graphics, int mode);
GpStatus GdipRotateWorldTransform(GpGraphics graphics, REAL angle, int order);
GpStatus GdipTranslateWorldTransform(GpGraphics graphics, REAL dx, REAL dy, int order);
GpStatus GdipResetWorldTransform(GpGraphics graphics);
// Draws (srcx, srcy, srcw, srch) of the image, as oriented, into the destination rectangle
// (negative sizes mirror), source over destination, through the attributes' colour matrix.
GpStatus GdipDrawImageRectRect(GpGraphics graphics, GpImage image, REAL dstx, REAL dsty, REAL dstw,
                               REAL dsth, REAL srcx, REAL srcy, REAL srcw, REAL srch, int srcUnit,
                               GpImageAttributes attributes = 0);
GpStatus GdipDrawImageRectRectI(GpGraphics graphics, GpImage image, int dstx, int dsty, int dstw,
                                int dsth, int srcx, int srcy, int srcw, int srch, int srcUnit,
                                GpImageAttributes attributes = 0);
GpStatus GdipDrawImageRectI(GpGraphics graphics, GpImage image, int x, int y, int w, int h);

// Colour matrices.
GpStatus GdipCreateImageAttributes(GpImageAttributes* attributes);
GpStatus GdipDisposeImageAttributes(GpImageAttributes attributes);
GpStatus GdipSetImageAttributesColorMatrix(GpImageAttributes attributes, int adjustType,
                                           bool enable, const ColorMatrix* matrix,
                                           const ColorMatrix* grayMatrix, int flags);

// Encoders and saving.
GpStatus GdipGetImageEncodersSize(std::uint32_t* count, std::uint32_t* size);
GpStatus GdipGetImageEncoders(std::uint32_t count, std::uint32_t size, ImageCodecInfo* encoders);
GpStatus GdipSaveImageToFile(GpImage image, std::u16string_view file, const CLSID* encoder,
                             const void* parameters);
GpStatus GdipSaveImageToStream(GpImage image, MemoryStream* stream, const CLSID* encoder,
                               const void* parameters);

// Tests only: make the stand-in absent (LoadLibrary of "gdiplus.dll" fails, start-up fails), so
// that code which works without GDI+ runs its own paths.
void setGdiplusPresentForTests(bool present);
bool gdiplusPresent();
// Objects alive now (tests check that nothing leaks), and active start-up tokens.
std::size_t gdiplusObjectCount();
std::size_t gdiplusActiveTokens();

} // namespace win
