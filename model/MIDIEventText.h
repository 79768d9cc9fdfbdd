#pragma once

#include <cstdint>
#include <string>

namespace torvane {

// The note name of a note number with sharps and octave (60 -> "C4", 0 -> "C-1", 127 -> "G9").
std::string noteName(std::int64_t noteNumber);

} // namespace torvane
