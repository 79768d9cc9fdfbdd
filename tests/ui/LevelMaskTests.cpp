#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "ui/LevelMask.h"

namespace torvane {
namespace {

// A run of levels blended over a row of pixels puts, pixel by pixel, what JUCE's own steps put
// (the colour multiplied by the level, then blended): every level over opaque, translucent and
// empty pixels, in opaque, translucent and faint colours, in runs of every length up to a few
// pixels past the processor's widest step, starting anywhere in the row.
TEST(LevelMask, BlendedRunPutsWhatJucePutsPixelByPixel) {
    const juce::Colour colours[] = {juce::Colours::white, juce::Colour(0xff1c2230), juce::Colour(0xffb6f0c8).withAlpha(0.82f),
                                    juce::Colour(0xff6080a0).withAlpha(0.35f), juce::Colour(0xffff0000).withAlpha(0.02f)};
    // Every level in turn, zeros among them in runs, beside pixels of every kind.
    std::vector<std::uint8_t> levels;
    for (int level = 0; level < 256; ++level) {
        levels.push_back(static_cast<std::uint8_t>(level));
        if (level % 7 == 0) levels.insert(levels.end(), 5, 0);
    }
    std::vector<juce::PixelARGB> under;
    for (std::size_t i = 0; i < levels.size(); ++i) {
        const auto shade = static_cast<juce::uint8>((i * 37) % 256);
        const auto alpha = static_cast<juce::uint8>(i % 3 == 0 ? 255 : i % 3 == 1 ? (i * 11) % 256 : 0);
        juce::PixelARGB pixel(255, shade, static_cast<juce::uint8>(255 - shade), static_cast<juce::uint8>((i * 101) % 256));
        pixel.setAlpha(alpha);
        pixel.premultiply();
        under.push_back(pixel);
    }
    for (const auto& colour : colours) {
        const auto source = colour.getPixelARGB();
        for (auto [from, count] : {std::pair{0, static_cast<int>(levels.size())}, std::pair{3, 1}, std::pair{5, 3},
                                         std::pair{9, 4}, std::pair{1, 7}, std::pair{250, 9}, std::pair{17, 11}}) {
            auto expected = under;
            for (int i = from; i < from + count; ++i) {
                if (levels[static_cast<std::size_t>(i)] == 0) continue;
                auto scaled = source;
                scaled.multiplyAlpha(static_cast<int>(levels[static_cast<std::size_t>(i)]));
                expected[static_cast<std::size_t>(i)].blend(scaled);
            }
            auto blended = under;
            blendLevelRun(blended.data() + from, levels.data() + from, count, source);
            for (std::size_t i = 0; i < under.size(); ++i) {
                ASSERT_EQ(blended[i].getNativeARGB(), expected[i].getNativeARGB())
                    << "colour " << colour.toDisplayString(true) << ", run of " << count << " from " << from
                    << ", pixel " << i << " at level " << int(levels[i]);
            }
        }
    }
}

} // namespace
} // namespace torvane
