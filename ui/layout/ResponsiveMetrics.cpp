/*
 * Derives the scales from one base scale, so they grow and shrink together, each within its own
 * limits.
 */
#include "ui/layout/ResponsiveMetrics.h"

#include <algorithm>

namespace torvane {
namespace {

// At least 1; a size that is not a number counts as 1 too.
double atLeastOne(double length) { return length >= 1.0 ? length : 1.0; }

} // namespace

double ResponsiveMetrics::baseScale() const {
    // The tighter dimension decides: 1800 by 780 still gives 1.
    const double fit = std::min(atLeastOne(containerSize.width) / referenceSize.width,
                                atLeastOne(containerSize.height) / referenceSize.height);
    const double product = fit * textScale;
    // Negated so that a NaN product also ends at 0.9.
    if (!(product > 0.9)) {
        return 0.9;
    }
    return std::min(product, 1.6);
}

double ResponsiveMetrics::mediumScale() const {
    // A base scale of 1.5 gives 1.36 here.
    return std::clamp(1.0 + (baseScale() - 1.0) * 0.72, 0.94, 1.4);
}

double ResponsiveMetrics::utilityScale() const {
    return std::clamp(1.0 + (baseScale() - 1.0) * 0.45, 0.96, 1.24);
}

double ResponsiveMetrics::scaledClamped(double length, double maximum) const {
    return std::min(std::max(0.9 * length, length * baseScale()), maximum);
}

} // namespace torvane
