#include <gtest/gtest.h>

#include <cstring>

#include "audiounit/panels/SelectedChannelMonitorModel.h"
#include "tools/view_gallery/InspectorStoreRig.h"
#include "tools/view_gallery/PluginPanelsSpecimen.h"
#include "ui/MIDIPalette.h"

namespace torvane {
namespace {

const juce::Rectangle<float> panel(0, 0, 380, 560);

SelectedChannelMonitorModel modelOf(const SelectedChannelMonitorSnapshot& snapshot, juce::Rectangle<float> bounds = panel,
                                    bool fills = true, std::optional<MonitorRollingEventLayout> layout = std::nullopt) {
    return SelectedChannelMonitorModel::make(snapshot, 8.0f, layout, fills, bounds);
}

TEST(SelectedChannelPanel, OutlineAndDotByState) {
    InspectorStoreRig rig;
    auto idle = modelOf(rig.store().selectedChannelSnapshot());
    EXPECT_EQ(idle.outline, MIDIPalette::white13());
    EXPECT_FLOAT_EQ(idle.glowRadius, 0.0f);
    EXPECT_TRUE(idle.emptyText.has_value());
    EXPECT_EQ(idle.emptyText->text, "No Ch. 1 events yet");

    InspectorPanelSpecimen::playLead(rig);
    auto snapshot = rig.store().selectedChannelSnapshot();
    auto fresh = modelOf(snapshot);
    EXPECT_EQ(fresh.outline, MIDIPalette::green100().withMultipliedAlpha(0.62f));
    EXPECT_FLOAT_EQ(fresh.outlineWidth, 1.25f);
    EXPECT_FLOAT_EQ(fresh.glowRadius, 8.0f);
    // The dot: intensity kept within 0.18...1 while fresh.
    snapshot.activityIntensity = 0.05;
    EXPECT_NEAR(modelOf(snapshot).dot.fill.getFloatAlpha(), 0.18f, 0.005f);  // colours keep 8-bit alpha
    snapshot.activityIntensity = 3.0;
    EXPECT_FLOAT_EQ(modelOf(snapshot).dot.fill.getFloatAlpha(), 1.0f);
    // Clock never listed, start is; the watched controllers have their rows.
    bool start = false;
    for (const auto& [area, row] : fresh.events) {
        EXPECT_NE(row.event.rawBytes[0], 0xF8);
        start = start || row.event.rawBytes[0] == 0xFA;
    }
    EXPECT_TRUE(start);
    EXPECT_EQ(fresh.controllers.size(), 8u);
    // The identity reads as "Channel n[, label]" only where it is shown.
    EXPECT_TRUE(fresh.identityAccessibilityText.empty());
    auto named = snapshot;
    named.channelLabel = "Lead";
    const auto withName = modelOf(named);
    EXPECT_EQ(withName.identityAccessibilityText, "Channel 1, Lead");
    EXPECT_FALSE(withName.identityArea.isEmpty());
    EXPECT_TRUE(withName.programLine.contains(withName.identityArea));
    EXPECT_EQ(withName.dotAccessibilityText, "Channel active");

    rig.wait(1.0);
    rig.store().setPaused(true);
    auto paused = modelOf(rig.store().selectedChannelSnapshot());
    EXPECT_EQ(paused.outline, MIDIPalette::orange().withMultipliedAlpha(0.34f));
    EXPECT_EQ(paused.tint.getAlpha(), 0);
    EXPECT_FLOAT_EQ(paused.glowRadius, 8.0f);
}

TEST(SelectedChannelPanel, EventListRowsAndForms) {
    InspectorStoreRig rig;
    for (int i = 0; i < 40; ++i) rig.play({0xB0, static_cast<std::uint8_t>(i), 1});
    auto snapshot = rig.store().selectedChannelSnapshot();
    // All-channels mode: the event list alone, 262 high: 14 rows with a divider between each two.
    snapshot.showsPersistentChannelState = false;
    const auto all = modelOf(snapshot, {0, 0, 380, 262 + 14});
    EXPECT_FLOAT_EQ(all.eventBox.getHeight(), 262.0f);
    EXPECT_EQ(all.events.size(), 14u);
    EXPECT_EQ(all.dividers.size(), 13u);
    EXPECT_LE(all.events.back().first.getBottom(), all.eventBox.getBottom());
    // Never below 208, whatever the panel.
    EXPECT_FLOAT_EQ(modelOf(snapshot, {0, 0, 380, 100}).eventBox.getHeight(), 208.0f);
    // No layout and no filling, as the editor shows it: 25 rows with a 1-point divider between each
    // two, the list as high as both.
    const auto editorForm = modelOf(snapshot, {0, 0, 380, 900}, false);
    EXPECT_EQ(editorForm.events.size(), 25u);
    ASSERT_EQ(editorForm.dividers.size(), 24u);
    for (const auto& divider : editorForm.dividers) EXPECT_FLOAT_EQ(divider.getHeight(), 1.0f);
    EXPECT_FLOAT_EQ(editorForm.eventBox.getHeight(), 25.0f * 17.0f + 24.0f + 8.0f);
    EXPECT_FLOAT_EQ(editorForm.events.back().first.getBottom(), editorForm.eventBox.getBottom() - 4.0f);
    // A layout frames each divider to its row pitch beyond the row's 17 points.
    const auto laidOut = modelOf(snapshot, {0, 0, 380, 900}, false, MonitorRollingEventLayout{300.0, 20.0, 2.0});
    EXPECT_EQ(laidOut.events.size(), 13u);
    ASSERT_FALSE(laidOut.dividers.empty());
    EXPECT_FLOAT_EQ(laidOut.dividers.front().getHeight(), 5.0f);
    // The filters hide what they say.
    snapshot.eventDisplayFilters.showControlChangeEvents = false;
    EXPECT_TRUE(modelOf(snapshot).events.empty());
}

// The content painted under a rectangle clip where it stands clear of the rounded outline's corners
// comes out as under the outline's own clip, pixel for pixel, at whole and fractional scales, in one
// pass or with its still parts painted first; where it reaches into a corner the outline clips it.
TEST(SelectedChannelPanel, ContentClippedByARectangleShowsWhatTheOutlinesClipShows) {
    juce::ScopedJuceInitialiser_GUI juce;
    InspectorStoreRig rig;
    InspectorPanelSpecimen::playLead(rig);
    auto named = rig.store().selectedChannelSnapshot();
    named.channelLabel = "Lead";
    auto eventsOnly = named;
    eventsOnly.showsPersistentChannelState = false;
    const struct {
        const char* name;
        SelectedChannelMonitorModel model;
        bool clear;
    } cases[] = {
        {"filling, named", modelOf(named, {8, 8, 380, 560}), true},
        {"at its natural height", modelOf(named, {8, 8, 380, 900}, false), true},
        {"events only, list below the panel", modelOf(eventsOnly, {8, 8, 380, 150}), false},
        {"large corners", SelectedChannelMonitorModel::make(named, 24.0f, std::nullopt, true, {8, 8, 380, 560}), false},
    };
    for (const auto& c : cases) {
        for (const float scale : {1.0f, 1.25f, 1.5f, 2.0f}) {
            SCOPED_TRACE(std::string(c.name) + " at " + std::to_string(scale));
            EXPECT_EQ(c.model.contentClearOfCorners(scale), c.clear);
            // The still parts first, then the rest, comes out the same too.
            const auto paint = [&](SelectedChannelMonitorModel::ContentClip clip, bool stillFirst) {
                juce::Image image(juce::Image::ARGB, juce::roundToInt(396 * scale), juce::roundToInt(916 * scale), true);
                juce::Graphics g(image);
                g.addTransform(juce::AffineTransform::scale(scale));
                c.model.paintBackdrop(g);
                if (stillFirst) c.model.paintStillContent(g, clip);
                c.model.paintContent(g, clip, stillFirst);
                return image;
            };
            const auto outline = paint(SelectedChannelMonitorModel::ContentClip::roundedOutline, false);
            const juce::Image::BitmapData b(outline, juce::Image::BitmapData::readOnly);
            for (const bool stillFirst : {false, true}) {
                const auto fastest = paint(SelectedChannelMonitorModel::ContentClip::fastest, stillFirst);
                const juce::Image::BitmapData a(fastest, juce::Image::BitmapData::readOnly);
                int differing = 0;
                for (int y = 0; y < a.height; ++y) differing += std::memcmp(a.getLinePointer(y), b.getLinePointer(y), static_cast<std::size_t>(a.lineStride)) != 0;
                EXPECT_EQ(differing, 0) << (stillFirst ? "still parts first" : "in one pass");
            }
        }
    }
}

} // namespace
} // namespace torvane
