#pragma once
// Writes DEFLATE streams bit by bit for the decoder's tests: fields low bit first, Huffman codes
// high bit first, as the format stores them.
#include <cstdint>
#include <vector>

namespace deflate_test {

class BitWriter {
public:
  explicit BitWriter(std::vector<std::uint8_t> header = {0x78, 0x01}) : bytes_(std::move(header)) {}

  void bits(std::uint32_t value, int n) {
    for (int i = 0; i < n; ++i)
      bit((value >> i) & 1);
  }
  // A Huffman code of `length` bits, its first bit the code's highest.
  void code(std::uint32_t value, int length) {
    for (int i = length - 1; i >= 0; --i)
      bit((value >> i) & 1);
  }
  void alignToByte() {
    while (count_ != 0)
      bit(0);
  }
  void byte(std::uint8_t b) {
    alignToByte();
    bytes_.push_back(b);
  }
  std::vector<std::uint8_t> finish() {
    alignToByte();
    return bytes_;
  }

private:
  void bit(std::uint32_t b) {
    if (count_ == 0)
      bytes_.push_back(0);
    bytes_.back() |= std::uint8_t(b << count_);
    count_ = (count_ + 1) % 8;
  }
  std::vector<std::uint8_t> bytes_;
  int count_ = 0;
};

// The fixed code of a literal/length symbol.
inline void fixedSymbol(BitWriter& w, int symbol) {
  if (symbol < 144)
    w.code(0x30 + symbol, 8);
  else if (symbol < 256)
    w.code(0x190 + symbol - 144, 9);
  else if (symbol < 280)
    w.code(symbol - 256, 7);
  else
    w.code(0xC0 + symbol - 280, 8);
}

// Canonical codes for a list of code lengths.
inline std::vector<std::uint32_t> canonicalCodes(const std::vector<int>& lengths) {
  int count[16] = {};
  for (int l : lengths)
    if (l)
      ++count[l];
  std::uint32_t next[16] = {};
  std::uint32_t code = 0;
  for (int l = 1; l < 16; ++l) {
    code = (code + std::uint32_t(count[l - 1])) << 1;
    next[l] = code;
  }
  next[0] = 0;
  std::vector<std::uint32_t> codes(lengths.size());
  for (std::size_t s = 0; s < lengths.size(); ++s)
    if (lengths[s])
      codes[s] = next[lengths[s]]++;
  return codes;
}

} // namespace deflate_test
