/*
 * Turns a centred bend into semitones, readable text or a meter position. The bend is first scaled
 * to a fraction of a full bend and then multiplied by the semitones of the source range; the meter
 * divides that by the span of its own scale. The functions share no state, so they can be called
 * in any order.
 */
#include "model/PitchBendDisplayRange.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "model/RawValueLookup.h"
#include "model/TextAppend.h"

namespace torvane {

std::string_view rawValue(PitchBendDisplayRange range) {
    switch (range) {
    case PitchBendDisplayRange::noBends: return "noBends";
    case PitchBendDisplayRange::semitones1: return "semitones1";
    case PitchBendDisplayRange::semitones2: return "semitones2";
    case PitchBendDisplayRange::semitones4: return "semitones4";
    case PitchBendDisplayRange::semitones8: return "semitones8";
    case PitchBendDisplayRange::semitones12: return "semitones12";
    case PitchBendDisplayRange::semitones24: return "semitones24";
    case PitchBendDisplayRange::semitones36: return "semitones36";
    case PitchBendDisplayRange::semitones48: return "semitones48";
    }
    return "noBends";
}

std::optional<PitchBendDisplayRange> pitchBendDisplayRangeFromRawValue(std::string_view raw) {
    return caseWithRawValue(allPitchBendDisplayRanges, raw);
}

int semitoneCount(PitchBendDisplayRange range) {
    switch (range) {
    case PitchBendDisplayRange::noBends: return 0;
    case PitchBendDisplayRange::semitones1: return 1;
    case PitchBendDisplayRange::semitones2: return 2;
    case PitchBendDisplayRange::semitones4: return 4;
    case PitchBendDisplayRange::semitones8: return 8;
    case PitchBendDisplayRange::semitones12: return 12;
    case PitchBendDisplayRange::semitones24: return 24;
    case PitchBendDisplayRange::semitones36: return 36;
    case PitchBendDisplayRange::semitones48: return 48;
    }
    return 0;
}

namespace {

// The bend as a fraction of a full bend, -1...1.
double normalizedBend(std::int64_t bend) {
    // Dividing by 8192 makes -8192 exactly -1, while 8191 stays just below 1. The clamp holds
    // larger numbers at a full bend.
    return std::clamp(static_cast<double>(bend) / 8192.0, -1.0, 1.0);
}

// Appends a value printed in fixed notation with the given decimals. std::to_chars never consults
// the locale, so a decimal comma cannot appear.
void appendFixed(std::string& out, double value, int decimals) {
    char buffer[400];  // room for any finite double in fixed notation
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, decimals);
    // to_chars writes no terminating zero; result.ptr marks the end of the text.
    out.append(buffer, result.ptr);
}

} // namespace

std::optional<double> semitones(std::optional<std::int64_t> bend, PitchBendDisplayRange sourceRange) {
    if (!bend) return std::nullopt;
    // A bend of 4096 with semitones2 gives 0.5 * 2 = 1.0. With noBends a present bend gives zero,
    // not an empty result.
    return normalizedBend(*bend) * semitoneCount(sourceRange);
}

std::string semitoneText(double value) {
    if (!std::isfinite(value)) return "--";
    std::string result;
    const double magnitude = std::fabs(value);
    if (magnitude < 1.0) {
        // At most 100 cents either way, so the cast is exact; it also turns -0 into a plain 0.
        const auto cents = static_cast<int>(std::round(value * 100.0));
        // The sign is chosen from the rounded cents, so 0.004 reads "0 ct" and not "+0 ct".
        if (cents >= 1) result += '+';
        text::appendDecimal(result, cents);
        result += " ct";
        return result;
    }
    if (value > 0.0) result += '+';
    // The format is chosen before rounding, so 9.96 still gets one decimal and reads "+10.0 st".
    if (magnitude < 10.0) {
        appendFixed(result, value, 1);
    } else {
        // Rounding first sends halves away from zero: 10.5 reads "+11 st", where to_chars alone
        // would settle the tie on the even 10.
        appendFixed(result, std::round(value), 0);
    }
    result += " st";
    return result;
}

double meterFraction(std::optional<std::int64_t> bend, PitchBendDisplayRange sourceRange, bool advancedScaling,
                     PitchBendDisplayRange meterRange) {
    if (!bend || sourceRange == PitchBendDisplayRange::noBends) return 0.0;
    const double shownSemitones = normalizedBend(*bend) * semitoneCount(sourceRange);
    const PitchBendDisplayRange scale = advancedScaling ? meterRange : sourceRange;
    // noBends counts 0 semitones, so this keeps the division below from dividing by zero.
    if (scale == PitchBendDisplayRange::noBends) return 0.0;
    // A full upward semitones12 bend on a semitones48 meter gives about 0.25; on a semitones2
    // meter it gives about 6 and is clamped to 1. Without advanced scaling the two counts cancel
    // out.
    return std::clamp(shownSemitones / semitoneCount(scale), -1.0, 1.0);
}

} // namespace torvane
