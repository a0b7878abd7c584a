// Decompression, row filters and pixel conversion of the PNG reader.
#include "imaging/codecs/png_reader.h"

#include "imaging/codecs/png_filters.h"

#include "imaging/dib/c32bpp_dib.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>

namespace imaging {
namespace {

// DEFLATE turns n bytes into at most about 1032 n; more expected output than that cannot come
// from the data, so it is refused before anything that size is allocated.
constexpr std::int64_t kMaxInflateRatio = 1032;

inline void store(std::uint8_t* px, std::uint32_t r, std::uint32_t g, std::uint32_t b,
                  std::uint32_t a) {
  px[3] = std::uint8_t(a);
  if (a == 0) {
    px[0] = px[1] = px[2] = 0; // the host's bits may not be fresh
    return;
  }
  if (a == 255) {
    px[0] = std::uint8_t(b);
    px[1] = std::uint8_t(g);
    px[2] = std::uint8_t(r);
    return;
  }
  px[0] = std::uint8_t(b * a / 255);
  px[1] = std::uint8_t(g * a / 255);
  px[2] = std::uint8_t(r * a / 255);
}

// Bytewise sum of two words, each byte modulo 256.
inline std::uint32_t addBytes(std::uint32_t x, std::uint32_t y) {
  return ((x & 0x7F7F7F7Fu) + (y & 0x7F7F7F7Fu)) ^ ((x ^ y) & 0x80808080u);
}

std::uint8_t paeth(int a, int b, int c) {
  const int p = a + b - c;
  const int pa = std::abs(p - a), pb = std::abs(p - b), pc = std::abs(p - c);
  if (pa <= pb && pa <= pc)
    return std::uint8_t(a);
  return std::uint8_t(pb <= pc ? b : c);
}

} // namespace

PngResult cPNGparser::DecodeImageData() {
  if (!state_.haveHeader || state_.rawSize <= 0)
    return PngResult::noHeader;
  const std::int64_t needed = CalcRawSize(false);
  if (needed <= 0 || needed > kMaxInflateRatio * (std::int64_t(state_.idatBytes) + 2))
    return PngResult::dataTooShort;
  PrepareDefaultPalette();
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

// zlib's stream interface, fed chunk by chunk, writing a window of rows at a time. It decides as
// uncompress over the joined data would: success only at the end of the stream, within the
// expected raw size and the data given.
PngResult cPNGparser::inflateWithZlib(const std::vector<PassRows>& passes, std::int64_t needed) {
  ZlibInflateStream inflater(zlib_);
  if (!inflater.begun())
    return PngResult::decompressionFailed;
  ZlibBinding::ZStream& z = inflater.stream();
  const std::size_t widest = std::size_t(GetRowBytes(state_.width)) + 1;
  const std::size_t windowRows = std::max<std::size_t>(1, (std::size_t(1) << 18) / widest);
  // The row above the window, then the window.
  const auto buffer = std::make_unique_for_overwrite<std::uint8_t[]>((windowRows + 1) * widest);
  std::uint8_t* const above = buffer.get();
  std::uint8_t* const window = above + widest;
  std::size_t passIndex = 0, piece = 0, filled = 0, done = 0, rowsInWindow = 0;
  std::int32_t row = 0; // of the current pass, at the window's first row
  auto startWindow = [&] {
    filled = done = 0;
    rowsInWindow =
        passIndex < passes.size()
            ? std::min<std::size_t>(windowRows, std::size_t(passes[passIndex].rows - row))
            : 0;
  };
  startWindow();
  for (;;) {
    if (z.avail_in == 0 && piece < state_.idat.size()) {
      z.next_in = state_.idat[piece].data();
      z.avail_in = static_cast<unsigned int>(state_.idat[piece].size());
      ++piece;
    }
    if (passIndex < passes.size()) {
      const std::size_t stride = std::size_t(passes[passIndex].rowBytes) + 1;
      z.next_out = window + filled;
      z.avail_out = static_cast<unsigned int>(rowsInWindow * stride - filled);
    } else {
      // Past the rows: what remains up to the raw size is counted and dropped; one byte more
      // means the data hold more than the picture.
      const std::uint64_t room = std::uint64_t(state_.rawSize) + 1 - z.total_out;
      z.next_out = window;
      z.avail_out = static_cast<unsigned int>(std::min<std::uint64_t>(room, windowRows * widest));
    }
    const unsigned int inBefore = z.avail_in, outBefore = z.avail_out;
    const int status = inflater.step();
    if (status < 0 && status != ZlibBinding::kBufError)
      return PngResult::decompressionFailed;
    if (status != 0 && status != ZlibBinding::kStreamEnd && status != ZlibBinding::kBufError)
      return PngResult::decompressionFailed; // a preset dictionary
    if (z.total_out > std::uint64_t(state_.rawSize))
      return PngResult::decompressionFailed;
    if (passIndex < passes.size()) {
      const PassRows& pass = passes[passIndex];
      const std::size_t stride = std::size_t(pass.rowBytes) + 1;
      filled += outBefore - z.avail_out;
      for (; (done + 1) * stride <= filled; ++done) {
        std::uint8_t* r = window + done * stride;
        const std::int32_t j = row + std::int32_t(done);
        const std::uint8_t* prior = j == 0 ? nullptr : (done == 0 ? above : r - stride) + 1;
        if (const PngResult rowResult = decodeRow(pass, j, r, prior);
            rowResult != PngResult::decoded)
          return rowResult;
      }
      if (done == rowsInWindow) {
        row += std::int32_t(done);
        std::memcpy(above, window + (done - 1) * stride, stride);
        if (row == pass.rows) {
          ++passIndex;
          row = 0;
        }
        startWindow();
      }
    }
    if (status == ZlibBinding::kStreamEnd)
      return std::int64_t(z.total_out) < needed ? PngResult::dataTooShort : PngResult::decoded;
    const bool progress = z.avail_in != inBefore || z.avail_out != outBefore;
    if (!progress && (z.avail_in == 0 && piece == state_.idat.size()))
      return PngResult::decompressionFailed; // the data end before the stream does
    if (!progress && status == ZlibBinding::kBufError && z.avail_in != 0)
      return PngResult::decompressionFailed;
  }
}

// The built-in decoder takes the joined data whole and inflates every row before any is undone.
PngResult cPNGparser::inflateBuiltIn(const std::vector<PassRows>& passes, std::int64_t needed) {
  const std::size_t rawSize = std::size_t(state_.rawSize);
  const auto raw = std::make_unique_for_overwrite<std::uint8_t[]>(rawSize);
  {
    // Only the gathered bytes: a truncated stream must run out, not read on into zeros.
    const auto joined = std::make_unique_for_overwrite<std::uint8_t[]>(state_.idatBytes);
    std::size_t at = 0;
    for (const auto& piece : state_.idat) {
      std::memcpy(joined.get() + at, piece.data(), piece.size());
      at += piece.size();
    }
    if (!Inflate(std::span(raw.get(), rawSize), std::span(joined.get(), state_.idatBytes),
                 std::int32_t(state_.rawSize), false))
      return PngResult::decompressionFailed;
    if (inflater_.outputPosition() < needed)
      return PngResult::dataTooShort;
  }
  // Each pass in place, its rows one stride apart.
  std::uint8_t* at = raw.get();
  for (const PassRows& pass : passes) {
    const std::size_t stride = std::size_t(pass.rowBytes) + 1;
    for (std::int32_t j = 0; j < pass.rows; ++j, at += stride)
      if (const PngResult rowResult = decodeRow(pass, j, at, j ? at - stride + 1 : nullptr);
          rowResult != PngResult::decoded)
        return rowResult;
  }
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
    if (step == 4) {
      // Four bytes at a time, each added on its own.
      std::uint32_t left = 0;
      std::int64_t i = 0;
      for (; i + 4 <= n; i += 4) {
        std::uint32_t x;
        std::memcpy(&x, row + i, 4);
        left = addBytes(x, left);
        std::memcpy(row + i, &left, 4);
      }
      for (; i < n; ++i)
        row[i] = std::uint8_t(row[i] + (i >= 4 ? row[i - 4] : 0));
      return true;
    }
    for (std::int64_t i = step; i < n; ++i)
      row[i] = std::uint8_t(row[i] + row[i - step]);
    return true;
  case kFilterUp:
    if (prior) {
      std::int64_t i = 0;
      for (; i + 4 <= n; i += 4) {
        std::uint32_t x, b;
        std::memcpy(&x, row + i, 4);
        std::memcpy(&b, prior + i, 4);
        x = addBytes(x, b);
        std::memcpy(row + i, &x, 4);
      }
      for (; i < n; ++i)
        row[i] = std::uint8_t(row[i] + prior[i]);
    }
    return true;
  case kFilterAverage:
    if (!prior) {
      for (std::int64_t i = step; i < n; ++i)
        row[i] = std::uint8_t(row[i] + row[i - step] / 2);
      return true;
    }
    for (std::int64_t i = 0; i < std::min<std::int64_t>(step, n); ++i)
      row[i] = std::uint8_t(row[i] + prior[i] / 2);
    for (std::int64_t i = step; i < n; ++i)
      row[i] = std::uint8_t(row[i] + (row[i - step] + prior[i]) / 2);
    return true;
  case kFilterPaeth:
    if (!prior) { // Paeth of (a, 0, 0) is a
      for (std::int64_t i = step; i < n; ++i)
        row[i] = std::uint8_t(row[i] + row[i - step]);
      return true;
    }
    for (std::int64_t i = 0; i < std::min<std::int64_t>(step, n); ++i)
      row[i] = std::uint8_t(row[i] + prior[i]); // Paeth of (0, b, 0) is b
    for (std::int64_t i = step; i < n; ++i)
      row[i] = std::uint8_t(row[i] + paeth(row[i - step], prior[i], prior[i - step]));
    return true;
  default:
    return false;
  }
}

PngResult cPNGparser::decodeRow(const PassRows& pass, std::int32_t j, std::uint8_t* row,
                                const std::uint8_t* prior) {
  std::int32_t bpp = 0, step = 0;
  GetPixelGeometry(bpp, step);
  // An unknown filter leaves the row of a plain image as it is, and fails an interlaced one.
  if (!unfilterRow(row[0], row + 1, prior, pass.rowBytes, step) && state_.interlace != 0)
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
    for (std::int32_t k = 0; k < columns; ++k, row += 4, px += next) {
      std::uint32_t v;
      std::memcpy(&v, row, 4);
      const std::uint32_t a = v >> 24;
      if (a == 255) {
        // Red and blue change places; green and alpha stay.
        v = (v & 0xFF00FF00u) | ((v & 0xFFu) << 16) | ((v >> 16) & 0xFFu);
        std::memcpy(px, &v, 4);
      } else {
        store(px, row[0], row[1], row[2], a);
      }
    }
    break;
  case kColourGreyAlpha:
    for (std::int32_t k = 0; k < columns; ++k, row += 2, px += next)
      store(px, row[0], row[0], row[0], row[1]);
    break;
  default: {
    const std::uint32_t kr = (state_.transKey >> 16) & 0xFF, kg = (state_.transKey >> 8) & 0xFF,
                        kb = state_.transKey & 0xFF;
    const bool keyed = state_.transKey != -1;
    for (std::int32_t k = 0; k < columns; ++k, row += 3, px += next) {
      const bool clear = keyed && row[0] == kr && row[1] == kg && row[2] == kb;
      store(px, row[0], row[1], row[2], clear ? 0 : 255);
    }
    break;
  }
  }
  return true;
}

bool cPNGparser::ConvertPaletteGray(const std::uint8_t* row, const Pass& p, std::int32_t columns,
                                    std::int32_t y) {
  const std::int32_t depth = state_.depth;
  const std::uint32_t sampleMask = (1u << depth) - 1;
  std::uint8_t* px = dibPixel(p.startCol, y);
  const std::ptrdiff_t next = std::ptrdiff_t(p.colStep) * 4;
  for (std::int32_t k = 0; k < columns; ++k, px += next) {
    const std::int64_t bit = std::int64_t(k) * depth;
    const std::uint32_t sample =
        (std::uint32_t(row[bit >> 3]) >> (8 - depth - int(bit & 7))) & sampleMask;
    const std::size_t entry = std::size_t(sample) * 3;
    if (entry + 2 >= state_.palette.size())
      return false; // an index beyond the palette
    if (state_.colorType == kColourPalette) {
      int alpha = 255;
      if (state_.transKey != -1) {
        alpha = trnsByte(sample);
        if (alpha < 0)
          alpha = 255;
      }
      store(px, state_.palette[entry], state_.palette[entry + 1], state_.palette[entry + 2],
            std::uint32_t(alpha));
    } else if (state_.transKey != -1 && std::int32_t(sample) == state_.transKey) {
      store(px, 0, 0, 0, 0);
    } else {
      const std::uint8_t grey = state_.palette[entry];
      store(px, grey, grey, grey, 255);
    }
  }
  return true;
}

bool cPNGparser::ConvertDeep16(const std::uint8_t* row, const Pass& p, std::int32_t columns,
                               std::int32_t y) {
  std::int32_t bpp = 0, step = 0;
  GetPixelGeometry(bpp, step);
  const bool keyed = state_.transKey != -1;
  std::uint8_t* px = dibPixel(p.startCol, y);
  const std::ptrdiff_t next = std::ptrdiff_t(p.colStep) * 4;
  for (std::int32_t k = 0; k < columns; ++k, row += step, px += next) {
    switch (state_.colorType) {
    case kColourRgba:
      store(px, row[0], row[2], row[4], row[6]);
      break;
    case kColourRgb: {
      const bool clear =
          keyed && row[0] == trnsByte(0) && row[2] == trnsByte(2) && row[4] == trnsByte(4);
      store(px, row[0], row[2], row[4], clear ? 0 : 255);
      break;
    }
    case kColourGreyAlpha:
      store(px, row[0], row[0], row[0], row[2]);
      break;
    case kColourGrey: {
      const bool clear = keyed && row[0] == trnsByte(0);
      store(px, row[0], row[0], row[0], clear ? 0 : 255);
      break;
    }
    default:
      store(px, 0, 0, 0, 0); // a palette at this depth: transparent
      break;
    }
  }
  return true;
}

} // namespace imaging
