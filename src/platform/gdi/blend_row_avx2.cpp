// The AVX2 form of the row blend, chosen at run time. Only the kernel below is built for AVX2
// (the headers come first, built as usual), and it has internal linkage: nothing built here can
// be shared with code that runs on a processor without AVX2.
#include <immintrin.h>

#include <algorithm>
#include <cstdint>

#include "platform/gdi/blend_row.h"

#pragma GCC push_options
#pragma GCC target("avx2")
#include "platform/gdi/blend_row_simd.h"

namespace win::blend_detail {
BlendRowFunction avx2Row(BlendRule rule, bool fullOpacity) {
  return simdRowFor<32>(rule, fullOpacity);
}
} // namespace win::blend_detail
#pragma GCC pop_options
