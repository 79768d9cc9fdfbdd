#include <gtest/gtest.h>

#include <functional>

#include "app/channels/ChannelBoxModel.h"
#include "app/channels/ChannelStackRowModel.h"
#include "tools/view_gallery/ChannelFixtures.h"
#include "ui/FittedLine.h"

namespace torvane {
namespace {

const juce::String ellipsis = juce::String::charToString(0x2026);

// The channel's name as the box or the stack row shows it, in the room its header leaves.
using NameOf = std::function<PaintedText(const std::string& name)>;

PaintedText boxName(const std::string& name) {
    ChannelViewInputs inputs;
    inputs.channel = fixtures::idle(3);
    inputs.label = name;
    inputs.responsiveMetrics = ResponsiveMetrics{ResponsiveMetrics::referenceSize, 1.0};
    return ChannelBox::model(inputs, {}, {180, 330}, fixtures::now).header.label;
}

PaintedText stackRowName(const std::string& name) {
    ChannelViewInputs inputs;
    inputs.channel = fixtures::idle(3);
    inputs.label = name;
    inputs.responsiveMetrics = ResponsiveMetrics{ResponsiveMetrics::referenceSize, 1.0};
    return ChannelStackRow::model(inputs, {}, {1000, 112}, fixtures::now).label;
}

// A name of `count` letters.
std::string letters(int count) { return std::string(static_cast<std::size_t>(count), 'm'); }

// The shortest run of letters wider than the name's room at full size.
int firstTooWide(const NameOf& nameOf) {
    for (int count = 1; count < 200; ++count) {
        const auto name = nameOf(letters(count));
        if (name.naturalWidth() > name.area.getWidth() + 0.5f) return count;
    }
    return 0;
}

TEST(ChannelName, ALongNameShrinksToSeventyTwoPercentBeforeItIsCut) {
    for (const auto& [where, nameOf] : std::vector<std::pair<std::string, NameOf>>{{"box", boxName},
                                                                                  {"stack row", stackRowName}}) {
        SCOPED_TRACE(where);
        const int count = firstTooWide(nameOf);
        ASSERT_GT(count, 0);

        // Just too wide: shown whole, a little smaller.
        const auto justTooWide = nameOf(letters(count));
        const auto shrunk = FittedLine::fit(justTooWide.font, justTooWide.text, justTooWide.area.getWidth(),
                                            justTooWide.minimumScale, justTooWide.cut);
        EXPECT_EQ(shrunk.text, justTooWide.text);
        EXPECT_LT(shrunk.font.height(), justTooWide.font.height());

        // Far too wide: cut with an ellipsis, at 0.72 of the size and no smaller.
        const auto farTooWide = nameOf(letters(3 * count));
        const auto cut = FittedLine::fit(farTooWide.font, farTooWide.text, farTooWide.area.getWidth(),
                                         farTooWide.minimumScale, farTooWide.cut);
        EXPECT_TRUE(cut.text.endsWith(ellipsis)) << cut.text;
        EXPECT_NEAR(cut.font.height(), 0.72f * farTooWide.font.height(), 0.01f);
        EXPECT_LE(cut.font.stringWidth(cut.text), farTooWide.area.getWidth() + 0.05f);
    }
}

} // namespace
} // namespace torvane
