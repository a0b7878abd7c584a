#pragma once
// The built-in DEFLATE decoder for zlib streams (PNG image data when zlib is absent or fails).
// Departures from the zlib and DEFLATE formats, kept on purpose: the two header bytes and the
// Adler-32 trailer are not examined; distance symbols 30 and 31 (bases 32769 and 49153, 14 extra
// bits) are valid; only complete Huffman codes are accepted (but for a distance code of one
// one-bit code or of none); a switch gives length 258 its Deflate64 meaning. Length symbols 286
// and 287, which no valid stream holds, fail the stream where they are decoded, as in zlib.
//
// Speed: symbols come from a root table of packed entries (with sub-tables for long codes) and a
// 64-bit bit buffer refilled by whole words. Far from the ends of input and output the decoder
// runs a loop with one bounds check per refill (up to three literals, or a match) and copies
// matches by words and 16-byte blocks (short distances as repeated patterns, 32 bytes a store
// where the processor has AVX2); near either end it goes symbol by symbol with every check, so
// refusals at the edges stay exactly as they were.
//
// Streaming: the input may come in pieces (the IDAT chunks where they lie) and the output may be
// handed on as it is decoded, keeping only the history that distances can reach (64 KB, since
// distance symbols 30 and 31 reach that far).
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

namespace imaging {

// Takes decoded bytes in order, in pieces of any size; false stops decoding as a failure.
class InflateSink {
public:
  virtual bool take(std::span<const std::uint8_t> bytes) = 0;

protected:
  ~InflateSink() = default;
};

class DeflateDecoder {
public:
  // Decodes the stream into output from element 0. Copies stop (with success) once the position
  // passes expectedSize; writing past the end of output, reading past the end of input (a
  // truncated stream), and every malformed block fail. A final block that ends early is a
  // success: outputPosition() then tells how much was written. Up to 32 bytes past the final
  // position may be cleared to zero (scratch room of the word copies).
  bool Inflate(std::span<std::uint8_t> output, std::span<const std::uint8_t> input,
               std::int32_t expectedSize, bool Deflate64 = false);
  // The same decoding of the pieces joined, as into an output buffer of outputLimit bytes, but
  // handing the bytes to the sink instead of keeping them: the verdict and outputPosition() are
  // those of Inflate, and the sink gets exactly the bytes before outputPosition().
  bool InflatePieces(std::span<const std::span<const std::uint8_t>> input, std::int64_t outputLimit,
                     std::int32_t expectedSize, InflateSink& sink, bool Deflate64 = false);
  std::int32_t outputPosition() const { return std::int32_t(outBase_ + outPos_); }

  // What a table entry decodes to.
  enum class SymbolKind : std::uint8_t { plain, literalLength, distance };
  struct Entry {
    int length; // bits of the code; 0 where no code ends
    int symbol;
  };
  struct HuffmanTable {
    // Packed entries: root entries indexed by the next rootBits of input (first bit lowest), then
    // the sub-tables that root entries of longer codes point at. The memory is kept from one
    // build to the next and never cleared: a build writes every entry it lays out.
    std::unique_ptr<std::uint32_t[]> entries;
    std::size_t capacity = 0;
    int rootBits = 0;
    int longest = 0;
    Entry lookup(std::uint32_t bits) const; // the code that begins the given bits
  };
  // 0 for a complete code; a negative value for an over-subscribed one (no table) and a positive
  // one for an incomplete one (laid out, its missing patterns decoding to nothing).
  static int BuildHuffmanTable(HuffmanTable& table, const std::uint8_t* codeLengths, int lastSymbol,
                               int& longest, int& shortest, SymbolKind kind = SymbolKind::plain);
  static std::uint32_t ReverseBits(std::uint32_t value, int n);

private:
  struct Failure {};
  enum class FastExit { endOfBlock, nearEdge };

  bool run();
  void InitInflateTables();
  std::uint64_t bitsConsumed() const {
    return (std::uint64_t(inBase_) + inPos_) * 8 - std::uint64_t(bitCount_);
  }
  // True when a byte is left at inPos_, moving on to the next non-empty piece when needed.
  bool moreInput();
  void seekInput(std::uint64_t position);
  std::uint8_t nextByte();
  // Room for one more output byte: past the limit fails; a full window is handed on and slid.
  void makeRoom();
  void slideWindow();
  void flushOutput();
  void NeedBits(int n);
  std::uint32_t GetBits(int n);
  void DropBits(int n);
  std::uint32_t decodeEntry(const HuffmanTable& table);
  void BuildFixedTables();
  int BuildDynamicTables();
  bool storedBlock();
  void decodeBlock();
  FastExit fastLoop();
  bool fastLoopAcrossPieces(FastExit& exit);
  FastExit fastLoopPlain();
  FastExit fastLoopBmi2();
  template <bool deflate64, bool bmi2> FastExit fastLoopBody();
  void copyMatch(std::uint32_t length, std::uint32_t distance);

  // The output buffer, or in streaming the window: out_[0] is output byte outBase_.
  std::span<std::uint8_t> out_;
  std::int64_t outBase_ = 0;
  std::int64_t outLimit_ = 0;
  std::int32_t expected_ = 0;
  bool deflate64_ = false;
  std::int32_t outPos_ = 0;
  InflateSink* sink_ = nullptr;
  std::int32_t flushed_ = 0; // window bytes before this have gone to the sink
  std::unique_ptr<std::uint8_t[]> window_;
  std::size_t windowSize_ = 0;
  // The input pieces; in_ is the current one, beginning at input byte inBase_.
  std::span<const std::span<const std::uint8_t>> pieces_;
  std::size_t piece_ = 0;
  std::span<const std::uint8_t> in_;
  std::size_t inBase_ = 0;
  std::size_t inTotal_ = 0;
  std::size_t inPos_ = 0; // next byte of in_ to load into the bit buffer
  // The last bytes of a piece and the first of those after it, side by side for the fast loop.
  std::uint8_t bridge_[64];
  std::uint64_t bitBuffer_ = 0;
  int bitCount_ = 0;
  // How far a byte-at-a-time reader would have read ahead (in bits): the stored-block header test
  // looks at it.
  std::uint64_t readAhead_ = 0;
  bool done_ = false; // a copy reached the expected size
  HuffmanTable lit_, dist_, lengthCode_;
  const HuffmanTable* activeLit_ = nullptr;
  const HuffmanTable* activeDist_ = nullptr;
};

// Tests only: true makes the fast loop take its plain build even where the processor has BMI2,
// so that both builds of it are run.
void setInflatePlainLoopForTests(bool plain);

} // namespace imaging
