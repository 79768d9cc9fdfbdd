#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace torvane {

// The bend range of a source (what a full bend means in pitch) or of the bend meter.
enum class PitchBendDisplayRange : std::uint8_t {
    noBends,
    semitones1,
    semitones2,
    semitones4,
    semitones8,
    semitones12,
    semitones24,
    semitones36,
    semitones48,
};

inline constexpr std::array<PitchBendDisplayRange, 9> allPitchBendDisplayRanges = {
    PitchBendDisplayRange::noBends,     PitchBendDisplayRange::semitones1,  PitchBendDisplayRange::semitones2,
    PitchBendDisplayRange::semitones4,  PitchBendDisplayRange::semitones8,  PitchBendDisplayRange::semitones12,
    PitchBendDisplayRange::semitones24, PitchBendDisplayRange::semitones36, PitchBendDisplayRange::semitones48,
};

// The stored form of a range: its case name.
std::string_view rawValue(PitchBendDisplayRange range);
std::optional<PitchBendDisplayRange> pitchBendDisplayRangeFromRawValue(std::string_view raw);

// Semitones that a full bend stands for (0 for noBends).
int semitoneCount(PitchBendDisplayRange range);

// A centred bend (-8192...8191) in semitones of the source range; nothing without a bend.
std::optional<double> semitones(std::optional<std::int64_t> bend, PitchBendDisplayRange sourceRange);

// "+25 ct", "0 ct", "-50 ct" below one semitone, "+2.0 st" / "-1.3 st" below ten, "+24 st" from ten.
// The same in every process locale. A value that is not a finite number reads "--".
std::string semitoneText(double semitones);

// Where a bend sits on the meter, -1...1. With advanced scaling the meter spans its own range,
// otherwise the source range.
double meterFraction(std::optional<std::int64_t> bend, PitchBendDisplayRange sourceRange,
                     bool advancedScaling, PitchBendDisplayRange meterRange);

} // namespace torvane
