/*
 * Encodes a 32-bit premultiplied picture as a PNG, either into memory or into a file. SavePNG
 * first lets PreparePalette or PrepareTrueColor turn the pixels into colorType_, transKey_,
 * palette_, trns_ and rawRows_. saveSteps then writes the chunks in order. Every chunk goes
 * through writeChunk and writeBytes, which send it to the open file handle or to the buffer behind
 * out_. pixels_ is valid only while the preparation runs, and all per-save buffers and the zlib
 * binding are released before SavePNG returns.
 */
#include "imaging/codecs/png_writer.h"

#include "imaging/codecs/png_filters.h"
#include "imaging/dib/c32bpp_dib.h"
#include "platform/kernel/file_replace.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <limits>
#include <new>

namespace imaging {
namespace {

// The fixed eight-byte signature that WriteHeader writes before the first chunk.
constexpr std::array<std::uint8_t, 8> kSignature = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};

// A pixel's four bytes (blue, green, red, alpha) as one signed value, blue lowest.
std::int32_t pixelValue(const std::uint8_t* p) {
  // Shifting as unsigned keeps the alpha byte out of signed overflow; an alpha of 255 gives a
  // negative value, and PreparePalette sorts by this signed order.
  return std::int32_t(std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 | std::uint32_t(p[2]) << 16 |
                      std::uint32_t(p[3]) << 24);
}

// For pixel values, shift 0 is blue, 8 green, 16 red and 24 alpha.
std::uint8_t channel(std::int32_t value, int shift) {
  return std::uint8_t(std::uint32_t(value) >> shift);
}

// A premultiplied colour byte as straight colour; false when it exceeds its alpha (no straight
// colour can give it). Readers premultiply by c x alpha \ 255, truncating; the smallest straight
// value that gives c back that way is taken, so a save and a load return the same pixels however
// often they are repeated.
bool straight(std::uint8_t c, std::uint8_t alpha, std::uint8_t& out) {
  if (alpha == 255) {
    out = c;
    return true;
  }
  // A fully transparent colour keeps no colour information, so 0 stands for it.
  if (alpha == 0) {
    out = 0;
    return true;
  }
  if (c > alpha)
    return false;
  out = std::uint8_t((unsigned(c) * 255 + alpha - 1) / alpha);
  return true;
}

void putBigEndian(ByteArray& a, std::uint32_t v) {
  a.push_back(std::uint8_t(v >> 24));
  a.push_back(std::uint8_t(v >> 16));
  a.push_back(std::uint8_t(v >> 8));
  a.push_back(std::uint8_t(v));
}

// The chunk starts with its four type letters; the literal's terminating zero is left out.
ByteArray chunkOf(const char (&type)[5]) {
  return ByteArray(type, type + 4);
}

// A name beside the target that does not exist yet, for the file being written.
win::HANDLE createSibling(const std::u16string& target, std::u16string& sibling) {
  // Tries the names from ".~00" to ".~99" after the target's name.
  for (int attempt = 0; attempt < 100; ++attempt) {
    sibling = target + u".~" + std::u16string(1, char16_t(u'0' + attempt / 10)) +
              std::u16string(1, char16_t(u'0' + attempt % 10));
    // CREATE_NEW fails on an existing name, so no existing file is ever opened or truncated here.
    const win::HANDLE h = win::CreateFileW(sibling, win::GENERIC_READ | win::GENERIC_WRITE, 0,
                                           win::CREATE_NEW, win::FILE_ATTRIBUTE_NORMAL);
    if (h != win::INVALID_HANDLE_VALUE)
      return h;
    // A failed create on a name that does not exist is no clash, so further names would fail too.
    if (win::GetFileAttributesW(sibling) == win::INVALID_FILE_ATTRIBUTES)
      break; // not a name clash: the folder refuses new files
  }
  return win::INVALID_HANDLE_VALUE;
}

} // namespace

// E.g. n = 65536: 65536 + 16 + 4 + 0 + 13 = 65569.
std::uint64_t zlibCompressBound(std::uint64_t n) {
  return n + (n >> 12) + (n >> 14) + (n >> 25) + 13;
}

void cPNGwriter::BackgroundColor(std::uint32_t rgb) {
  background_ = rgb & 0xFFFFFF;
  flags_ |= kPngBackground;
}

bool cPNGwriter::SavePNG(const c32bppDIB& image, const std::u16string& FileName,
                         ByteArray& outStream) {
  // Without a handle or with an empty size there is nothing to encode.
  if (!image.Handle() || image.Width() < 1 || image.Height() < 1)
    return false;
  // zlib is needed both for the CRCs and for the IDAT compression.
  if (!zlib_.InitZlib(true))
    return false;
  std::u16string sibling;
  if (!FileName.empty()) {
    file_ = createSibling(FileName, sibling);
    if (file_ == win::INVALID_HANDLE_VALUE) {
      // Drops the binding loaded just above, as releaseBuffers would on the normal path.
      zlib_ = ZlibBinding();
      return false;
    }
  }
  ByteArray buffer;
  // Memory output gathers in a local buffer and reaches outStream only on success.
  out_ = &buffer;
  bool ok = false;
  try {
    pixels_ = image.BitsPointer();
    width_ = image.Width();
    height_ = image.Height();
    transKey_ = -1;
    // True colour is tried only when the palette refuses: more than 256 distinct values, a colour
    // byte above its alpha, or grey transparency without a free key.
    const bool prepared = PreparePalette(image.Alpha()) || PrepareTrueColor(image.Alpha());
    pixels_ = nullptr;
    ok = prepared && saveSteps();
  } catch (const std::bad_alloc&) {
    ok = false;
  }
  pixels_ = nullptr;
  releaseBuffers();
  out_ = nullptr;
  if (file_ != win::INVALID_HANDLE_VALUE) {
    // CloseHandle runs even when ok is already false, so the handle is always closed; a failed
    // close fails the save.
    ok = win::CloseHandle(file_) && ok;
    file_ = win::INVALID_HANDLE_VALUE;
    // The target is replaced only after every chunk and the close have succeeded.
    ok = ok && win::MoveFileExW(sibling, FileName,
                                win::MOVEFILE_REPLACE_EXISTING | win::MOVEFILE_WRITE_THROUGH);
    if (!ok)
      DeleteFileForced(sibling);
    return ok;
  }
  if (ok)
    outStream = std::move(buffer);
  else
    outStream.clear();
  return ok;
}

// Stops at the first failing step. bKGD and tRNS must follow PLTE and precede IDAT. bKGD is
// skipped when a full palette has no entry for the background colour.
bool cPNGwriter::saveSteps() {
  bool backgroundFits = true;
  return WriteHeader() && WriteStdTextChunks(true) && WritePLTE(backgroundFits) &&
         (!backgroundFits || WriteBKGD()) && WriteTRNS() && FilterAndCompress() && WriteTIME() &&
         WriteStdTextChunks(false) && WriteCustomTextChunks() && WriteIEND();
}

void cPNGwriter::releaseBuffers() {
  palette_.clear();
  trns_.clear();
  rawRows_.clear();
  rawRows_.shrink_to_fit();
  // Unloads zlib; the next save loads it again through InitZlib.
  zlib_ = ZlibBinding();
}

bool cPNGwriter::PreparePalette(bool alpha) {
  const std::size_t pixelCount = std::size_t(width_) * std::size_t(height_);
  std::vector<std::int32_t> colours;
  // colours stays sorted, so lower_bound both finds duplicates and later maps every pixel to its
  // colour's position; a 257th distinct value ends the attempt.
  colours.reserve(256);
  for (std::size_t i = 0; i < pixelCount; ++i) {
    const std::int32_t v = pixelValue(pixels_ + i * 4);
    const auto at = std::lower_bound(colours.begin(), colours.end(), v);
    if (at != colours.end() && *at == v)
      continue;
    if (colours.size() == 256)
      return false;
    colours.insert(at, v);
  }
  const std::size_t n = colours.size();
  std::vector<std::uint8_t> alphaOf(n);
  std::size_t nonOpaque = 0, lastNonOpaque = 0;
  for (std::size_t i = 0; i < n; ++i) {
    // Without alpha every colour counts as opaque.
    alphaOf[i] = alpha ? channel(colours[i], 24) : 255;
    if (alphaOf[i] != 255) {
      ++nonOpaque;
      lastNonOpaque = i;
    }
  }
  // -1 means all opaque, 0 several non-opaque colours, and otherwise the single one's position
  // plus one, so position 0 still differs from "several".
  transKey_ = nonOpaque == 0 ? -1 : nonOpaque == 1 ? std::int32_t(lastNonOpaque + 1) : 0;
  colorType_ = 3;

  // Grey keeps a picture only when its one non-opaque colour, if any, is fully transparent: a
  // grey key cannot carry partial alpha.
  if (transKey_ != 0 && (transKey_ == -1 || alphaOf[lastNonOpaque] == 0)) {
    // In this branch every visible colour is opaque, so its grey byte needs no conversion to
    // straight colour.
    const bool allGrey = std::all_of(colours.begin(), colours.end(), [](std::int32_t v) {
      return channel(v, 0) == channel(v, 8) && channel(v, 0) == channel(v, 16);
    });
    if (allGrey) {
      colorType_ = 0;
      if (alpha) {
        // The key is the lowest grey level no visible colour uses; with all 256 taken it stays -1
        // and a transparent pixel makes the grey attempt fail below.
        std::array<bool, 256> taken{};
        for (std::size_t i = 0; i < n; ++i)
          if (alphaOf[i] > 0)
            taken[channel(colours[i], 0)] = true;
        const auto free = std::find(taken.begin(), taken.end(), false);
        transKey_ = free == taken.end() ? -1 : std::int32_t(free - taken.begin());
      }
    }
  }

  rawRows_.assign(pixelCount, 0);
  if (colorType_ == 0) {
    for (std::size_t i = 0; i < pixelCount; ++i) {
      const std::int32_t v = pixelValue(pixels_ + i * 4);
      const auto at = std::lower_bound(colours.begin(), colours.end(), v);
      if (alphaOf[std::size_t(at - colours.begin())] > 0)
        rawRows_[i] = channel(v, 0);
      else if (transKey_ >= 0)
        rawRows_[i] = std::uint8_t(transKey_);
      else
        return false;
    }
    return true;
  }

  // Non-opaque colours first, so that tRNS stays as short as their number; the opaque ones fill
  // the palette from its end.
  std::vector<std::uint8_t> indexOf(n);
  if (transKey_ == -1) {
    for (std::size_t i = 0; i < n; ++i)
      indexOf[i] = std::uint8_t(i);
  } else {
    // E.g. alphas 255, 0, 128, 255, 255 in sorted order get the indexes 4, 0, 1, 3, 2.
    std::size_t front = 0, back = n;
    for (std::size_t i = 0; i < n; ++i)
      indexOf[i] = std::uint8_t(alphaOf[i] != 255 ? front++ : --back);
  }
  palette_.assign(n * 3, 0);
  std::vector<std::uint8_t> entryAlpha(n);
  for (std::size_t i = 0; i < n; ++i) {
    std::uint8_t* e = &palette_[std::size_t(indexOf[i]) * 3];
    const std::uint8_t a = alphaOf[i];
    entryAlpha[indexOf[i]] = a;
    // Palette entries are red, green, blue; a colour byte above its alpha has no straight colour.
    if (!straight(channel(colours[i], 16), a, e[0]) || !straight(channel(colours[i], 8), a, e[1]) ||
        !straight(channel(colours[i], 0), a, e[2])) {
      palette_.clear();
      return false;
    }
  }
  for (std::size_t i = 0; i < pixelCount; ++i) {
    const std::int32_t v = pixelValue(pixels_ + i * 4);
    // One palette index byte per pixel, in the pixel buffer's order.
    rawRows_[i] =
        indexOf[std::size_t(std::lower_bound(colours.begin(), colours.end(), v) - colours.begin())];
  }
  if (transKey_ != -1) {
    // With the non-opaque entries at the front, tRNS stops at the first opaque one, and entries
    // past its end count as opaque; for the example above it holds 0 and 128.
    const auto firstOpaque = std::find(entryAlpha.begin(), entryAlpha.end(), 255);
    trns_.assign(entryAlpha.begin(), firstOpaque);
  }
  return true;
}

bool cPNGwriter::PrepareTrueColor(bool alpha) {
  transKey_ = -1;
  palette_.clear();
  trns_.clear();
  const std::size_t pixelCount = std::size_t(width_) * std::size_t(height_);
  colorType_ = alpha ? 6 : 2;
  if (alpha) {
    bool keyable = true;
    for (std::size_t i = 0; i < pixelCount && keyable; ++i) {
      const std::uint8_t* p = pixels_ + i * 4;
      // A key can only stand for pixels that are opaque, or fully transparent with all colour
      // bytes zero.
      keyable = p[3] == 255 || (p[3] == 0 && (p[0] | p[1] | p[2]) == 0);
    }
    // A value missing from one channel among the visible pixels makes (k, k, k) unlike every
    // visible pixel, e.g. green without 7 gives the key 7, 7, 7; if no channel has a gap, the
    // picture stays RGBA.
    for (int byte = 0; byte < 3 && keyable; ++byte) {
      std::array<bool, 256> taken{};
      for (std::size_t i = 0; i < pixelCount; ++i)
        if (pixels_[i * 4 + 3])
          taken[pixels_[i * 4 + byte]] = true;
      const auto free = std::find(taken.begin(), taken.end(), false);
      if (free != taken.end()) {
        const std::int32_t k = std::int32_t(free - taken.begin());
        transKey_ = k | k << 8 | k << 16;
        colorType_ = 2;
        break;
      }
    }
  }
  const std::size_t stride =
      colorType_ == 6 ? std::size_t(width_) * 4 : std::size_t(RowByteWidth(24, width_));
  rawRows_.assign(stride * std::size_t(height_), 0);
  // Used only for keyed pixels, which exist only when a key was found.
  const std::uint8_t keyByte = transKey_ == -1 ? 255 : std::uint8_t(transKey_);
  for (std::int32_t y = 0; y < height_; ++y) {
    const std::uint8_t* p = pixels_ + std::size_t(y) * std::size_t(width_) * 4;
    std::uint8_t* out = rawRows_.data() + std::size_t(y) * stride;
    for (std::int32_t x = 0; x < width_; ++x, p += 4) {
      // Without alpha the alpha bytes mean nothing: every pixel counts as opaque.
      const std::uint8_t a = alpha ? p[3] : 255;
      if (colorType_ == 2 && a == 0) {
        out[0] = out[1] = out[2] = keyByte;
      } else if (!straight(p[2], a, out[0]) || !straight(p[1], a, out[1]) ||
                 !straight(p[0], a, out[2])) {
        return false;
      }
      if (colorType_ == 6) {
        out[3] = a;
        out += 4;
      } else {
        out += 3;
      }
    }
  }
  return true;
}

bool cPNGwriter::writeBytes(const std::uint8_t* data, std::size_t size) {
  if (file_ == win::INVALID_HANDLE_VALUE) {
    out_->insert(out_->end(), data, data + size);
    return true;
  }
  while (size > 0) {
    // WriteFile takes a 32-bit count, so large data goes in parts of at most 2^30 bytes; a short
    // write counts as failure.
    const std::uint32_t part = std::uint32_t(std::min<std::size_t>(size, 1u << 30));
    std::uint32_t done = 0;
    if (!win::WriteFile(file_, data, part, &done) || done != part)
      return false;
    data += part;
    size -= part;
  }
  return true;
}

bool cPNGwriter::writeChunk(const std::uint8_t* chunk, std::size_t size) {
  // The length field counts the data only, at most 2^31 - 1 bytes.
  if (size < 4 || size - 4 > std::size_t(std::numeric_limits<std::int32_t>::max()))
    return false;
  const std::uint32_t length = std::uint32_t(size - 4);
  const std::uint8_t head[4] = {std::uint8_t(length >> 24), std::uint8_t(length >> 16),
                                std::uint8_t(length >> 8), std::uint8_t(length)};
  // CalcCRC gives the CRC with its bytes swapped, so that its little-endian bytes are the
  // big-endian CRC.
  const std::uint32_t crc = zlib_.CalcCRC(chunk, std::uint32_t(size));
  const std::uint8_t tail[4] = {std::uint8_t(crc), std::uint8_t(crc >> 8), std::uint8_t(crc >> 16),
                                std::uint8_t(crc >> 24)};
  return writeBytes(head, 4) && writeBytes(chunk, size) && writeBytes(tail, 4);
}

bool cPNGwriter::WriteHeader() {
  if (!writeBytes(kSignature.data(), kSignature.size()))
    return false;
  ByteArray ihdr = chunkOf("IHDR");
  putBigEndian(ihdr, std::uint32_t(width_));
  putBigEndian(ihdr, std::uint32_t(height_));
  // Bit depth 8, the colour type, then compression, filter and interlace method 0.
  ihdr.insert(ihdr.end(), {8, std::uint8_t(colorType_), 0, 0, 0});
  return writeChunk(ihdr);
}

bool cPNGwriter::WritePLTE(bool& backgroundFits) {
  backgroundFits = true;
  if (colorType_ != 3)
    return true;
  if (flags_ & kPngBackground) {
    // background_ holds red in its low byte, so here shift 0 is red.
    const std::uint8_t rgb[3] = {channel(std::int32_t(background_), 0),
                                 channel(std::int32_t(background_), 8),
                                 channel(std::int32_t(background_), 16)};
    const std::size_t entries = palette_.size() / 3;
    std::size_t found = entries;
    for (std::size_t i = 0; i < entries && found == entries; ++i)
      if (std::equal(rgb, rgb + 3, &palette_[i * 3]))
        found = i;
    // An appended entry gets the index entries, which found already holds.
    if (found == entries && entries < 256)
      palette_.insert(palette_.end(), rgb, rgb + 3);
    backgroundFits = found < entries || entries < 256;
    backgroundIndex_ = std::uint32_t(found);
  }
  ByteArray plte = chunkOf("PLTE");
  plte.insert(plte.end(), palette_.begin(), palette_.end());
  // The palette's only use is this chunk.
  palette_.clear();
  return writeChunk(plte);
}

bool cPNGwriter::WriteBKGD() {
  if (!(flags_ & kPngBackground))
    return true;
  ByteArray bkgd = chunkOf("bKGD");
  const std::int32_t bg = std::int32_t(background_);
  switch (colorType_) {
  case 0:
    // Grey and RGB samples are written as 16-bit big-endian values with a zero high byte; grey
    // takes the red byte.
    bkgd.insert(bkgd.end(), {0, channel(bg, 0)});
    break;
  case 3:
    bkgd.push_back(std::uint8_t(backgroundIndex_));
    break;
  default:
    bkgd.insert(bkgd.end(), {0, channel(bg, 0), 0, channel(bg, 8), 0, channel(bg, 16)});
    break;
  }
  return writeChunk(bkgd);
}

bool cPNGwriter::WriteTRNS() {
  // RGBA carries its own alpha, and -1 means nothing is transparent.
  if (transKey_ == -1 || colorType_ == 6)
    return true;
  ByteArray trns = chunkOf("tRNS");
  const std::int32_t key = transKey_;
  if (colorType_ == 0)
    trns.insert(trns.end(), {0, channel(key, 0)});
  else if (colorType_ == 2)
    trns.insert(trns.end(), {0, channel(key, 0), 0, channel(key, 8), 0, channel(key, 16)});
  else
    trns.insert(trns.end(), trns_.begin(), trns_.end());
  trns_.clear();
  return writeChunk(trns);
}

bool cPNGwriter::FilterAndCompress() {
  // Out-of-range settings count as 0.
  std::int32_t setting = filterSetting_ < 0 || filterSetting_ > 6 ? 0 : filterSetting_;
  if (setting == 0)
    setting = colorType_ == 2 || colorType_ == 6 ? 5 : 1;
  // Bytes per pixel, the distance the filters look back.
  const int step = colorType_ == 6 ? 4 : colorType_ == 2 ? 3 : 1;
  const std::size_t rowBytes = std::size_t(width_) * std::size_t(step);
  const std::size_t stride = colorType_ == 2 ? std::size_t(RowByteWidth(24, width_)) : rowBytes;
  // Each row gets one extra byte for its filter type.
  const std::uint64_t filteredSize = std::uint64_t(height_) * (1 + std::uint64_t(rowBytes));
  const std::uint64_t bound = zlibCompressBound(filteredSize);
  // zlib takes and returns unsigned long counts, so the sizes are kept within 32 bits; rawRows_
  // must also hold every row at this stride.
  if (filteredSize > std::numeric_limits<std::uint32_t>::max() ||
      bound + 4 > std::numeric_limits<std::uint32_t>::max() ||
      rawRows_.size() < stride * std::size_t(height_))
    return false;

  ByteArray filtered(static_cast<std::size_t>(filteredSize));
  for (std::int32_t i = 0; i < height_; ++i) {
    // rawRows_ is bottom row first, so PNG row i is raw row height - 1 - i, and the PNG row above
    // it lies one stride later.
    const std::uint8_t* raw = rawRows_.data() + std::size_t(height_ - 1 - i) * stride;
    const std::uint8_t* prior = i == 0 ? nullptr : raw + stride; // the PNG row above
    const int type =
        setting == 6 ? chooseAdaptiveFilter(raw, prior, rowBytes, step) : int(setting - 1);
    std::uint8_t* out = filtered.data() + std::size_t(i) * (1 + rowBytes);
    out[0] = std::uint8_t(type);
    filterRow(type, raw, prior, rowBytes, step, out + 1);
  }
  // Freeing the raw rows before the compression buffer is allocated lowers the peak memory.
  rawRows_.clear();
  rawRows_.shrink_to_fit();

  // The first four bytes are kept free for the chunk type, so WriteIDAT needs no copy.
  ByteArray compressed(4 + std::size_t(bound));
  // On the way in, the room zlib may fill; on the way out, the compressed size.
  unsigned long length = static_cast<unsigned long>(bound);
  if (!zlib_.ZlibCompress(compressed.data() + 4, length, filtered.data(),
                          static_cast<unsigned long>(filtered.size())) ||
      length > bound)
    return false;
  return WriteIDAT(compressed, length);
}

bool cPNGwriter::WriteIDAT(ByteArray& compressed, std::size_t length) {
  std::memcpy(compressed.data(), "IDAT", 4);
  return writeChunk(compressed.data(), length + 4);
}

bool cPNGwriter::WriteIEND() {
  return writeChunk(chunkOf("IEND"));
}

const char* describe(PngSaveResult result) {
  switch (result) {
  case PngSaveResult::written:
    return "written";
  case PngSaveResult::keywordEmpty:
    return "a PNG text keyword is empty";
  case PngSaveResult::keywordNotLatin1:
    return "a PNG text keyword holds a character outside Latin-1";
  case PngSaveResult::keywordUnusable:
    return "a PNG text keyword holds a control character";
  case PngSaveResult::textUnusable:
    return "a PNG text holds a control character other than tab and line feed";
  case PngSaveResult::timeUnusable:
    return "the PNG time is no date and time";
  case PngSaveResult::notWritten:
    break;
  }
  // notWritten and any value not listed share this line.
  return "the PNG could not be written";
}

PngSaveResult EncodePNG(const c32bppDIB& image, const PngChunkOptions& options, ByteArray& out,
                        const std::u16string& FileName) {
  // Cleared first, so every refusal leaves out empty.
  out.clear();
  cPNGwriter writer;
  for (const auto& [keyword, text] : options.texts) {
    // Each text is checked before it is stored; the first refusal returns its reason and nothing
    // is written.
    if (const PngSaveResult refused = cPNGwriter::CheckTextProperty(keyword, text);
        refused != PngSaveResult::written)
      return refused;
    writer.SetTextProperty(keyword, text);
  }
  if (options.time && !writer.SetModificationTime(*options.time))
    return PngSaveResult::timeUnusable;
  return writer.SavePNG(image, FileName, out) ? PngSaveResult::written : PngSaveResult::notWritten;
}

} // namespace imaging
