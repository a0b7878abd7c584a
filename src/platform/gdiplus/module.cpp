#include "platform/gdiplus/gdiplus.h"
#include "platform/gdiplus/gdiplus_module.h"

#include <string_view>
#include <utility>

namespace win {
namespace {
template <class F> void* address(F* f) {
  return reinterpret_cast<void*>(f);
}
} // namespace

void* gdiplusModuleExport(std::string_view name) {
  // Looked up by a scan: a few names, asked for on every picture load; a tree costs a string
  // comparison at each level, the scan compares the text of names of the same length only.
  static const std::pair<std::string_view, void*> exports[] = {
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
  for (const auto& [exported, at] : exports)
    if (exported == name)
      return at;
  return nullptr;
}

} // namespace win
