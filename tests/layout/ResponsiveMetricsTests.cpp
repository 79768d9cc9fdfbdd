/*
 * Checks the three scales derived from a container size and a text scale, and the helpers that
 * apply them to lengths. The base scale is the smaller of width / 1200 and height / 780 times the
 * text scale, held between 0.9 and 1.6. The medium and utility scales follow its distance from 1
 * more gently and have tighter ranges of their own.
 */
#include <gtest/gtest.h>

#include <limits>

#include "ui/layout/ResponsiveMetrics.h"

namespace torvane {
namespace {

TEST(ResponsiveMetrics, ScalesByTheSmallerRatioWithinTheirRanges) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // For a base of 1.5 the medium scale is 1 + 0.72 x 0.5 = 1.36 and the utility scale 1 + 0.45 x
    // 0.5 = 1.225. Zero, negative and NaN sizes must end at the lower bounds, not spread into
    // lengths.
    const struct {
        LayoutSize size;
        double textScale, base, medium, utility;
    } cases[] = {
        {{1200, 780}, 1.0, 1.0, 1.0, 1.0},       // the design reference
        {{1800, 1170}, 1.0, 1.5, 1.36, 1.225},
        {{2400, 1560}, 1.0, 1.6, 1.4, 1.24},     // base capped, the others held earlier
        {{1500, 780}, 1.0, 1.0, 1.0, 1.0},       // the height decides
        {{1320, 900}, 1.0, 1.1, 1.072, 1.045},
        {{372, 466}, 1.0, 0.9, 0.94, 0.96},      // the product 0.31 is raised
        {{0, 0}, 1.0, 0.9, 0.94, 0.96},          // counts as 1 by 1
        {{-50, 900}, 1.0, 0.9, 0.94, 0.96},
        {{nan, 900}, 1.0, 0.9, 0.94, 0.96},
        {{1200, 780}, 1.2, 1.2, 1.144, 1.09},    // text scale multiplies
        {{1200, 780}, 0.0, 0.9, 0.94, 0.96},
        {{1080, 702}, 1.0, 0.9, 0.94, 0.96},     // a product of exactly 0.9
        {{1e9, 1e9}, 1.0, 1.6, 1.4, 1.24},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.size.width << " x " << c.size.height << " text " << c.textScale);
        const ResponsiveMetrics metrics{c.size, c.textScale};
        EXPECT_NEAR(metrics.baseScale(), c.base, 1e-12);
        EXPECT_NEAR(metrics.mediumScale(), c.medium, 1e-12);
        EXPECT_NEAR(metrics.utilityScale(), c.utility, 1e-12);
    }
}

TEST(ResponsiveMetrics, ScaledLengths) {
    const ResponsiveMetrics large{{2400, 1560}, 1.0};
    const ResponsiveMetrics small{{372, 466}, 1.0};
    EXPECT_DOUBLE_EQ(large.scaledClamped(9.6, 13.5), 13.5);  // 15.36 is capped
    EXPECT_DOUBLE_EQ(small.scaledClamped(9.6, 13.5), 8.64);
    const ResponsiveMetrics wider{{1320, 900}, 1.0};
    EXPECT_DOUBLE_EQ(wider.scaledClamped(12.2, 15.5), 12.2 * 1.1);
    // The floor would be 27, above the maximum, so the maximum has to be applied last.
    EXPECT_DOUBLE_EQ(small.scaledClamped(30, 20), 20);  // a maximum below 0.9 times the length wins

    const ResponsiveMetrics medium{{1800, 1170}, 1.0};
    EXPECT_DOUBLE_EQ(medium.scaled(10), 15);
    EXPECT_DOUBLE_EQ(medium.mediumScaled(10), 13.6);
    EXPECT_DOUBLE_EQ(medium.utilityScaled(10), 12.25);
}

} // namespace
} // namespace torvane
