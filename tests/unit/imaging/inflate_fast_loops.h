#pragma once
// A fixture that runs each decoding test with both builds of the decoder's fast loop: the one
// chosen for this processor (BMI2 where it has it) and the plain one.
#include "imaging/codecs/inflate.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>

namespace deflate_test {

enum class FastLoop { chosen, plain };

class BothFastLoops : public testing::TestWithParam<FastLoop> {
protected:
  void SetUp() override { imaging::setInflatePlainLoopForTests(GetParam() == FastLoop::plain); }
  void TearDown() override { imaging::setInflatePlainLoopForTests(false); }
};

inline const char* nameOf(FastLoop loop) {
  return loop == FastLoop::plain ? "plain" : "chosen";
}
inline std::string fastLoopName(const testing::TestParamInfo<FastLoop>& info) {
  return nameOf(info.param);
}
inline void PrintTo(FastLoop loop, std::ostream* os) {
  *os << nameOf(loop);
}

} // namespace deflate_test

// Instantiates a suite derived from BothFastLoops once per build of the loop.
#define SMS_INFLATE_BOTH_FAST_LOOPS(suite)                                                         \
  INSTANTIATE_TEST_SUITE_P(                                                                        \
      FastLoop, suite,                                                                             \
      testing::Values(deflate_test::FastLoop::chosen, deflate_test::FastLoop::plain),              \
      deflate_test::fastLoopName)
