#pragma once

#include <cstdint>
#include <string_view>

namespace torvane {

// How the monitor shows channels: one at a time or side by side.
enum class AUv3DisplayMode : std::uint8_t { single, multi };

// Which of the three plugin builds is running; everything that differs between them at run time
// is decided from it.
enum class AUv3ProductVariant : std::uint8_t {
    inspector,  // single-channel inspector
    matrix,     // up to eight channels side by side
    matrix16,   // up to sixteen channels side by side
};

struct AUv3ContentSize {
    int width;
    int height;
    friend bool operator==(const AUv3ContentSize&, const AUv3ContentSize&) = default;
};

struct AUv3ProductTraits {
    std::string_view productName;
    AUv3ContentSize preferredContentSize;
    AUv3DisplayMode displayMode;
    int maximumVisibleChannels;
    bool sortsVisibleChannels;        // matrix builds show channels ascending; the inspector as chosen
    bool allChannelsModeAvailable;
};

constexpr AUv3ProductTraits traits(AUv3ProductVariant variant) {
    switch (variant) {
    case AUv3ProductVariant::inspector:
        return {"Torvane x1", {400, 640}, AUv3DisplayMode::single, 8, false, true};
    case AUv3ProductVariant::matrix:
        return {"Torvane x8", {920, 760}, AUv3DisplayMode::multi, 8, true, false};
    case AUv3ProductVariant::matrix16:
        return {"Torvane x16", {2204, 760}, AUv3DisplayMode::multi, 16, true, false};
    }
    return {"Torvane x1", {400, 640}, AUv3DisplayMode::single, 8, false, true};
}

} // namespace torvane
