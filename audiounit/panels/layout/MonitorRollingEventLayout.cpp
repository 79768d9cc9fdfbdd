/*
 * Finds how many whole rows fit a list's height, capped at the maximum.
 */
#include "audiounit/panels/layout/MonitorRollingEventLayout.h"

#include <algorithm>
#include <cmath>

namespace torvane {

int MonitorRollingEventLayout::visibleRowCount() const {
    if (!std::isfinite(eventAreaHeight) || !std::isfinite(rowHeight) || !std::isfinite(rowSpacing)) return 0;
    const double usable = std::max(eventAreaHeight - 10.0, 0.0);
    // One spacing is added because the last row needs none after it: 100 usable, 18+2 pitch gives
    // 5.
    const double rows = std::trunc((usable + rowSpacing) / std::max(rowHeight + rowSpacing, 1.0));
    return static_cast<int>(std::clamp(rows, 0.0, static_cast<double>(maximumRows)));
}

} // namespace torvane
