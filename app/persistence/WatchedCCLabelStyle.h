/*
 * Pairs each label style with a text raw value and reads text back by searching the array of
 * styles.
 */
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

#include "model/RawValueLookup.h"

namespace torvane {

// How watched-controller meters are labelled.
enum class WatchedCCLabelStyle : std::uint8_t {
    namesAndCCNumbers,  // short name and number
    ccNumbersOnly,      // number alone
};

// The lookup searches only this list, so a new style must be added here.
inline constexpr std::array<WatchedCCLabelStyle, 2> allWatchedCCLabelStyles = {
    WatchedCCLabelStyle::namesAndCCNumbers, WatchedCCLabelStyle::ccNumbersOnly};

// Whatever is not ccNumbersOnly falls to the other text.
constexpr std::string_view rawValue(WatchedCCLabelStyle style) {
    return style == WatchedCCLabelStyle::ccNumbersOnly ? "ccNumbersOnly" : "namesAndCCNumbers";
}

constexpr std::optional<WatchedCCLabelStyle> watchedCCLabelStyleFromRawValue(std::string_view raw) {
    return caseWithRawValue(allWatchedCCLabelStyles, raw);
}

} // namespace torvane
