// The zlib search, the reader's and writer's zlib calls, and the cdecl caller's errors.
#include "imaging/cdecl/c_cdecl.h"
#include "imaging/codecs/zlib_binding.h"
#include "platform/kernel/library.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstring>

namespace {
using namespace imaging;

// Resets the library map after each test so the per-case overrides made below never reach a later
// test.
class ZlibSearch : public ::testing::Test {
protected:
  void TearDown() override { win::resetLibraryMapForTests(); }
};

// One search scenario: the libraries the names zlib1.dll and zlib.dll resolve to (empty means that
// name cannot load), whether a zlib is expected, and the winning name, id and compress2 flag.
struct SearchCase {
  const char* name;
  std::vector<std::string> zlib1, zlib;
  bool found;
  std::string library;
  int id;
  bool compress2;
};

TEST_F(ZlibSearch, FirstLibraryThatExportsCrc32) {
  const SearchCase cases[] = {
      {"both present", {"libz.so.1"}, {"libz.so.1"}, true, "zlib1.dll", kZlibDll1, true},
      {"only zlib.dll", {}, {"libz.so.1"}, true, "zlib.dll", kZlibDll, true},
      // zlib1.dll present but without crc32 (the maths library): zlib.dll is used.
      {"zlib1.dll without crc32", {"libm.so.6"}, {"libz.so.1"}, true, "zlib.dll", kZlibDll, true},
      {"neither", {}, {}, false, "", kZlibNone, false},
      {"only one without crc32", {"libm.so.6"}, {}, false, "", kZlibNone, false},
  };
  for (const SearchCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The override is replaced on every pass, so each case searches only its own two mappings.
    win::overrideLibraryMapForTests({{"zlib1.dll", c.zlib1}, {"zlib.dll", c.zlib}});
    // The count is taken before the search so any library the search leaves loaded shows up as a
    // difference.
    const std::size_t held = win::loadedLibraryCount();
    std::string name;
    std::int32_t id = -1;
    bool isCdecl = false, hasCompress2 = true;
    // The final false asks for a real scan; the outputs are checked against the case only when
    // something was found.
    EXPECT_EQ(FindZlibLibrary(name, id, isCdecl, hasCompress2, false), c.found);
    EXPECT_EQ(id, c.id);
    EXPECT_EQ(win::loadedLibraryCount(), held); // the search leaves nothing loaded
    if (c.found) {
      EXPECT_EQ(name, c.library);
      EXPECT_TRUE(isCdecl);
      EXPECT_EQ(hasCompress2, c.compress2);
    }
    // InitZlib runs the same search, so its flags follow the case: the found id plus
    // kZlibHasCompress2 (for the zlib.dll-only case, kZlibDll + kZlibHasCompress2), or 0 when
    // nothing is found.
    ZlibBinding writer;
    EXPECT_EQ(writer.InitZlib(true), c.found);
    EXPECT_EQ(writer.flags(), c.found ? c.id + kZlibHasCompress2 : 0);
  }
}

TEST_F(ZlibSearch, SkipScanKeepsTheCallersConvention) {
  std::string name;
  std::int32_t id = 0;
  bool isCdecl = false, hasCompress2 = false;
  // With the skip flag set the search succeeds without scanning and leaves isCdecl at the caller's
  // false.
  EXPECT_TRUE(FindZlibLibrary(name, id, isCdecl, hasCompress2, true));
  EXPECT_FALSE(isCdecl);
}

TEST(ZlibCalls, CrcOfIendAndRoundTrip) {
  ZlibBinding z;
  ASSERT_TRUE(z.InitZlib(true));
  const std::uint8_t iend[] = {'I', 'E', 'N', 'D'};
  const std::uint32_t stored = z.CalcCRC(iend, 4);
  std::uint8_t written[4];
  // The CRC is checked as the bytes the word occupies in memory, not as an integer, so the test
  // fixes the byte layout CalcCRC returns.
  std::memcpy(written, &stored, 4);
  EXPECT_EQ(written[0], 0xAE);
  EXPECT_EQ(written[1], 0x42);
  EXPECT_EQ(written[2], 0x60);
  EXPECT_EQ(written[3], 0x82);
  EXPECT_TRUE(z.CheckChunkCRC(iend, 4, stored));
  EXPECT_FALSE(z.CheckChunkCRC(iend, 4, stored ^ 1));
  // An empty run has crc32 0, which counts as a mismatch and as no CRC.
  EXPECT_FALSE(z.CheckChunkCRC(iend, 0, 0));
  // Agrees with the rule above: a zero-length run gives 0.
  EXPECT_EQ(z.CalcCRC(iend, 0), 0u);

  const std::string text(5000, 'q');
  // The lengths are in-out: they go in as buffer capacity and come back as the bytes produced;
  // 6000 leaves room over the 5000-byte input.
  std::vector<std::uint8_t> packed(6000), back(5000);
  unsigned long packedLength = packed.size(), backLength = back.size();
  ASSERT_TRUE(z.ZlibCompress(packed.data(), packedLength,
                             reinterpret_cast<const std::uint8_t*>(text.data()), text.size()));
  ASSERT_TRUE(z.ZlibUncompress(back.data(), &backLength, packed.data(), packedLength));
  EXPECT_EQ(backLength, text.size());
  EXPECT_EQ(std::memcmp(back.data(), text.data(), text.size()), 0);
  backLength = 10; // too little room
  // 5000 bytes cannot fit in 10, so the call must report failure.
  EXPECT_FALSE(z.ZlibUncompress(back.data(), &backLength, packed.data(), packedLength));
}

// Runs a call that should throw, checks the error names cCDECL as its source and returns its
// number; returns 0 if the call returns normally.
std::uint32_t errorOf(cCDECL& c, const std::string& f, std::vector<std::intptr_t> args) {
  try {
    c.CallFunc(f, args);
  } catch (const CdeclError& e) {
    EXPECT_EQ(e.source(), "cCDECL");
    return e.number();
  }
  return 0;
}

TEST(Cdecl, Errors) {
  cCDECL c;
  // Calling before any DllLoad is refused.
  EXPECT_EQ(errorOf(c, "crc32", {0, 0, 0}), kErrDllNotLoaded);
  ASSERT_TRUE(c.DllLoad("zlib1.dll"));
  try {
    c.CallFunc("no_such_function", {});
    // Reached only if the call did not throw.
    ADD_FAILURE();
  } catch (const CdeclError& e) {
    EXPECT_EQ(e.number(), kErrFunctionNotFound);
    EXPECT_EQ(e.description(), "Failed to locate function: no_such_function");
  }
  // The name is looked up before the count is tested.
  EXPECT_EQ(errorOf(c, "nothing_here", {1, 2, 3, 4, 5, 6}), kErrFunctionNotFound);
  // crc32 exists, so the six arguments themselves are what is refused.
  EXPECT_EQ(errorOf(c, "crc32", {1, 2, 3, 4, 5, 6}), kErrTooManyParameters);
  EXPECT_TRUE(c.DllUnload());
  // Nothing is loaded any more, so a second unload fails.
  EXPECT_FALSE(c.DllUnload());
}

TEST(Cdecl, CallsByNameAndLooksUpAgainAfterALoad) {
  cCDECL c;
  ASSERT_TRUE(c.DllLoad("zlib1.dll"));
  const char data[] = "123456789";
  // Arguments travel as intptr_t: the initial crc 0, the data pointer and the length 9; the result
  // is cut to 32 bits before comparing.
  EXPECT_EQ(std::uint32_t(c.CallFunc("crc32", {0, reinterpret_cast<std::intptr_t>(data), 9})),
            0xCBF43926u);
  // Compared with the value from the zlib this test is linked against.
  EXPECT_EQ(c.CallFunc("zlibCompileFlags", {}), std::int32_t(zlibCompileFlags()));
  // Another library under the same function name: the look-up runs again.
  ASSERT_TRUE(c.DllLoad("libm.so.6"));
  // The maths library has no crc32, so a look-up cached from zlib1.dll would have wrongly
  // succeeded here.
  EXPECT_EQ(errorOf(c, "crc32", {0, 0, 0}), kErrFunctionNotFound);
  EXPECT_EQ(c.WrapCallback(1234, 2), 1234);
}

} // namespace
