/*
 * Turns stored raw text into bend ranges; the meter range is the source range passed through
 * meterRangeToStore, so both share one fallback.
 */
#include "app/persistence/StoredBendRanges.h"

namespace torvane {

PitchBendDisplayRange sourceRangeFromStored(std::optional<std::string_view> raw) {
    if (!raw) return PitchBendDisplayRange::semitones2;
    return pitchBendDisplayRangeFromRawValue(*raw).value_or(PitchBendDisplayRange::semitones2);
}

PitchBendDisplayRange meterRangeFromStored(std::optional<std::string_view> raw) {
    return meterRangeToStore(sourceRangeFromStored(raw));
}

} // namespace torvane
