#pragma once

#include <algorithm>
#include <cstdint>
#include <limits>

namespace Marrowvane
{

// Rows [top, bottom) of a surface: the part of it that a drawing may touch.
// A frame is drawn in bands, one thread to a band, with every drawing clipped
// to the band as it is clipped to the surface's edges; the rules work each
// pixel out from its own row and column, so a band's pixels are exactly those
// that drawing the whole surface would give it. The default is every row.
struct RowBand
{
    std::int32_t top = std::numeric_limits<std::int32_t>::min();
    std::int32_t bottom = std::numeric_limits<std::int32_t>::max();

    // The band's rows that a surface of `height` rows has.
    RowBand Within(std::int32_t height) const { return RowBand{std::max(top, 0), std::min(bottom, height)}; }
    bool IsEmpty() const { return bottom <= top; }
    bool Overlaps(const RowBand& other) const { return top < other.bottom && other.top < bottom; }
};

} // namespace Marrowvane
