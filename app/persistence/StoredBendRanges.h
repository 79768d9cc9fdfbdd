#pragma once

#include <optional>
#include <string_view>

#include "model/PitchBendDisplayRange.h"

// How stored bend ranges read back. The meter never shows noBends: it would stand still.
namespace torvane {

// The source range: any known raw value, "noBends" included; semitones2 otherwise.
PitchBendDisplayRange sourceRangeFromStored(std::optional<std::string_view> raw);
// The meter range: a known raw value other than "noBends"; semitones2 otherwise.
PitchBendDisplayRange meterRangeFromStored(std::optional<std::string_view> raw);
// What the meter range is stored as: noBends becomes semitones2.
constexpr PitchBendDisplayRange meterRangeToStore(PitchBendDisplayRange range) {
    return range == PitchBendDisplayRange::noBends ? PitchBendDisplayRange::semitones2 : range;
}

} // namespace torvane
