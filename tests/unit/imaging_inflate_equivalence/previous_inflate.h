#pragma once
// The DEFLATE decoder as it was before its table-driven rewrite, kept as the yardstick its
// successor must match byte for byte and refusal for refusal (with length symbols 286 and 287
// refused by both since).
// The built-in DEFLATE decoder for zlib streams (PNG image data when zlib is absent or fails).
// Departures from the zlib and DEFLATE formats, kept on purpose: the two header bytes and the
// Adler-32 trailer are not examined; distance symbols 30 and 31 (bases 32769 and 49153, 14 extra
// bits) and length symbols 286 and 287 (copying nothing) are valid; only complete Huffman codes
// are accepted; a switch gives length symbol 285 its Deflate64 meaning. Symbols are found by
// probing one table entry per candidate length, from the shortest.
#include <cstdint>
#include <span>
#include <vector>

namespace previous {

class DeflateDecoder {
public:
  // Decodes the stream into output from element 0. Copies stop (with success) once the position
  // passes expectedSize; writing past the end of output, reading past the end of input (a
  // truncated stream), and every malformed block fail. A final block that ends early is a
  // success: outputPosition() then tells how much was written.
  bool Inflate(std::span<std::uint8_t> output, std::span<const std::uint8_t> input,
               std::int32_t expectedSize, bool Deflate64 = false);
  std::int32_t outputPosition() const { return outPos_; }

  struct HuffmanTable {
    std::vector<std::uint8_t> lengths; // by reversed code, 0 where no code ends
    std::vector<std::uint16_t> symbols;
  };
  // 0 for a complete code (table built); a negative value for an over-subscribed one and a
  // positive one for an incomplete one (no table).
  static int BuildHuffmanTable(HuffmanTable& table, const std::uint8_t* codeLengths, int lastSymbol,
                               int& longest, int& shortest);
  static std::uint32_t ReverseBits(std::uint32_t value, int n);

private:
  struct Failure {};
  void InitInflateTables();
  void NeedBits(int n);
  std::uint32_t GetBits(int n);
  void DropBits(int n);
  int decodeSymbol(const HuffmanTable& table, int shortest, int longest);
  int BuildFixedTables(int& litShortest, int& litLongest, int& distShortest, int& distLongest,
                       bool& built);
  int BuildDynamicTables(int& litShortest, int& litLongest, int& distShortest, int& distLongest);
  bool storedBlock();
  void decodeBlock(int litShortest, int litLongest, int distShortest, int distLongest);
  void put(std::uint8_t byte);

  std::span<std::uint8_t> out_;
  std::span<const std::uint8_t> in_;
  std::int32_t expected_ = 0;
  bool deflate64_ = false;
  std::int32_t outPos_ = 0;
  std::size_t inPos_ = 0;
  std::uint32_t bitBuffer_ = 0;
  int bitCount_ = 0;
  bool done_ = false; // a copy reached the expected size
  HuffmanTable lit_, dist_, fixedLit_, fixedDist_;
};

} // namespace previous
