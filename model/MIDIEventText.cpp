#include "model/MIDIEventText.h"

#include <array>

namespace torvane {

std::string noteName(std::int64_t noteNumber) {
    static constexpr std::array<const char*, 12> names = {"C",  "C#", "D",  "D#", "E",  "F",
                                                          "F#", "G",  "G#", "A",  "A#", "B"};
    const std::int64_t octave = noteNumber / 12;
    std::int64_t pitchClass = noteNumber - 12 * octave;
    if (pitchClass < 0) pitchClass += 12;
    return std::string(names[static_cast<std::size_t>(pitchClass)]) + std::to_string(octave - 1);
}

} // namespace torvane
