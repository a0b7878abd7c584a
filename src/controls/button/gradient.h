#pragma once
// The skinned controls' vertical gradient: three stops (first colour, their middle, second
// colour) with the middle reached at `percent` of the rows, one colour per row.
#include <cstdint>
#include <vector>

namespace controls {

// Colours of rows y1..y2 (y2 below y1 counts as y1). The first part's fraction is the row
// number divided by the split row, not the distance from y1, so a band that starts below row 0
// begins part of the way toward the middle colour.
std::vector<std::int32_t> GradientRowColors(std::int32_t colour1, std::int32_t colour2,
                                            double percent, int y1, int y2);

} // namespace controls
