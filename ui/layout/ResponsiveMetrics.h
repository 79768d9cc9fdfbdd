#pragma once

#include "ui/layout/LayoutSize.h"

namespace torvane {

// How much the application's views grow their sizes with the window. Built from the size of the
// area the views live in; at the design reference of 1200 by 780 points every scale is 1. The base
// scale is for the channel displays, the gentler medium scale for most chrome and the utility
// scale, gentler still, for small controls and labels.
struct ResponsiveMetrics {
    LayoutSize containerSize;
    double textScale = 1.0;

    static constexpr LayoutSize referenceSize{1200.0, 780.0};

    double baseScale() const;     // 0.9 ... 1.6
    double mediumScale() const;   // 0.94 ... 1.4
    double utilityScale() const;  // 0.96 ... 1.24

    double scaled(double length) const { return length * baseScale(); }
    double mediumScaled(double length) const { return length * mediumScale(); }
    double utilityScaled(double length) const { return length * utilityScale(); }

    // The base-scaled length, never below 0.9 times the length and never above the maximum (the
    // maximum wins when it is below 0.9 times the length).
    double scaledClamped(double length, double maximum) const;

    friend bool operator==(const ResponsiveMetrics&, const ResponsiveMetrics&) = default;
};

} // namespace torvane
