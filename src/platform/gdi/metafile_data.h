#pragma once
// Reading metafile data before anything draws them: the header, the picture's frame, and a walk
// over every record that refuses data whose records leave the data, never end, or are too many.
// Only data that pass are handed to the drawing code.
#include <cstdint>
#include <optional>
#include <string_view>

namespace win::detail {

// Upper bounds on what a metafile may hold.
constexpr std::size_t kMetafileMaxBytes = std::size_t(64) << 20;
constexpr std::uint32_t kMetafileMaxRecords = 1u << 20;

// A rectangle in the metafile's own units, right and bottom exclusive.
struct MetafileFrame {
  std::int32_t left = 0, top = 0, right = 0, bottom = 0;
  std::int32_t width() const { return right - left; }
  std::int32_t height() const { return bottom - top; }
};

// A Windows metafile: its records (from the 18-byte header on, without the placeable header)
// and the logical rectangle that the picture shows, with its size in HIMETRIC.
struct WmfData {
  std::string_view records;
  MetafileFrame logical;
  std::int32_t himetricWidth = 0;
  std::int32_t himetricHeight = 0;
};

// An enhanced metafile: its bytes (up to the size its header gives) and its frame, in HIMETRIC.
struct EmfData {
  std::string_view bytes;
  MetafileFrame frame;
  // The reference device: its size in pixels and in millimetres.
  std::int32_t devicePixelsX = 0, devicePixelsY = 0;
  std::int32_t deviceMillimetresX = 0, deviceMillimetresY = 0;
  // The header's bounds (reference-device pixels, inclusive).
  MetafileFrame bounds;
};

constexpr std::uint32_t kPlaceableKey = 0x9AC6CDD7;

bool looksLikeWmf(std::string_view bytes);
bool looksLikeEmf(std::string_view bytes);

// A placeable metafile (its header gives the frame and units per inch) or a plain one (the frame
// is its first window origin and extent, one unit a pixel at 96 per inch). Nothing when the data
// are not a sound metafile.
std::optional<WmfData> readWmf(std::string_view bytes);
std::optional<EmfData> readEmf(std::string_view bytes);

// Metafiles whose picture would have more pixels than this are refused (default: the loader's
// largest picture). For the fuzz targets, whose sanitizers make huge pictures slow; 0 restores it.
void setMetafileMaxPixelsForTests(std::int64_t pixels);

} // namespace win::detail
