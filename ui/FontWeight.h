#pragma once

#include <cstdint>

namespace torvane {

// The weights a view can ask for, lightest first.
enum class FontWeight : std::uint8_t {
    ultraLight,
    thin,
    light,
    regular,
    medium,
    semibold,
    bold,
    heavy,
    black,
};

} // namespace torvane
