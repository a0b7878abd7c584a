// The AVX-512 form of the row blend (foundation, byte and word instructions), chosen at run time
// as the AVX2 one is: only the kernel below is built for it, with internal linkage.
#include <immintrin.h>

#include <algorithm>
#include <cstdint>

#include "platform/gdi/blend_row.h"

#pragma GCC push_options
#pragma GCC target("avx2,avx512f,avx512bw")
// GCC 12's AVX-512 intrinsics pass an undefined vector as the unused merge operand, which its
// own flow analysis then reports as maybe uninitialized (GCC bug 105593, fixed in 13).
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmaybe-uninitialized"
#include "platform/gdi/blend_row_simd.h"

namespace win::blend_detail {
BlendRowFunction avx512Row(BlendRule rule, bool fullOpacity) {
  return simdRowFor<64>(rule, fullOpacity);
}
} // namespace win::blend_detail
#pragma GCC diagnostic pop
#pragma GCC pop_options
