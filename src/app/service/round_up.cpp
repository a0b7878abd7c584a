#include "app/service/request_layer.h"

#include <cmath>
#include <limits>

namespace app {

int32_t RoundUp(double value) {
  if (std::isnan(value))
    return 0;
  double r = value;
  if (std::floor(value) != value)
    r = std::nearbyint(value + 0.5); // the default rounding mode: halves to the even neighbour
  // Out-of-range values stop at the ends of the 32-bit range instead of overflowing.
  if (r >= static_cast<double>(std::numeric_limits<int32_t>::max()))
    return std::numeric_limits<int32_t>::max();
  if (r <= static_cast<double>(std::numeric_limits<int32_t>::min()))
    return std::numeric_limits<int32_t>::min();
  return static_cast<int32_t>(r);
}

} // namespace app
