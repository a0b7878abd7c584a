// libFuzzer's entry for the one target this program is built for (SMS_FUZZ_ENTRY).
#include "fuzz_target.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const fuzzing::Body body = fuzzing::targets().at(SMS_FUZZ_ENTRY).body;
  body(fuzzing::Input(data, size));
  return 0;
}
