#include "app/persistence/ChannelGridLayout.h"

namespace torvane {

std::optional<ChannelGridLayout> channelGridLayoutFromLegacyName(std::string_view name) {
    // "×" is the multiplication sign U+00D7; the names with the letter x are separate entries.
    static constexpr std::string_view twoByEightNames[] = {
        "2x8", "2 x 8", "2\u00D78", "2\u00D78 Grid", "Horizontal", "8x2",
        "8 x 2", "8\u00D72", "1x16", "1 x 16", "1\u00D716", "1\u00D716 Wide",
    };
    static constexpr std::string_view channelStackNames[] = {"Channel Stack", "Vertical"};
    for (const std::string_view candidate : twoByEightNames) {
        if (candidate == name) return ChannelGridLayout::twoByEight;
    }
    for (const std::string_view candidate : channelStackNames) {
        if (candidate == name) return ChannelGridLayout::channelStack;
    }
    return std::nullopt;
}

} // namespace torvane
