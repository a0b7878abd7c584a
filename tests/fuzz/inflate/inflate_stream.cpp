// The built-in DEFLATE decoder on a zlib stream. The first byte chooses Deflate64 (bit 0), the
// next two the expected size (little-endian); the rest is the stream. The plain build of the fast
// loop must give what the one chosen for this processor gives (verdict, position and every byte),
// and where zlib decodes the same stream into the room, the decoder must give the same bytes.
#include "fuzz_target.h"

#include "imaging/codecs/inflate.h"

#include <cstring>
#include <vector>
#include <zlib.h>

SMS_FUZZ_TARGET(inflate) {
  if (data.size() < 3)
    return;
  const bool deflate64 = (data[0] & 1) != 0;
  const std::int32_t expected = data[1] | (data[2] << 8);
  const fuzzing::Input stream = data.subspan(3);

  std::vector<std::uint8_t> output(static_cast<std::size_t>(expected));
  imaging::DeflateDecoder decoder;
  const bool ok = decoder.Inflate(output, stream, expected, deflate64);
  SMS_FUZZ_CHECK(decoder.outputPosition() >= 0 && decoder.outputPosition() <= expected);

  if (deflate64)
    return; // the plain loop is the only one for Deflate64

  std::vector<std::uint8_t> plainOutput(output.size());
  imaging::DeflateDecoder plain;
  imaging::setInflatePlainLoopForTests(true);
  const bool plainOk = plain.Inflate(plainOutput, stream, expected);
  imaging::setInflatePlainLoopForTests(false);
  SMS_FUZZ_CHECK(plainOk == ok);
  SMS_FUZZ_CHECK(plain.outputPosition() == decoder.outputPosition());
  SMS_FUZZ_CHECK(plainOutput == output);

  // One byte more room than the decoder had: zlib filling it means the stream does not fit.
  std::vector<std::uint8_t> reference(output.size() + 1);
  uLongf written = uLongf(reference.size());
  if (uncompress(reference.data(), &written, stream.data(), uLong(stream.size())) != Z_OK ||
      written > output.size())
    return;
  SMS_FUZZ_CHECK(ok);
  SMS_FUZZ_CHECK(std::size_t(decoder.outputPosition()) == written);
  SMS_FUZZ_CHECK(written == 0 || std::memcmp(output.data(), reference.data(), written) == 0);
}
