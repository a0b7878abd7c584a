#pragma once
// The image of the image suite: one picture as a 32-bpp DIB section, premultiplied blue, green,
// red, alpha, bottom row first, with its own memory DC and the capability flags worked out when it
// is created. The buffer is the same bytes as QImage::Format_ARGB32_Premultiplied with the rows in
// the other order.
#include "imaging/dib/mod_parsers.h"
#include "platform/gdi/gdi_types.h"
#include "platform/ole/data_object.h"
#include "platform/ole/picture.h"

#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <variant>
#include <vector>

namespace imaging {

// Capability flags.
constexpr std::uint32_t kCapAlphaBlend = 0x01;        // draw with the platform's AlphaBlend
constexpr std::uint32_t kCapGdiplus = 0x02;           // GDI+ may be used
constexpr std::uint32_t kCapAlphaBlendOffered = 0x08; // the system offers AlphaBlend
constexpr std::uint32_t kCapWin9x = 0x10;             // Windows 98/ME drawing limits
constexpr std::uint32_t kCapNoGdiplus = 0x20;         // GDI+ must not be used

// A resource by name or by number.
using ResourceId = std::variant<std::u16string, std::int32_t>;
// A resource section: a custom type's name ("PNG"), or the picture kind 0 bitmap, 1 icon,
// 2 cursor.
using ResourceSection = std::variant<std::u16string, std::int32_t>;

// Another module's resources, read instead of the program's own when given.
class ResourceProvider {
public:
  virtual ~ResourceProvider() = default;
  virtual bool offersResources() const { return true; }
  // The raw bytes of a custom resource; false when there is none.
  virtual bool LoadResData(const ResourceId& id, const std::u16string& type,
                           ByteArray& out) const = 0;
  // A picture resource of a kind (0 bitmap, 1 icon, 2 cursor); null when there is none.
  virtual win::PicturePtr LoadResPicture(const ResourceId& id, std::int32_t kind) const = 0;
};

// Bytes as GetDIBbits gives them, row after row. A two-dimensional array also has its bounds:
// the first index the byte within a row (0 .. rowBytes - 1), the second the row (0 .. rows - 1).
struct DIBbitsArray {
  ByteArray bytes;
  bool twoDimensional = false;
  std::int32_t rowBytes = 0;
  std::int32_t rows = 0;
};

// One image of an icon file: width, height, bit depth and colour count code.
using IconSize = std::array<std::int32_t, 4>;

class c32bppDIB {
public:
  c32bppDIB();
  ~c32bppDIB();
  c32bppDIB(const c32bppDIB&) = delete;
  c32bppDIB& operator=(const c32bppDIB&) = delete;

  // Loading. Each returns true when the image holds a picture afterwards.
  bool LoadPicture_File(const std::u16string& FileName, std::int32_t iconCx = 0,
                        std::int32_t iconCy = 0, bool SaveFormat = false,
                        std::int32_t iconBitDepth = 32);
  // Reads the slice [streamStart, streamStart + streamLength) of the array (length 0: to the
  // end). The caller's array is never changed.
  bool LoadPicture_Stream(const ByteArray& inStream, std::int32_t iconCx = 0,
                          std::int32_t iconCy = 0, std::int32_t streamStart = 0,
                          std::int32_t streamLength = 0, bool SaveFormat = false,
                          std::int32_t iconBitDepth = 32);
  bool LoadPicture_Resource(const ResourceId& ResIndex, const ResourceSection& ResSection,
                            const ResourceProvider* VBglobal = nullptr, std::int32_t iconCx = 0,
                            std::int32_t iconCy = 0, std::int32_t streamStart = 0,
                            std::int32_t streamLength = 0, std::int32_t iconBitDepth = 0);
  bool LoadPicture_StdPicture(const win::PicturePtr& Picture);
  bool LoadPicture_ByHandle(std::uint32_t Handle);
  bool LoadPicture_ClipBoard();
  bool LoadPicture_FromOrignalFormat(std::int32_t iconCx = 0, std::int32_t iconCy = 0,
                                     std::int32_t iconBitDepth = 0);

  // File lists. Replaces the drop's file list with the names as the drop data hold them.
  bool GetDroppedFileNames(win::DropData* OLEDragDrop_DataObject);
  // The clipboard's file names into ListOfFiles (element 0 is file 1); their count, 0 when the
  // clipboard holds none (the list is then untouched).
  std::int32_t GetPastedFileNames(std::vector<std::u16string>& ListOfFiles);

  // Properties.
  bool Alpha() const { return alpha_; }
  bool HighQualityInterpolation() const { return highQuality_; }
  void HighQualityInterpolation(bool value) { highQuality_ = value; }
  std::int32_t ImageType() const { return imageType_; }
  std::int32_t Width() const { return width_; }
  std::int32_t Height() const { return height_; }
  std::uint8_t* BitsPointer() const { return bits_; }
  std::int32_t scanWidth() const { return width_ * 4; }
  win::HBITMAP Handle() const { return handle_; }
  win::HDC LoadDIBinDC(bool bLoad);
  bool ManageOwnDC() const { return manageOwnDC_; }
  void ManageOwnDC(bool bManage);
  bool isAlphaBlendFriendly() const { return (flags_ & kCapAlphaBlend) != 0; }
  void isAlphaBlendFriendly(bool Enabled);
  bool isGDIplusEnabled() const { return (flags_ & kCapGdiplus) != 0; }
  void isGDIplusEnabled(bool Enabled);
  bool isZlibEnabled() const;
  std::uintptr_t gdiToken() const { return gdiToken_; }
  void gdiToken(std::uintptr_t Token) { gdiToken_ = Token; }

  bool InitializeDIB(std::int32_t Width, std::int32_t Height);

  // Drawing (render_dispatch.cpp).
  bool Render(win::HDC destinationDC, std::int32_t destX = 0, std::int32_t destY = 0,
              std::int32_t destWidth = 0, std::int32_t destHeight = 0, std::int32_t SrcX = 0,
              std::int32_t SrcY = 0, std::int32_t srcWidth = 0, std::int32_t srcHeight = 0,
              std::int32_t Opacity = 100, bool Blend = true, bool SetHalfTone = true,
              c32bppDIB* destHostDIB = nullptr, std::int32_t grayScale = -1,
              float LightAdjustment = 0, float Angle = 0, bool CenterOnDestXY = false);
  void DestroyDIB();
  void EraseDIB();

  // Pixel access (pixel_access.cpp). X and Y count from the top of the picture.
  // RGB (red in the low byte) of one pixel, straight unless asPreMultiplied; -1 outside the image.
  std::int32_t GetPixel(std::int32_t X, std::int32_t Y, std::int32_t* AlphaValue = nullptr,
                        bool asPreMultiplied = false) const;
  bool GetDIBbits(DIBbitsArray& outStream, bool as2dArray = true, bool asBGRformat = true,
                  bool as32bpp = true, bool asWordAligned = true, bool asBottomUp = true,
                  std::int32_t X = 0, std::int32_t Y = 0, std::int32_t Width = 0,
                  std::int32_t Height = 0, bool asPreMultiplied = true) const;
  bool SetDIBbits(std::span<const std::uint8_t> inStream, bool isBGRformat = true,
                  bool is32bpp = true, bool isWordAligned = true, bool isBottomUp = true,
                  std::int32_t dstX = 0, std::int32_t dstY = 0, std::int32_t dstWidth = 0,
                  std::int32_t dstHeight = 0);

  // Copies (image_copy.cpp). A negative size mirrors along that axis; an empty target receives
  // a new image.
  void CopyImageTo(std::unique_ptr<c32bppDIB>& cDIBclass, std::int32_t newWidth = 0,
                   std::int32_t newHeight = 0, bool CopyOriginalFormat = false);
  bool GetOrginalFormat(ByteArray& outStream) const;

  // Saving (image_saving.cpp): bitmap-file bytes, PNG bytes, the sizes in a kept icon file.
  bool SaveToStream(ByteArray& outStream) const;
  bool SaveToStream_PNG(ByteArray& outStream) const;
  std::int32_t SourceIconSizes(std::vector<IconSize>& sizeArray) const;

  // Effects (effects.cpp, drop_shadow.cpp). Colours are RGB, red in the low byte.
  bool CreateCheckerBoard(std::int32_t CheckerSize = 12, std::uint32_t FirstColor = 0xFFFFFF,
                          std::uint32_t SecondColor = 0xC0C0C0);
  bool MakeImageInverse();
  bool MakeTransparent(std::uint32_t TransparentColor, bool Revert = false);
  bool MirrorImage(bool MirrorAxisX, bool MirrorAxisY);
  std::unique_ptr<c32bppDIB> CreateDropShadow(std::int32_t blurDepth = 4,
                                              std::uint32_t Color = 0xC0C0C0) const;
  bool RenderDropShadow_JIT(win::HDC hdc, std::int32_t X, std::int32_t Y,
                            std::int32_t blurDepth = 4, std::uint32_t Color = 0xC0C0C0,
                            std::int32_t Opacity = 50) const;

  // Regions (region_from_alpha.cpp): the pixels with alpha as a region of the layer, owned by the
  // caller; Style 0 the bounding box, 1 one rectangle a row, 2 one a run; 0 when none is made.
  win::HGDIOBJ CreateRegion(std::int32_t Style = 0, std::int32_t xOffset = 0,
                            std::int32_t yOffset = 0) const;

  // Suite-internal: for the suite's own readers, writers and drawing code only.
  void SetAlpha(bool value) { alpha_ = value; }
  void SetImageType(std::int32_t value) { imageType_ = value; }
  void SetOriginalFormat(const ByteArray& bytes) { sourceBytes_ = bytes; }
  const ByteArray& originalFormat() const { return sourceBytes_; }
  std::uint32_t capabilityFlags() const { return flags_; }
  win::HDC ownDC() const { return ownDC_; }
  bool isSelectedInOwnDC() const { return displaced_ != 0; }
  // InitializeDIB for a picture drawn onto the image whole through GDI+ at once (the GDI+
  // bridge's load): the pixels are left for that draw to make, not zeroed first; the buffer is
  // not to be read before it.
  bool initializeToDraw(std::int32_t Width, std::int32_t Height);

private:
  bool LoadPictureCore(win::HANDLE file, const std::u16string& FileName, const ByteArray* inStream,
                       std::int32_t iconCx, std::int32_t iconCy, std::int32_t streamStart,
                       std::int32_t streamLength, bool SaveFormat, std::int32_t iconBitDepth);
  bool RenderRotated(win::HDC destinationDC, float Angle, std::int32_t destX, std::int32_t destY,
                     std::int32_t destWidth, std::int32_t destHeight, std::int32_t SrcX,
                     std::int32_t SrcY, std::int32_t srcWidth, std::int32_t srcHeight,
                     std::int32_t op, c32bppDIB* destHostDIB, std::int32_t grayScale,
                     float LightAdjustment);
  void createOwnDC();
  void deleteOwnDC();
  bool makeDIB(std::int32_t Width, std::int32_t Height, bool toDraw);

  bool highQuality_ = false;
  win::HBITMAP handle_ = 0;
  std::uint8_t* bits_ = nullptr;
  std::int32_t height_ = 0;
  std::int32_t width_ = 0;
  win::HDC ownDC_ = 0;
  win::HGDIOBJ displaced_ = 0;
  std::uint32_t flags_ = 0;
  std::int32_t imageType_ = 0;
  bool manageOwnDC_ = false;
  bool alpha_ = false;
  std::uintptr_t gdiToken_ = 0;
  ByteArray sourceBytes_;
};

} // namespace imaging
