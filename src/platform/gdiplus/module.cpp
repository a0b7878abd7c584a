#include "platform/gdiplus/gdiplus.h"
#include "platform/gdiplus/gdiplus_module.h"

#include <map>

namespace win {
namespace {
template <class F> void* address(F* f) {
  return reinterpret_cast<void*>(f);
}
} // namespace

void* gdiplusModuleExport(std::string_view name) {
  static const std::map<std::string_view, void*> exports = {
      {"GdiplusStartup", address(&GdiplusStartup)},
      {"GdiplusShutdown", address(&GdiplusShutdown)},
      {"GdipLoadImageFromFile", address(&GdipLoadImageFromFile)},
      {"GdipLoadImageFromStream", address(&GdipLoadImageFromStream)},
      {"GdipCreateBitmapFromStream", address(&GdipCreateBitmapFromStream)},
      {"GdipCreateBitmapFromScan0", address(&GdipCreateBitmapFromScan0)},
      {"GdipDisposeImage", address(&GdipDisposeImage)},
      {"GdipGetImageBounds", address(&GdipGetImageBounds)},
      {"GdipGetImagePixelFormat", address(&GdipGetImagePixelFormat)},
      {"GdipImageRotateFlip", address(&GdipImageRotateFlip)},
      {"GdipCreateFromHDC", address(&GdipCreateFromHDC)},
      {"GdipDeleteGraphics", address(&GdipDeleteGraphics)},
      {"GdipDrawImageRectRect", address(&GdipDrawImageRectRect)},
      {"GdipDrawImageRectRectI", address(&GdipDrawImageRectRectI)},
      {"GdipCreateImageAttributes", address(&GdipCreateImageAttributes)},
      {"GdipSetImageAttributesColorMatrix", address(&GdipSetImageAttributesColorMatrix)},
      {"GdipDisposeImageAttributes", address(&GdipDisposeImageAttributes)},
      {"GdipGetImageEncodersSize", address(&GdipGetImageEncodersSize)},
      {"GdipGetImageEncoders", address(&GdipGetImageEncoders)},
      {"GdipSaveImageToFile", address(&GdipSaveImageToFile)},
      {"GdipSaveImageToStream", address(&GdipSaveImageToStream)},
  };
  auto it = exports.find(name);
  return it == exports.end() ? nullptr : it->second;
}

} // namespace win
