/*
 * Checks the path from a raw pitch bend to semitones, to text and to a meter position. The
 * expected values follow raw / 8192, limited to a full bend either way, times the range's semitone
 * count. A missing bend stays absent as semitones but rests at 0.0 on the meter.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "CommaLocale.h"
#include "model/PitchBendDisplayRange.h"

namespace torvane {
namespace {

using R = PitchBendDisplayRange;

TEST(PitchBendDisplayRange, RawValuesRoundTripAndOthersAreRejected) {
    for (const R range : allPitchBendDisplayRanges) {
        EXPECT_EQ(pitchBendDisplayRangeFromRawValue(rawValue(range)), range);
    }
    EXPECT_EQ(rawValue(R::semitones24), "semitones24");
    for (const char* raw : {"Semitones2", "2", "", "semitones3", "semitones2 "}) {
        EXPECT_FALSE(pitchBendDisplayRangeFromRawValue(raw).has_value()) << raw;
    }
    // Matched to allPitchBendDisplayRanges by index, so a range added or moved there needs the
    // same change here.
    const int counts[] = {0, 1, 2, 4, 8, 12, 24, 36, 48};
    for (std::size_t i = 0; i < allPitchBendDisplayRanges.size(); ++i) {
        EXPECT_EQ(semitoneCount(allPitchBendDisplayRanges[i]), counts[i]);
    }
}

TEST(PitchBendDisplayRange, SemitonesScaleTheClampedBend) {
    EXPECT_FALSE(semitones(std::nullopt, R::semitones2).has_value());
    // 8191 / 8192 * 2 = 1.999755859375: the largest positive bend stops just short of the range,
    // while -8192 reaches it exactly.
    EXPECT_DOUBLE_EQ(*semitones(8191, R::semitones2), 1.999755859375);
    EXPECT_DOUBLE_EQ(*semitones(-8192, R::semitones2), -2.0);
    EXPECT_DOUBLE_EQ(*semitones(4096, R::semitones48), 24.0);
    EXPECT_DOUBLE_EQ(*semitones(4096, R::semitones1), 0.5);
    EXPECT_DOUBLE_EQ(*semitones(50000, R::semitones12), 12.0);    // clamped to a full bend
    EXPECT_DOUBLE_EQ(*semitones(-50000, R::semitones12), -12.0);
    EXPECT_EQ(*semitones(-8192, R::noBends), 0.0);
}

TEST(PitchBendDisplayRange, SemitoneTexts) {
    const struct {
        double semitones;
        const char* text;
    } cases[] = {
        {0.0, "0 ct"},        {0.25, "+25 ct"},     {0.005, "+1 ct"},    {-0.005, "-1 ct"},
        {-0.004, "0 ct"},     {-0.0, "0 ct"},       {-0.5, "-50 ct"},    {0.999, "+100 ct"},
        {1.0, "+1.0 st"},     {2.0, "+2.0 st"},     {-1.26, "-1.3 st"},  {1.999755859375, "+2.0 st"},
        {-2.0, "-2.0 st"},    {9.96, "+10.0 st"},   {-9.99, "-10.0 st"}, {10.0, "+10 st"},
        {24.0, "+24 st"},     {-48.0, "-48 st"},    {10.5, "+11 st"},    {-12.5, "-13 st"},
        {1e6, "+1000000 st"},
    };
    // The unit and decimals are picked before rounding: 0.999 is below 1 and reads +100 ct, and
    // 9.96 is below 10 and keeps its decimal as +10.0 st. Halves round away from zero, 10.5 to +11
    // and -12.5 to -13, and a value that rounds to 0 cents loses its sign.
    for (const auto& c : cases) EXPECT_EQ(semitoneText(c.semitones), c.text) << c.semitones;
}

TEST(PitchBendDisplayRange, NonFiniteSemitonesReadAsADash) {
    EXPECT_EQ(semitoneText(std::numeric_limits<double>::quiet_NaN()), "--");
    EXPECT_EQ(semitoneText(std::numeric_limits<double>::infinity()), "--");
    EXPECT_EQ(semitoneText(-std::numeric_limits<double>::infinity()), "--");
}

TEST(PitchBendDisplayRange, SemitoneTextsIgnoreADecimalCommaLocale) {
    testing::CommaLocale comma;
    // Under another locale the checks below would pass without testing the decimal separator.
    if (!comma.active()) GTEST_SKIP() << "a locale with a decimal comma is not available on this machine";
    EXPECT_EQ(semitoneText(2.0), "+2.0 st");
    EXPECT_EQ(semitoneText(-1.26), "-1.3 st");
    EXPECT_EQ(semitoneText(1234.0), "+1234 st");
}

TEST(PitchBendDisplayRange, MeterFraction) {
    EXPECT_EQ(meterFraction(std::nullopt, R::semitones2, false, R::semitones2), 0.0);
    EXPECT_EQ(meterFraction(8000, R::noBends, true, R::semitones2), 0.0);
    for (const R source : {R::semitones1, R::semitones2, R::semitones48}) {
        // With the flag false the source's range plays no part: 4096 / 8192 is 0.5 for each
        // source.
        EXPECT_DOUBLE_EQ(meterFraction(4096, source, false, R::semitones1), 0.5);
        EXPECT_DOUBLE_EQ(meterFraction(-8192, source, false, R::semitones1), -1.0);
    }
    // Half a bend of 12 semitones is 6, three times what the meter spans, so it is held at the
    // end.
    EXPECT_DOUBLE_EQ(meterFraction(4096, R::semitones12, true, R::semitones2), 1.0);
    EXPECT_DOUBLE_EQ(meterFraction(-4096, R::semitones12, true, R::semitones2), -1.0);
    // A 48-semitone source on a 2-semitone meter: 1.5 semitones sit at three quarters, 24 at the end.
    EXPECT_DOUBLE_EQ(meterFraction(256, R::semitones48, true, R::semitones2), 0.75);
    EXPECT_DOUBLE_EQ(meterFraction(4096, R::semitones48, true, R::semitones2), 1.0);
    EXPECT_DOUBLE_EQ(meterFraction(4096, R::semitones2, true, R::semitones8), 0.125);
    // A meter spanning 0 semitones reads 0.0 instead of dividing by zero.
    EXPECT_EQ(meterFraction(4096, R::semitones2, true, R::noBends), 0.0);
}

} // namespace
} // namespace torvane
