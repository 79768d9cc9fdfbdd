#include <gtest/gtest.h>

#include "app/channels/ChannelGridView.h"
#include "tests/engine/EngineFixture.h"
#include "tests/support/JuceGuiTest.h"

namespace torvane {
namespace {

using namespace std::chrono_literals;

// The grid over a real engine's channels, stores and channel settings.
class ChannelGridViewTest : public testing::JuceGuiTest, public testing::EngineRig {
protected:
    void SetUp() override {
        keys = plugSource({.displayName = "Keys", .uniqueID = 11});
        start();
        engine->setInputSelection(11);
        engine->applyInputSelection();
        grid = std::make_unique<ChannelGridView>(ChannelPanelComponent::Services{scheduler, clock, ticker},
                                                 engine->watchedCCDisplay(), engine->expressionDisplay());
        grid->onLabelChange = [this](std::int64_t channel, const std::string& text) { engine->setChannelLabel(text, channel); };
    }
    void TearDown() override { grid.reset(); }

    void show(ChannelGridLayout layout, int width, int height, std::set<std::int64_t> visible) {
        engine->setVisibleChannels(visible);
        ChannelGridState state;
        state.channels = *engine->channels;
        state.layoutMode = layout;
        state.channelFilters = *engine->channelFilters;
        state.responsiveMetrics = ResponsiveMetrics{ResponsiveMetrics::referenceSize, 1.0};
        state.labelProvider = [this](std::int64_t channel) { return engine->channelLabel(channel); };
        grid->setState(state);
        grid->setBounds(0, 0, width, height);
    }

    MidiObjectRef keys = noMidiObject;
    SharedTicker ticker{scheduler, 500ms};
    std::unique_ptr<ChannelGridView> grid;
};

std::set<std::int64_t> allChannels() {
    std::set<std::int64_t> all;
    for (std::int64_t c = 1; c <= 16; ++c) all.insert(c);
    return all;
}

TEST_F(ChannelGridViewTest, ScrollBarsOnlyWhereTheContentDoesNotFit) {
    show(ChannelGridLayout::twoByEight, 2204, 560, allChannels());
    EXPECT_FALSE(grid->viewport().isHorizontalScrollBarShown());
    ASSERT_NE(grid->boxFor(16), nullptr);
    EXPECT_EQ(grid->boxFor(16)->getWidth(), 120);
    show(ChannelGridLayout::twoByEight, 1200, 300, allChannels());
    EXPECT_TRUE(grid->viewport().isHorizontalScrollBarShown());
    EXPECT_EQ(grid->viewport().getViewedComponent()->getWidth(), 1884);

    show(ChannelGridLayout::channelStack, 1273, 600, allChannels());
    EXPECT_TRUE(grid->viewport().isVerticalScrollBarShown());
    EXPECT_EQ(grid->boxFor(1), nullptr);
    ASSERT_NE(grid->rowFor(1), nullptr);
    EXPECT_EQ(grid->rowFor(1)->getHeight(), 75);
    show(ChannelGridLayout::channelStack, 1273, 400, {3, 7, 12});
    EXPECT_FALSE(grid->viewport().isVerticalScrollBarShown());
    EXPECT_EQ(grid->rowFor(1), nullptr);
    EXPECT_EQ(grid->rowFor(7)->getHeight(), 112);

    show(ChannelGridLayout::twoByEight, 600, 300, {});
    EXPECT_TRUE(grid->showsEmptyState());
    EXPECT_EQ(grid->boxFor(3), nullptr);
}

TEST_F(ChannelGridViewTest, EveryStripTakesTheRowsFlagsAndRenamesItsOwnChannel) {
    play(keys, {0xE1, 0, 0x50});  // a bend on channel 2
    advance(120ms);
    show(ChannelGridLayout::twoByEight, 600, 300, {1, 2});
    ASSERT_NE(grid->boxFor(1), nullptr);
    EXPECT_TRUE(grid->boxFor(1)->inputs().rowDataFlags->hasPitchBend);
    EXPECT_EQ(grid->boxFor(1)->model().noteSection.rows.size(), grid->boxFor(2)->model().noteSection.rows.size());
    EXPECT_EQ(grid->rail().rows[1].id, "pitchBend");

    grid->boxFor(2)->onLabelChange("Bass");
    EXPECT_EQ(engine->channelLabel(2), "Bass");
    EXPECT_EQ(engine->channelLabel(1), std::nullopt);
}

} // namespace
} // namespace torvane
