#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <set>

#include "audiounit/views/layout/AUv3MonitorViewRules.h"
#include "audiounit/views/layout/StatusPillModel.h"
#include "audiounit/views/layout/ToolbarArrangement.h"

namespace torvane {
namespace {

namespace view = monitor_view;
using V = AUv3ProductVariant;

TEST(MonitorViewRules, ColumnPanelAndTexts) {
    EXPECT_DOUBLE_EQ(view::contentWidth(V::matrix16, 200), 240);
    EXPECT_DOUBLE_EQ(view::contentWidth(V::inspector, 1000), 680);
    EXPECT_DOUBLE_EQ(view::contentWidth(V::matrix, 1000), 980);
    EXPECT_DOUBLE_EQ(view::contentWidth(V::matrix16, 2204), 2192);
    // Eight watched controllers: never below (8 + 3) × 24 + 236 = 500, nor 320; else what the rest leaves.
    EXPECT_DOUBLE_EQ(view::matrixPanelHeight(8, 500, 60), 500);
    EXPECT_DOUBLE_EQ(view::matrixPanelHeight(8, 800, 60), 740);
    EXPECT_DOUBLE_EQ(view::matrixPanelHeight(0, 300, 60), 320);
    EXPECT_DOUBLE_EQ(view::matrixPanelHeight(0, 760, 97), 663);

    EXPECT_EQ(view::channelRangeText({9, 10, 11, 12, 13, 14, 15, 16}), "Channels 9\u201316");
    EXPECT_EQ(view::channelRangeText({2, 3, 4, 5, 6, 7, 8, 9}), "Channels 2\u20139");
    EXPECT_EQ(view::channelRangeText({1, 3, 5}), "Custom");
    EXPECT_EQ(view::matrixTitle({1, 3, 5}), "Custom Channels");
    EXPECT_EQ(view::matrixTitle({1, 2, 3, 4, 5, 6, 7, 8}), "Channels 1\u20138");
    EXPECT_EQ(view::droppedEventsText(1), "Dropped 1 host MIDI events");

    AUv3MonitorSettings settings;
    settings.visibleChannels = {3, 1, 2, 3};
    settings.channelOrder = AUv3ChannelOrder::reverse;
    EXPECT_EQ(view::multiChannelChannelNumbers(settings, V::matrix), (ChannelList{3, 2, 1}));
    settings.visibleChannels = AUv3MonitorSettings::allChannels();
    settings.channelOrder = AUv3ChannelOrder::forward;
    EXPECT_EQ(view::multiChannelChannelNumbers(settings, V::matrix).size(), 8u);
    EXPECT_EQ(view::multiChannelChannelNumbers(settings, V::matrix16).size(), 16u);
}

TEST(StatusPillModel, States) {
    using C = StatusPillModel::Conditions;
    const C waiting{false, false, false, "Waiting for Host MIDI"};
    // Reduced motion: p = 0.35 on every tick.
    const auto still = StatusPillModel::make(waiting, 123.0, false, true);
    EXPECT_DOUBLE_EQ(still.pulse, 0.35);
    EXPECT_NEAR(still.dotOpacity, 0.785, 1e-12);
    EXPECT_NEAR(still.glowOpacity, 0.184, 1e-12);
    // A tick where the sine is −1: p = 0.
    const double trough = 1.5 * std::numbers::pi / StatusPillModel::pulseRate;
    const auto low = StatusPillModel::make(waiting, trough, true, false);
    EXPECT_NEAR(low.pulse, 0.0, 1e-12);
    EXPECT_EQ(low.hue, StatusPillModel::Hue::waitingRed);
    EXPECT_NEAR(low.red, 0.58f, 1e-6);
    EXPECT_NEAR(low.green, 0.1f, 1e-6);
    EXPECT_NEAR(low.dotShadowRadius, 7, 1e-9);
    EXPECT_NEAR(low.firstShadowOpacity, 0.24, 1e-9);
    EXPECT_NEAR(low.firstShadowRadius, 10, 1e-9);
    EXPECT_NEAR(low.secondShadowOpacity, 0.09, 1e-9);
    EXPECT_NEAR(low.secondShadowRadius, 18, 1e-9);
    EXPECT_EQ(low.text, "Waiting for MIDI");
    EXPECT_EQ(low.accessibilityText, "Waiting for Host MIDI");
    // Paused: orange, no shadows, a faint red glow.
    const auto paused = StatusPillModel::make({true, false, false, "Paused"}, trough, true, false);
    EXPECT_EQ(paused.hue, StatusPillModel::Hue::orange);
    EXPECT_DOUBLE_EQ(paused.dotOpacity, 0.88);
    EXPECT_DOUBLE_EQ(paused.firstShadowRadius, 0);
    EXPECT_FALSE(paused.glowIsGreen);
    EXPECT_DOUBLE_EQ(paused.glowOpacity, 0.08);
    EXPECT_EQ(paused.text, "Paused");
    // Dropping while MIDI arrives: yellow "Warning" at the active opacities, under a green glow.
    const auto dropping = StatusPillModel::make({false, true, true, "Warning"}, 0, false, false);
    EXPECT_EQ(dropping.hue, StatusPillModel::Hue::yellow);
    EXPECT_TRUE(dropping.glowIsGreen);
    EXPECT_DOUBLE_EQ(dropping.dotOpacity, 0.96);
    // Paused while MIDI arrives: orange at the active opacities, green glow.
    const auto pausedActive = StatusPillModel::make({true, false, true, "Paused"}, 0, false, false);
    EXPECT_EQ(pausedActive.hue, StatusPillModel::Hue::orange);
    EXPECT_DOUBLE_EQ(pausedActive.strokeOpacity, 0.48);
    EXPECT_TRUE(pausedActive.glowIsGreen);
    // Receiving (or a held note in the inspector): green, compact text shortened.
    const auto receiving = StatusPillModel::make({false, false, true, "Receiving Host MIDI"}, 0, true, false);
    EXPECT_EQ(receiving.hue, StatusPillModel::Hue::green);
    EXPECT_EQ(receiving.text, "Receiving MIDI");
    EXPECT_DOUBLE_EQ(receiving.firstShadowRadius, 9);
}

// The breathing is shown at fixed phases: each frame shows the start of its step, every cycle the
// same few looks, so the pill can keep them.
TEST(StatusPillModel, BreathingIsSampledAtFixedPhases) {
    const double cycle = 2.0 * std::numbers::pi / StatusPillModel::pulseRate;
    const double step = cycle / StatusPillModel::breathingSteps;
    std::set<double> shown;
    for (const double seconds : {0.03, 0.5, 1.99, 4.2e8 + 0.37, 8.1e8 + 1.3}) {
        const double sampled = StatusPillModel::sampledSeconds(seconds);
        EXPECT_GE(sampled, 0.0);
        EXPECT_LT(sampled, cycle);
        // Within one step before the moment, a whole number of cycles away.
        const double behind = std::fmod(seconds - sampled, cycle);
        EXPECT_TRUE(behind < step + 1e-6 || behind > cycle - 1e-6) << seconds;
        EXPECT_EQ(StatusPillModel::sampledSeconds(seconds + 3 * cycle), sampled) << seconds;
    }
    for (int i = 0; i < 10 * StatusPillModel::breathingSteps; ++i) shown.insert(StatusPillModel::sampledSeconds(i * 0.037));
    EXPECT_EQ(shown.size(), static_cast<std::size_t>(StatusPillModel::breathingSteps));
}

TEST(ToolbarArrangement, FormsByColumnWidth) {
    EXPECT_DOUBLE_EQ(ToolbarArrangement::oneRowWidth(V::inspector), 472);
    EXPECT_DOUBLE_EQ(ToolbarArrangement::oneRowWidth(V::matrix), 658);
    // The one-row form only where it fits inside the header card's padding.
    const struct {
        V variant;
        double width;
        bool oneRow;
    } cases[] = {{V::inspector, 439.9, false}, {V::inspector, 440, false}, {V::inspector, 483.9, false}, {V::inspector, 484, true},
                 {V::matrix, 659.9, false},    {V::matrix, 669.9, false},   {V::matrix16, 670, true},      {V::matrix, 900, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.width);
        EXPECT_EQ(ToolbarArrangement::choose(c.variant, c.width).oneRow, c.oneRow);
    }
    // Two rows: the inspector's pill is compact below 340; matrix builds always compact.
    EXPECT_FALSE(ToolbarArrangement::choose(V::inspector, 400).compactPill);
    EXPECT_TRUE(ToolbarArrangement::choose(V::inspector, 339).compactPill);
    EXPECT_TRUE(ToolbarArrangement::choose(V::matrix, 600).compactPill);
    // Fit choices: (a) side by side while it fits, else (b).
    EXPECT_TRUE(ToolbarArrangement::choose(V::inspector, 400).statusInOneLine);
    EXPECT_FALSE(ToolbarArrangement::choose(V::inspector, 290).statusInOneLine);
    EXPECT_TRUE(ToolbarArrangement::choose(V::matrix, 330).matrixControlsInOneLine);
    EXPECT_FALSE(ToolbarArrangement::choose(V::matrix, 320).matrixControlsInOneLine);
}

TEST(ChannelSelectorFace, LitCellsAndTitles) {
    const auto lit = [](const ChannelSelectorFace& face) {
        std::vector<int> channels;
        for (int i = 0; i < 16; ++i) {
            if (face.lit[static_cast<std::size_t>(i)]) channels.push_back(i + 1);
        }
        return channels;
    };
    EXPECT_EQ(lit(ChannelSelectorFace::make(V::inspector, 7, {})), std::vector<int>{7});  // row 1, column 2
    EXPECT_EQ(ChannelSelectorFace::make(V::inspector, 7, {}).title, "Ch. 7");
    EXPECT_EQ(lit(ChannelSelectorFace::make(V::inspector, 16, {})), std::vector<int>{16});
    const auto custom = ChannelSelectorFace::make(V::matrix, 1, {5, 1, 3, 3});
    EXPECT_EQ(lit(custom), (std::vector<int>{1, 3, 5}));
    EXPECT_EQ(custom.title, "Custom");
    const auto upper = ChannelSelectorFace::make(V::matrix16, 1, {9, 10, 11, 12, 13, 14, 15, 16});
    EXPECT_EQ(lit(upper), (std::vector<int>{9, 10, 11, 12, 13, 14, 15, 16}));
    EXPECT_EQ(upper.title, "Channels 9\u201316");
    EXPECT_DOUBLE_EQ(ChannelSelectorFace::cellSide, 2.175);
}

} // namespace
} // namespace torvane
