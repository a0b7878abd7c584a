/*
 * Converts metafile records made of 16-bit words, already walked when the data were read, into the
 * bytes of an enhanced metafile. Translator reserves the header's bytes and writes records that
 * map the logical frame onto a viewport of the picture's size in pixels. It then translates the
 * drawing and state records it knows, one by one, through EmfWriter and ends with an end-of-file
 * record. The header is written last, over the reserved bytes, because only then are the total
 * size, the record count and the number of object slots known. Object slots are tracked so that
 * handle numbers follow the numbers the source uses.
 */
#include "platform/gdi/wmf_to_emf.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <vector>

namespace win::detail {
namespace {

// One record of the source: its parameters are 16-bit words, 0 past the record's end.
struct WmfRecord {
  std::string_view params;
  std::size_t count() const { return params.size() / 2; }
  std::uint32_t word(std::size_t i) const {
    if (i >= count())
      return 0;
    // Words are little-endian.
    return std::uint8_t(params[2 * i]) | (std::uint32_t(std::uint8_t(params[2 * i + 1])) << 8);
  }
  // Sign-extends a word, so 0xFFFF gives -1.
  std::int32_t signedWord(std::size_t i) const { return std::int16_t(std::uint16_t(word(i))); }
  // The low word comes first.
  std::uint32_t dword(std::size_t i) const { return word(i) | (word(i + 1) << 16); }
};

// What an object slot holds: nothing, a pen or brush carried into the output, or another object
// that only keeps its number taken.
enum class Slot { Free, Drawable, Other };

// Appends little-endian records to one byte string; begin and end bracket one record at a time,
// since start_ holds only the current record's start.
class EmfWriter {
public:
  void begin(std::uint32_t type) {
    start_ = out_.size();
    u32(type);
    u32(0); // the size, filled in by end()
  }
  void end() {
    // The size covers the type and size fields too, so a record with two fields is 16 bytes.
    const std::uint32_t size = std::uint32_t(out_.size() - start_);
    for (int i = 0; i < 4; ++i)
      out_[start_ + 4 + std::size_t(i)] = char((size >> (8 * i)) & 0xFF);
    ++records_;
  }
  void record(std::uint32_t type, std::initializer_list<std::int64_t> fields) {
    begin(type);
    for (std::int64_t f : fields)
      u32(std::uint32_t(f));
    end();
  }
  void u16(std::uint32_t v) {
    out_.push_back(char(v & 0xFF));
    out_.push_back(char((v >> 8) & 0xFF));
  }
  void u32(std::uint32_t v) {
    u16(v & 0xFFFF);
    u16(v >> 16);
  }
  std::string& bytes() { return out_; }
  std::uint32_t records() const { return records_; }

private:
  std::string out_;
  std::size_t start_ = 0;
  std::uint32_t records_ = 0;
};

// Source functions.
constexpr std::uint32_t kEof = 0x0000, kSaveDc = 0x001E, kSetBkColor = 0x0201, kSetBkMode = 0x0102,
                        kSetPolyFillMode = 0x0106, kSetTextColor = 0x0209, kSetWindowOrg = 0x020B,
                        kSetWindowExt = 0x020C, kLineTo = 0x0213, kMoveTo = 0x0214,
                        kRestoreDc = 0x0127, kSelectObject = 0x012D, kDeleteObject = 0x01F0,
                        kEllipse = 0x0418, kRectangle = 0x041B, kRoundRect = 0x061C,
                        kPolygon = 0x0324, kPolyline = 0x0325, kPolyPolygon = 0x0538,
                        kCreatePen = 0x02FA, kCreateBrush = 0x02FC;
// Source functions that make an object this translation does not draw with.
constexpr std::uint32_t kOtherCreations[] = {0x00F7, 0x01F9, 0x0142, 0x02FB, 0x06FF};

// Enhanced record types.
constexpr std::uint32_t kEmrHeader = 1, kEmrSetWindowExt = 9, kEmrSetWindowOrg = 10,
                        kEmrSetViewportExt = 11, kEmrSetViewportOrg = 12, kEmrEof = 14,
                        kEmrSetMapMode = 17, kEmrSetBkMode = 18, kEmrSetPolyFillMode = 19,
                        kEmrSetTextColor = 24, kEmrSetBkColor = 25, kEmrMoveTo = 27,
                        kEmrSaveDc = 33, kEmrRestoreDc = 34, kEmrSelectObject = 37,
                        kEmrCreatePen = 38, kEmrCreateBrush = 39, kEmrDeleteObject = 40,
                        kEmrEllipse = 42, kEmrRectangle = 43, kEmrRoundRect = 44, kEmrLineTo = 54,
                        kEmrPolygon16 = 86, kEmrPolyline16 = 87, kEmrPolyPolygon16 = 91;
constexpr std::int64_t kAnisotropic = 8;
constexpr std::size_t kHeaderSize = 88;
// The reference device: 96 pixels per inch.
constexpr std::int32_t kDevicePixels = 4800, kDeviceMillimetres = 1270;

class Translator {
public:
  explicit Translator(const WmfData& wmf) : wmf_(wmf) {
    // 2540 of these units make 96 pixels, so a width of 2540 gives 96; the result is never less
    // than 1.
    pixelsX_ = std::max(1L, std::lround(wmf.himetricWidth * 96.0 / 2540.0));
    pixelsY_ = std::max(1L, std::lround(wmf.himetricHeight * 96.0 / 2540.0));
  }

  std::string run() {
    out_.bytes().assign(kHeaderSize, '\0');
    const MetafileFrame& f = wmf_.logical;
    // Anisotropic mapping scales the logical frame to the pixel viewport separately on each axis.
    out_.record(kEmrSetMapMode, {kAnisotropic});
    out_.record(kEmrSetWindowOrg, {f.left, f.top});
    out_.record(kEmrSetWindowExt, {f.width(), f.height()});
    out_.record(kEmrSetViewportOrg, {0, 0});
    out_.record(kEmrSetViewportExt, {pixelsX_, pixelsY_});
    // The records were walked when the data were read: each lies inside them.
    std::size_t at = 18;
    const std::string_view r = wmf_.records;
    while (at + 6 <= r.size()) {
      const WmfRecord size{r.substr(at, 4)};
      // A record's size in words is the 32-bit value at its start, its function is the word after
      // that, and its parameters begin 6 bytes in.
      const std::size_t bytes = std::size_t(size.dword(0)) * 2;
      const std::uint32_t function = WmfRecord{r.substr(at + 4, 2)}.word(0);
      // The walk stops at the end record, at a size too small for the record's own fields, or at a
      // size that runs past the data.
      if (function == kEof || bytes < 6 || bytes > r.size() - at)
        break;
      translate(function, WmfRecord{r.substr(at + 6, bytes - 6)});
      at += bytes;
    }
    // No palette entries, with the entries' offset 16 and the record's own size 20 closing it.
    out_.record(kEmrEof, {0, 16, 20});
    writeHeader();
    return std::move(out_.bytes());
  }

private:
  void translate(std::uint32_t function, const WmfRecord& p) {
    switch (function) {
    case kSetWindowOrg:
      // The source stores a point y first, so word 1 is x.
      out_.record(kEmrSetWindowOrg, {p.signedWord(1), p.signedWord(0)});
      break;
    case kSetWindowExt:
      out_.record(kEmrSetWindowExt, {p.signedWord(1), p.signedWord(0)});
      break;
    case kSetBkMode:
      out_.record(kEmrSetBkMode, {p.word(0)});
      break;
    case kSetPolyFillMode:
      out_.record(kEmrSetPolyFillMode, {p.word(0)});
      break;
    case kSetBkColor:
      // Colours keep only their low 24 bits.
      out_.record(kEmrSetBkColor, {p.dword(0) & 0xFFFFFF});
      break;
    case kSetTextColor:
      out_.record(kEmrSetTextColor, {p.dword(0) & 0xFFFFFF});
      break;
    case kSaveDc:
      out_.record(kEmrSaveDc, {});
      break;
    case kRestoreDc:
      out_.record(kEmrRestoreDc, {p.signedWord(0)});
      break;
    case kMoveTo:
      out_.record(kEmrMoveTo, {p.signedWord(1), p.signedWord(0)});
      break;
    case kLineTo:
      out_.record(kEmrLineTo, {p.signedWord(1), p.signedWord(0)});
      break;
    case kRectangle:
    case kEllipse:
      out_.record(function == kRectangle ? kEmrRectangle : kEmrEllipse,
                  {p.signedWord(3), p.signedWord(2), p.signedWord(1), p.signedWord(0)});
      break;
    case kRoundRect:
      out_.record(kEmrRoundRect, {p.signedWord(5), p.signedWord(4), p.signedWord(3),
                                  p.signedWord(2), p.signedWord(1), p.signedWord(0)});
      break;
    case kPolygon:
    case kPolyline:
      polyline(function == kPolygon ? kEmrPolygon16 : kEmrPolyline16, p);
      break;
    case kPolyPolygon:
      polyPolygon(p);
      break;
    case kCreatePen:
      // Style, width (x; y unused) and colour.
      create(kEmrCreatePen, {p.word(0), p.signedWord(1), 0, p.dword(3) & 0xFFFFFF});
      break;
    case kCreateBrush:
      create(kEmrCreateBrush, {p.word(0), p.dword(1) & 0xFFFFFF, p.word(3)});
      break;
    case kSelectObject:
      // Only pen and brush slots are selected in the output; selecting another object, or a number
      // past the slots, writes nothing. Output handles are slot + 1.
      if (const std::size_t i = p.word(0); i < slots_.size() && slots_[i] == Slot::Drawable)
        out_.record(kEmrSelectObject, {std::int64_t(i) + 1});
      break;
    case kDeleteObject:
      // Deleting frees a slot of either kind so its number can be reused, but only pens and
      // brushes get a delete record.
      if (const std::size_t i = p.word(0); i < slots_.size() && slots_[i] != Slot::Free) {
        if (slots_[i] == Slot::Drawable)
          out_.record(kEmrDeleteObject, {std::int64_t(i) + 1});
        slots_[i] = Slot::Free;
      }
      break;
    default:
      // Other creations write nothing but take a slot, so later objects keep the numbers the
      // source gives them.
      if (std::find(std::begin(kOtherCreations), std::end(kOtherCreations), function) !=
          std::end(kOtherCreations))
        takeSlot(Slot::Other);
      break;
    }
  }

  // Objects take the lowest free slot, as the source's player numbers them.
  std::size_t takeSlot(Slot kind) {
    // Takes the lowest free slot, or else appends one while there are fewer than 0xFFFF; when all
    // are taken it returns the largest size_t and create writes nothing.
    auto free = std::find(slots_.begin(), slots_.end(), Slot::Free);
    if (free == slots_.end() && slots_.size() < 0xFFFF)
      free = slots_.insert(slots_.end(), Slot::Free);
    if (free == slots_.end())
      return std::numeric_limits<std::size_t>::max();
    *free = kind;
    return std::size_t(free - slots_.begin());
  }

  void create(std::uint32_t type, std::initializer_list<std::int64_t> fields) {
    const std::size_t slot = takeSlot(Slot::Drawable);
    if (slot == std::numeric_limits<std::size_t>::max())
      return;
    // The slot's handle number comes before the object's own fields.
    out_.begin(type);
    out_.u32(std::uint32_t(slot + 1));
    for (std::int64_t f : fields)
      out_.u32(std::uint32_t(f));
    out_.end();
  }

  void bounds(const WmfRecord& p, std::size_t first, std::size_t points) {
    // The smallest rectangle around the points, written as left, top, right, bottom; callers pass
    // at least one point.
    std::int32_t l = 0, t = 0, r = 0, b = 0;
    for (std::size_t i = 0; i < points; ++i) {
      const std::int32_t x = p.signedWord(first + 2 * i), y = p.signedWord(first + 2 * i + 1);
      l = i ? std::min(l, x) : x;
      r = i ? std::max(r, x) : x;
      t = i ? std::min(t, y) : y;
      b = i ? std::max(b, y) : y;
    }
    for (std::int32_t v : {l, t, r, b})
      out_.u32(std::uint32_t(v));
  }

  void points(const WmfRecord& p, std::size_t first, std::size_t count) {
    // Points are copied as the source's 16-bit x, y words.
    for (std::size_t i = 0; i < 2 * count; ++i)
      out_.u16(p.word(first + i));
  }

  void polyline(std::uint32_t type, const WmfRecord& p) {
    const std::size_t count = p.word(0);
    // The count must be non-zero, and all its points must lie inside the record.
    if (count == 0 || 1 + 2 * count > p.count())
      return;
    // Layout: bounds, point count, then the points.
    out_.begin(type);
    bounds(p, 1, count);
    out_.u32(std::uint32_t(count));
    points(p, 1, count);
    if (count % 2)
      out_.u16(0); // records end on a four-byte boundary
    out_.end();
  }

  void polyPolygon(const WmfRecord& p) {
    const std::size_t polygons = p.word(0);
    std::size_t total = 0;
    // total is the sum of the polygons' point counts; the check below needs every point inside the
    // record.
    for (std::size_t i = 0; i < polygons; ++i)
      total += p.word(1 + i);
    const std::size_t first = 1 + polygons;
    if (polygons == 0 || total == 0 || first + 2 * total > p.count())
      return;
    // Layout: bounds, polygon count, total points, each polygon's count, then all the points.
    out_.begin(kEmrPolyPolygon16);
    bounds(p, first, total);
    out_.u32(std::uint32_t(polygons));
    out_.u32(std::uint32_t(total));
    for (std::size_t i = 0; i < polygons; ++i)
      out_.u32(p.word(1 + i));
    points(p, first, total);
    if (total % 2)
      out_.u16(0);
    out_.end();
  }

  void writeHeader() {
    std::string& b = out_.bytes();
    EmfWriter header;
    header.u32(kEmrHeader);
    header.u32(std::uint32_t(kHeaderSize));
    // Bounds are in pixels and inclusive, so a 96-pixel width ends at 95.
    for (std::int64_t v :
         {std::int64_t(0), std::int64_t(0), std::int64_t(pixelsX_ - 1), std::int64_t(pixelsY_ - 1)})
      header.u32(std::uint32_t(v)); // bounds, inclusive
    for (std::int64_t v : {std::int64_t(0), std::int64_t(0), std::int64_t(wmf_.himetricWidth),
                           std::int64_t(wmf_.himetricHeight)})
      header.u32(std::uint32_t(v)); // frame
    header.u32(0x464D4520);
    header.u32(0x10000);
    // The byte size includes the header, since its space was reserved from the start.
    header.u32(std::uint32_t(b.size()));
    // The record count adds one for the header itself; handles are numbered slot + 1, so the
    // handle count is one more than the slots.
    header.u32(out_.records() + 1);
    header.u16(std::uint32_t(slots_.size() + 1));
    header.u16(0);
    header.u32(0); // no description
    header.u32(0);
    header.u32(0); // no palette
    for (std::int32_t v : {kDevicePixels, kDevicePixels, kDeviceMillimetres, kDeviceMillimetres})
      header.u32(std::uint32_t(v));
    // The finished header replaces the reserved zero bytes.
    b.replace(0, kHeaderSize, header.bytes());
  }

  const WmfData& wmf_;
  EmfWriter out_;
  // Slot kinds by source object number, kept across the whole run; their final count goes into the
  // header.
  std::vector<Slot> slots_;
  long pixelsX_ = 1, pixelsY_ = 1;
};

} // namespace

// Each call translates with a new Translator, so slots and counts start empty.
std::string emfFromWmf(const WmfData& wmf) {
  return Translator(wmf).run();
}

} // namespace win::detail
