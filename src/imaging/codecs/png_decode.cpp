// Decompression, row filters and pixel conversion of the PNG reader.
#include "imaging/codecs/png_reader.h"

#include "imaging/codecs/png_filters.h"
#include "imaging/codecs/png_row_kernels.h"

#include "imaging/dib/c32bpp_dib.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace imaging {
namespace {

// Samples of Depth bits, high bits first, into the pixels of their values; Checked stops at a
// value from usable up, which has no palette entry.
template <int Depth, bool Checked>
bool expandSamples(const std::uint8_t* row, std::uint8_t* px, std::ptrdiff_t next,
                   std::int32_t columns, const std::uint32_t* colours, std::uint32_t usable) {
  constexpr int kPerByte = 8 / Depth;
  constexpr std::uint32_t kMask = (1u << Depth) - 1;
  auto put = [&](std::uint32_t sample) {
    if (Checked && sample >= usable)
      return false;
    std::memcpy(px, &colours[sample], 4);
    px += next;
    return true;
  };
  std::int32_t k = 0;
  for (; k + kPerByte <= columns; k += kPerByte) {
    const std::uint32_t b = *row++;
    for (int i = kPerByte - 1; i >= 0; --i)
      if (!put((b >> (i * Depth)) & kMask))
        return false;
  }
  if (k < columns) {
    const std::uint32_t b = *row;
    for (int i = kPerByte - 1; k < columns; --i, ++k)
      if (!put((b >> (i * Depth)) & kMask))
        return false;
  }
  return true;
}

template <bool Checked>
bool expandSamplesOfDepth(int depth, const std::uint8_t* row, std::uint8_t* px, std::ptrdiff_t next,
                          std::int32_t columns, const std::uint32_t* colours,
                          std::uint32_t usable) {
  switch (depth) {
  case 1:
    return expandSamples<1, Checked>(row, px, next, columns, colours, usable);
  case 2:
    return expandSamples<2, Checked>(row, px, next, columns, colours, usable);
  case 4:
    return expandSamples<4, Checked>(row, px, next, columns, colours, usable);
  default:
    return expandSamples<8, Checked>(row, px, next, columns, colours, usable);
  }
}

} // namespace

PngResult cPNGparser::DecodeImageData() {
  if (!state_.haveHeader || state_.rawSize <= 0)
    return PngResult::noHeader;
  // However short the stream, the rows it lacks are zero: the picture size limit bounds what
  // that costs, and the inflated data never exist whole.
  const std::int64_t needed = CalcRawSize(false);
  PrepareDefaultPalette();
  buildSampleColours();
  c32bppDIB& host = *state_.host;
  // Rows go into the picture as they are inflated, so the whole inflated data never exist at
  // once; a failure later on empties the host again.
  host.InitializeDIB(state_.width, state_.height);
  if (!host.BitsPointer()) {
    host.DestroyDIB();
    return PngResult::outOfMemory;
  }
  const std::vector<PassRows> passes = nonEmptyPasses();
  PngResult result = PngResult::decompressionFailed;
  try {
    // Whatever zlib cannot decompress, the built-in decoder gets its turn at.
    if (zlib_.found())
      result = inflateWithZlib(passes, needed);
    if (result == PngResult::decompressionFailed)
      result = inflateBuiltIn(passes, needed);
  } catch (const std::bad_alloc&) {
    result = PngResult::outOfMemory;
  }
  if (result != PngResult::decoded) {
    host.DestroyDIB();
    return result;
  }
  host.SetAlpha(state_.colorType == kColourGreyAlpha || state_.colorType == kColourRgba ||
                state_.transKey != -1);
  host.SetImageType(kImageTypePng);
  return PngResult::decoded;
}

std::vector<cPNGparser::PassRows> cPNGparser::nonEmptyPasses() const {
  std::vector<PassRows> passes;
  if (state_.interlace == 0) {
    passes.push_back({kWholeImagePass, state_.height, GetRowBytes(state_.width)});
    return passes;
  }
  for (int p = 0; p < kAdam7Passes; ++p)
    if (passColumns(p) && passRows(p))
      passes.push_back({p, passRows(p), GetRowBytes(passColumns(p))});
  return passes;
}

// Inflated bytes, in whatever pieces they come, into rows: each row is undone and converted as
// soon as it is whole, a window of rows at a time, the row above the window kept for the filters.
class cPNGparser::RowAssembler {
public:
  RowAssembler(cPNGparser& reader, const std::vector<PassRows>& passes)
      : reader_(reader), passes_(passes),
        widest_(std::size_t(reader.GetRowBytes(reader.state_.width)) + 1),
        windowRows_(windowRowsFor(widest_, reader.state_.height)),
        buffer_(std::make_unique_for_overwrite<std::uint8_t[]>((windowRows_ + 1) * widest_)),
        step_(stepOf(reader)), neverFails_(reader.state_.interlace == 0 && step_ >= 3) {
    startWindow();
  }

  // Where the next inflated bytes go: what the current window still lacks; past the last row,
  // scratch room whose bytes are dropped.
  std::span<std::uint8_t> room() const {
    if (allRows())
      return {window(), windowRows_ * widest_};
    return {window() + filled_, rowsInWindow_ * stride() - filled_};
  }

  // n bytes were written at room(): every row they complete is undone and converted.
  PngResult commit(std::size_t n) {
    if (allRows())
      return PngResult::decoded;
    const PassRows& pass = passes_[passIndex_];
    const std::size_t stride = this->stride();
    filled_ += n;
    for (; (done_ + 1) * stride <= filled_; ++done_) {
      std::uint8_t* r = window() + done_ * stride;
      const std::int32_t j = row_ + std::int32_t(done_);
      const std::uint8_t* prior = j == 0 ? nullptr : (done_ == 0 ? above() : r - stride) + 1;
      bool unfiltered = unfilteredAhead_ > 0;
      if (unfiltered) {
        --unfilteredAhead_;
      } else if (prior) {
        const std::size_t rows = rowsAlike(r[0], stride);
        if (rows == 0)
          break;
        if (rows > 1) {
          if (r[0] == kFilterAverage)
            unfilterAverageRows(r + 1, stride, int(rows), prior, pass.rowBytes, step_);
          else
            unfilterPaethTwoRows(r + 1, r + stride + 1, prior, pass.rowBytes, step_);
          unfiltered = true;
          unfilteredAhead_ = rows - 1;
        }
      }
      if (const PngResult result = reader_.decodeRow(pass, j, r, prior, unfiltered);
          result != PngResult::decoded)
        return result;
    }
    if (done_ == rowsInWindow_) {
      row_ += std::int32_t(done_);
      std::memcpy(above(), window() + (done_ - 1) * stride, stride);
      if (row_ == pass.rows) {
        ++passIndex_;
        row_ = 0;
      }
      startWindow();
    }
    return PngResult::decoded;
  }

  bool allRows() const { return passIndex_ == passes_.size(); }

  // A stream that ended before the rows did: the bytes it never gave count as zero, and the rows
  // they belong to are undone and converted like any other.
  PngResult zeroTheRest() {
    while (!allRows()) {
      const std::span<std::uint8_t> rest = room();
      std::memset(rest.data(), 0, rest.size());
      if (const PngResult result = commit(rest.size()); result != PngResult::decoded)
        return result;
    }
    return PngResult::decoded;
  }

private:
  // About this much inflated data is undone at a time, while it is still in the cache.
  static constexpr std::size_t kWindowBytes = std::size_t(1) << 18;

  // No more rows than the picture has (a small picture gets a small buffer); a window of fewer
  // holds a multiple of four where it can, so that rows undone four at a time fill it.
  static std::size_t windowRowsFor(std::size_t widest, std::int32_t height) {
    const std::size_t fit = std::max<std::size_t>(kWindowBytes / widest, 1);
    if (fit >= std::size_t(std::max(height, 1)))
      return std::size_t(std::max(height, 1));
    return fit > 4 ? fit & ~std::size_t(3) : fit;
  }
  static std::int32_t stepOf(const cPNGparser& reader) {
    std::int32_t bpp = 0, step = 0;
    reader.GetPixelGeometry(bpp, step);
    return step;
  }

  // Average and Paeth undo a row as one chain from pixel to pixel, so rows of the same of them in
  // this window are undone together: how many from the current one on (whole, as it is), or 0
  // while one that may join has not come in whole. Average takes up to four rows where their
  // conversion cannot fail (whole-byte pixels of three bytes or more in a plain image), two
  // otherwise, as does Paeth, so that a failing row is still met after the same bytes.
  std::size_t rowsAlike(std::uint8_t filter, std::size_t stride) const {
    std::size_t most = 1;
    if (filter == kFilterPaeth || filter == kFilterAverage)
      most = filter == kFilterAverage && neverFails_ ? 4 : 2;
    most = std::min(most, rowsInWindow_ - done_);
    std::size_t rows = 1;
    for (; rows < most; ++rows) {
      const std::size_t start = (done_ + rows) * stride;
      if (filled_ <= start)
        return 0; // its filter byte is still to come
      if (window()[start] != filter)
        return rows; // and those before it are whole
    }
    return (done_ + rows) * stride <= filled_ ? rows : 0;
  }

  std::uint8_t* above() const { return buffer_.get(); }
  std::uint8_t* window() const { return buffer_.get() + widest_; }
  std::size_t stride() const { return std::size_t(passes_[passIndex_].rowBytes) + 1; }
  void startWindow() {
    filled_ = done_ = 0;
    unfilteredAhead_ = 0;
    rowsInWindow_ = allRows() ? 0
                              : std::min<std::size_t>(windowRows_,
                                                      std::size_t(passes_[passIndex_].rows - row_));
  }

  cPNGparser& reader_;
  const std::vector<PassRows>& passes_;
  const std::size_t widest_;
  const std::size_t windowRows_;
  const std::unique_ptr<std::uint8_t[]> buffer_; // the row above the window, then the window
  std::size_t passIndex_ = 0;
  std::int32_t row_ = 0; // of the current pass, at the window's first row
  std::size_t filled_ = 0, done_ = 0, rowsInWindow_ = 0;
  std::size_t unfilteredAhead_ = 0; // rows after this one whose filter was undone with its own
  const std::int32_t step_;         // bytes of a pixel, as the filters count them
  const bool neverFails_;
};

// zlib's input: the IDAT chunks' data, consecutive chunks smaller than kJoinBytes copied together
// into pieces of up to that size (writers commonly cut the stream into chunks of 8 KB). Each zlib
// call knows only its own output: a match reaching back before the call's first byte is copied
// from zlib's own window, a slower way, and with one call per small chunk that is most matches
// with the row above, of which filtered rows are full.
class cPNGparser::ZlibInput {
public:
  ZlibInput(const std::vector<std::span<const std::uint8_t>>& chunks, bool join)
      : chunks_(chunks), join_(join) {}

  // The next piece of the stream, in place or joined; empty past the last chunk.
  std::span<const std::uint8_t> next() {
    if (atEnd())
      return {};
    const std::span<const std::uint8_t> first = chunks_[next_++];
    if (!join_ || atEnd() || first.size() + chunks_[next_].size() > kJoinBytes)
      return first;
    if (!buffer_)
      buffer_ = std::make_unique_for_overwrite<std::uint8_t[]>(kJoinBytes);
    std::memcpy(buffer_.get(), first.data(), first.size());
    std::size_t n = first.size();
    for (; !atEnd() && n + chunks_[next_].size() <= kJoinBytes; ++next_) {
      std::memcpy(buffer_.get() + n, chunks_[next_].data(), chunks_[next_].size());
      n += chunks_[next_].size();
    }
    joinedAny_ = true;
    return {buffer_.get(), n};
  }
  bool atEnd() const { return next_ == chunks_.size(); }
  // Whether any piece held more than one chunk, so that zlib's calls ended at fewer places.
  bool joinedAny() const { return joinedAny_; }

private:
  static constexpr std::size_t kJoinBytes = std::size_t(1) << 16;
  const std::vector<std::span<const std::uint8_t>>& chunks_;
  const bool join_;
  std::size_t next_ = 0;
  bool joinedAny_ = false;
  std::unique_ptr<std::uint8_t[]> buffer_;
};

// Rows are committed after each zlib call, so when zlib refuses the stream, a fault in the rows
// before the refusal is met only if a call ended after them. Calls over joined chunks end at fewer
// places than calls a chunk, so a refused stream is gone through again a chunk a call, and the
// load ends as that reading decides.
PngResult cPNGparser::inflateWithZlib(const std::vector<PassRows>& passes, std::int64_t needed) {
  ZlibInput joined(state_.idat, true);
  const PngResult result = inflateWithZlib(passes, needed, joined);
  if (result != PngResult::decompressionFailed || !joined.joinedAny())
    return result;
  ZlibInput chunkByChunk(state_.idat, false);
  return inflateWithZlib(passes, needed, chunkByChunk);
}

// zlib's stream interface, fed piece by piece, writing a window of rows at a time. It decides as
// uncompress over the joined data would: success only at the end of the stream, within the
// expected raw size and the data given.
PngResult cPNGparser::inflateWithZlib(const std::vector<PassRows>& passes, std::int64_t needed,
                                      ZlibInput& input) {
  ZlibInflateStream inflater(zlib_);
  if (!inflater.begun())
    return PngResult::decompressionFailed;
  ZlibBinding::ZStream& z = inflater.stream();
  RowAssembler rows(*this, passes);
  for (;;) {
    if (z.avail_in == 0 && !input.atEnd()) {
      const std::span<const std::uint8_t> piece = input.next();
      z.next_in = piece.data();
      z.avail_in = static_cast<unsigned int>(piece.size());
    }
    // Past the rows, what remains up to the raw size is counted and dropped; one byte more means
    // the data hold more than the picture.
    const std::span<std::uint8_t> room = rows.room();
    z.next_out = room.data();
    z.avail_out = static_cast<unsigned int>(
        std::min<std::uint64_t>(room.size(), std::uint64_t(state_.rawSize) + 1 - z.total_out));
    const unsigned int inBefore = z.avail_in, outBefore = z.avail_out;
    const int status = inflater.step();
    if (status < 0 && status != ZlibBinding::kBufError)
      return PngResult::decompressionFailed;
    if (status != 0 && status != ZlibBinding::kStreamEnd && status != ZlibBinding::kBufError)
      return PngResult::decompressionFailed; // a preset dictionary
    if (z.total_out > std::uint64_t(state_.rawSize))
      return PngResult::decompressionFailed;
    if (const PngResult result = rows.commit(outBefore - z.avail_out); result != PngResult::decoded)
      return result;
    if (status == ZlibBinding::kStreamEnd)
      return std::int64_t(z.total_out) < needed ? rows.zeroTheRest() : PngResult::decoded;
    const bool progress = z.avail_in != inBefore || z.avail_out != outBefore;
    if (!progress && (z.avail_in == 0 && input.atEnd()))
      return PngResult::decompressionFailed; // the data end before the stream does
    if (!progress && status == ZlibBinding::kBufError && z.avail_in != 0)
      return PngResult::decompressionFailed;
  }
}

// The built-in decoder over the chunks where they lie, handing its output to the rows as it goes:
// only a window of history is held, never the whole inflated data.
PngResult cPNGparser::inflateBuiltIn(const std::vector<PassRows>& passes, std::int64_t needed) {
  struct Feed : InflateSink {
    explicit Feed(RowAssembler& rows) : rows(rows) {}
    bool take(std::span<const std::uint8_t> bytes) override {
      while (!bytes.empty() && !rows.allRows()) {
        const std::span<std::uint8_t> room = rows.room();
        const std::size_t n = std::min(room.size(), bytes.size());
        std::memcpy(room.data(), bytes.data(), n);
        bytes = bytes.subspan(n);
        failure = rows.commit(n);
        if (failure != PngResult::decoded)
          return false;
      }
      return true; // bytes past the rows: the decoder's limit bounds them
    }
    RowAssembler& rows;
    PngResult failure = PngResult::decoded;
  };
  RowAssembler rows(*this, passes);
  Feed feed(rows);
  if (!inflater_.InflatePieces(state_.idat, state_.rawSize, std::int32_t(state_.rawSize), feed))
    return feed.failure != PngResult::decoded ? feed.failure : PngResult::decompressionFailed;
  if (inflater_.outputPosition() < needed)
    return rows.zeroTheRest();
  return PngResult::decoded;
}

void cPNGparser::PrepareDefaultPalette() {
  if ((state_.colorType != kColourGrey && state_.colorType != kColourPalette) ||
      !state_.palette.empty())
    return;
  state_.palette.assign(768, 0);
  if (state_.colorType == kColourGrey && state_.depth < 16) {
    const int top = (1 << state_.depth) - 1;
    for (int i = 1; i <= top; ++i)
      std::memset(&state_.palette[std::size_t(i) * 3], (255 / top) * i, 3);
  } else if (state_.colorType == kColourPalette && state_.depth == 1) {
    std::memset(&state_.palette[3], 255, 3);
  }
}

bool cPNGparser::unfilterRow(std::uint8_t filter, std::uint8_t* row, const std::uint8_t* prior,
                             std::int64_t n, std::int32_t step) {
  switch (filter) {
  case kFilterNone:
    return true;
  case kFilterSub:
    unfilterSub(row, n, step);
    return true;
  case kFilterUp:
    unfilterUp(row, prior, n);
    return true;
  case kFilterAverage:
    unfilterAverage(row, prior, n, step);
    return true;
  case kFilterPaeth:
    unfilterPaeth(row, prior, n, step);
    return true;
  default:
    return false;
  }
}

PngResult cPNGparser::decodeRow(const PassRows& pass, std::int32_t j, std::uint8_t* row,
                                const std::uint8_t* prior, bool unfiltered) {
  std::int32_t bpp = 0, step = 0;
  GetPixelGeometry(bpp, step);
  // An unknown filter leaves the row of a plain image as it is, and fails an interlaced one.
  if (!unfiltered && !unfilterRow(row[0], row + 1, prior, pass.rowBytes, step) &&
      state_.interlace != 0)
    return PngResult::unknownFilter;
  const Pass& p = kPasses[std::size_t(pass.pass)];
  const std::int32_t columns = passColumns(pass.pass);
  const std::int32_t y = p.startRow + j * p.rowStep;
  if (state_.depth == 16)
    ConvertDeep16(row + 1, p, columns, y);
  else if (state_.colorType == kColourRgb || state_.colorType == kColourGreyAlpha ||
           state_.colorType == kColourRgba)
    ConvertTrueColor8(row + 1, p, columns, y);
  else if (!ConvertPaletteGray(row + 1, p, columns, y))
    return PngResult::paletteIndexOutOfRange;
  return PngResult::decoded;
}

std::uint8_t* cPNGparser::dibPixel(std::int32_t x, std::int32_t y) const {
  return state_.host->BitsPointer() +
         (std::size_t(state_.height - 1 - y) * std::size_t(state_.width) + x) * 4;
}

bool cPNGparser::ConvertTrueColor8(const std::uint8_t* row, const Pass& p, std::int32_t columns,
                                   std::int32_t y) {
  std::uint8_t* px = dibPixel(p.startCol, y);
  const std::ptrdiff_t next = std::ptrdiff_t(p.colStep) * 4;
  switch (state_.colorType) {
  case kColourRgba:
    if (p.colStep == 1) {
      premultiplyRgba8(row, px, columns);
      break;
    }
    for (std::int32_t k = 0; k < columns; ++k, row += 4, px += next)
      storePremultiplied(px, row[0], row[1], row[2], row[3]);
    break;
  case kColourGreyAlpha:
    for (std::int32_t k = 0; k < columns; ++k, row += 2, px += next)
      storePremultiplied(px, row[0], row[0], row[0], row[1]);
    break;
  default: {
    const std::uint32_t kr = (state_.transKey >> 16) & 0xFF, kg = (state_.transKey >> 8) & 0xFF,
                        kb = state_.transKey & 0xFF;
    const bool keyed = state_.transKey != -1;
    if (!keyed && p.colStep == 1) {
      rgb8ToBgra(row, px, columns);
      break;
    }
    for (std::int32_t k = 0; k < columns; ++k, row += 3, px += next) {
      const bool clear = keyed && row[0] == kr && row[1] == kg && row[2] == kb;
      storePremultiplied(px, row[0], row[1], row[2], clear ? 0 : 255);
    }
    break;
  }
  }
  return true;
}

void cPNGparser::buildSampleColours() {
  state_.usableSamples = 0;
  if ((state_.colorType != kColourGrey && state_.colorType != kColourPalette) || state_.depth > 8)
    return;
  const std::int32_t values = 1 << state_.depth;
  const std::int32_t entries = std::int32_t(state_.palette.size() / 3);
  state_.usableSamples = std::min(values, entries);
  for (std::int32_t s = 0; s < state_.usableSamples; ++s) {
    const std::uint8_t* entry = &state_.palette[std::size_t(s) * 3];
    std::uint8_t px[4] = {0, 0, 0, 0}; // a grey level equal to the key stays transparent
    if (state_.colorType == kColourPalette) {
      const int alpha = state_.transKey != -1 ? trnsByte(std::size_t(s)) : -1;
      storePremultiplied(px, entry[0], entry[1], entry[2], std::uint32_t(alpha < 0 ? 255 : alpha));
    } else if (state_.transKey != s) {
      storePremultiplied(px, entry[0], entry[0], entry[0], 255);
    }
    std::memcpy(&state_.sampleColours[std::size_t(s)], px, 4);
  }
}

bool cPNGparser::ConvertPaletteGray(const std::uint8_t* row, const Pass& p, std::int32_t columns,
                                    std::int32_t y) {
  std::uint8_t* px = dibPixel(p.startCol, y);
  const std::ptrdiff_t next = std::ptrdiff_t(p.colStep) * 4;
  const std::uint32_t* colours = state_.sampleColours.data();
  // Only a palette shorter than the sample values can meet an index beyond it.
  const auto usable = std::uint32_t(state_.usableSamples);
  if (usable < (1u << state_.depth))
    return expandSamplesOfDepth<true>(state_.depth, row, px, next, columns, colours, usable);
  return expandSamplesOfDepth<false>(state_.depth, row, px, next, columns, colours, usable);
}

bool cPNGparser::ConvertDeep16(const std::uint8_t* row, const Pass& p, std::int32_t columns,
                               std::int32_t y) {
  std::int32_t bpp = 0, step = 0;
  GetPixelGeometry(bpp, step);
  const bool keyed = state_.transKey != -1;
  std::uint8_t* px = dibPixel(p.startCol, y);
  if (state_.colorType == kColourRgba && p.colStep == 1) {
    premultiplyRgba16(row, px, columns);
    return true;
  }
  const std::ptrdiff_t next = std::ptrdiff_t(p.colStep) * 4;
  for (std::int32_t k = 0; k < columns; ++k, row += step, px += next) {
    switch (state_.colorType) {
    case kColourRgba:
      storePremultiplied(px, row[0], row[2], row[4], row[6]);
      break;
    case kColourRgb: {
      const bool clear =
          keyed && row[0] == trnsByte(0) && row[2] == trnsByte(2) && row[4] == trnsByte(4);
      storePremultiplied(px, row[0], row[2], row[4], clear ? 0 : 255);
      break;
    }
    case kColourGreyAlpha:
      storePremultiplied(px, row[0], row[0], row[0], row[2]);
      break;
    case kColourGrey: {
      const bool clear = keyed && row[0] == trnsByte(0);
      storePremultiplied(px, row[0], row[0], row[0], clear ? 0 : 255);
      break;
    }
    default:
      storePremultiplied(px, 0, 0, 0, 0); // a palette at this depth: transparent
      break;
    }
  }
  return true;
}

} // namespace imaging
