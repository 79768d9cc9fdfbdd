#include <gtest/gtest.h>

#include "audiounit/engine/AUv3MonitorStore.h"
#include "audiounit/views/layout/SettingsSheetModel.h"
#include "audiounit/views/layout/VisibleChannelSelection.h"
#include "platform/time/ManualScheduler.h"
#include "platform/time/WallClock.h"

namespace torvane {
namespace {

using V = AUv3ProductVariant;
namespace vc = visible_channels;
namespace sheet = settings_sheet;

// The page's binding on a real store, as the editor builds it; counts the writes.
struct StoreBinding {
    explicit StoreBinding(V variant) : store(variant, scheduler, clock) {}
    vc::SelectionBinding binding() {
        return {[this] { return vc::selectionFromSettings(store.monitorSettings(), store.productVariant()); },
                [this](const MonitorChannelSelection& selection) {
                    ++writes;
                    store.updateMonitorSettings(vc::settingsWithSelection(store.monitorSettings(), selection));
                }};
    }
    void setVisible(ChannelList channels) {
        auto settings = store.monitorSettings();
        settings.visibleChannels = std::move(channels);
        store.updateMonitorSettings(settings);
    }
    vc::PageModel page(bool ascending = true) {
        return vc::pageModel(vc::selectionFromSettings(store.monitorSettings(), store.productVariant()), ascending);
    }
    ManualScheduler scheduler;
    ManualWallClock clock;
    AUv3MonitorStore store;
    int writes = 0;
};

TEST(VisibleChannelPage, TextsAndQuickSetsByBuild) {
    struct Case {
        V variant;
        bool ascending;
        const char* help;
        const char* note;
        std::vector<std::string> quickSets;
    };
    const Case cases[] = {
        {V::matrix16, true, "Choose up to 16 channels. Channels are shown in numerical order.", "Empty selection shows 1\u201316.",
         {"1\u20138", "9\u201316", "1\u201316"}},
        {V::matrix, true, "Choose up to 8 channels. Channels are shown in numerical order.", "Empty selection shows 1\u20138.",
         {"1\u20138", "2\u20139", "9\u201316"}},
        {V::inspector, false, "Choose up to 8 channels. Selection order controls strip order.", "Empty selection shows 1\u20138.",
         {"1\u20138", "2\u20139", "9\u201316"}},
    };
    for (const auto& c : cases) {
        StoreBinding rig(c.variant);
        const auto page = rig.page(c.ascending);
        EXPECT_EQ(page.helpText, c.help);
        EXPECT_EQ(page.emptySelectionNote, c.note);
        std::vector<std::string> labels;
        for (const auto& set : page.quickSets) labels.push_back(set.label);
        EXPECT_EQ(labels, c.quickSets);
    }
    // Other defaults are listed.
    MonitorChannelSelection odd;
    odd.defaultChannels = {1, 3};
    EXPECT_EQ(vc::pageModel(odd, true).emptySelectionNote, "Empty selection shows 1, 3.");
}

TEST(VisibleChannelPage, TapsWriteThroughTheBindingTwice) {
    StoreBinding rig(V::matrix);
    // 1–8 chosen: the other eight are disabled at 0.42; removing one enables them again.
    auto page = rig.page();
    EXPECT_TRUE(page.buttons[0].selected);
    EXPECT_FALSE(page.buttons[8].enabled);
    EXPECT_DOUBLE_EQ(page.buttons[8].opacity, 0.42);
    vc::toggleChannel(rig.binding(), 3);
    EXPECT_EQ(rig.writes, 2);
    EXPECT_EQ(rig.store.monitorSettings().visibleChannels, (ChannelList{1, 2, 4, 5, 6, 7, 8}));
    page = rig.page();
    EXPECT_TRUE(page.buttons[8].enabled);
    EXPECT_DOUBLE_EQ(page.buttons[8].opacity, 1.0);

    // Only 5, then a tap on 2: 2, 5 with badges 1 and 2.
    rig.setVisible({5});
    vc::toggleChannel(rig.binding(), 2);
    EXPECT_EQ(rig.store.monitorSettings().visibleChannels, (ChannelList{2, 5}));
    page = rig.page();
    EXPECT_EQ(page.buttons[1].position, 1);
    EXPECT_EQ(page.buttons[4].position, 2);
    EXPECT_EQ(page.buttons[4].accessibilityLabel, "Remove channel 5, selected position 2");
    EXPECT_EQ(page.buttons[8].accessibilityLabel, "Add channel 9");

    // Removing the last channel stores the defaults.
    rig.setVisible({5});
    vc::toggleChannel(rig.binding(), 5);
    EXPECT_EQ(rig.store.monitorSettings().visibleChannels, (ChannelList{1, 2, 3, 4, 5, 6, 7, 8}));

    // A quick set.
    vc::applyQuickSet(rig.binding(), rig.page().quickSets[2].channels);
    EXPECT_EQ(rig.store.monitorSettings().visibleChannels, (ChannelList{9, 10, 11, 12, 13, 14, 15, 16}));

    // The sixteen-channel build: removing the last channel brings back all sixteen.
    StoreBinding sixteen(V::matrix16);
    sixteen.setVisible({4});
    vc::toggleChannel(sixteen.binding(), 4);
    EXPECT_EQ(sixteen.store.monitorSettings().visibleChannels, AUv3MonitorSettings::allChannels());
}

TEST(VisibleChannelPage, TheInspectorKeepsTheOrderOfChoosing) {
    StoreBinding rig(V::inspector);
    rig.setVisible({5});
    vc::toggleChannel(rig.binding(), 2);
    EXPECT_EQ(rig.store.monitorSettings().visibleChannels, (ChannelList{5, 2}));
    const auto page = rig.page(false);
    EXPECT_EQ(page.buttons[4].position, 1);
    EXPECT_EQ(page.buttons[1].position, 2);
}

TEST(SettingsSheetModel, TogglesRangesAndTheChannelNamesRow) {
    AUv3MonitorSettings settings;
    auto page = sheet::pageModel(settings);
    for (const auto& row : page.eventFilters) {
        EXPECT_EQ(row.badge, "ON") << row.title;
    }
    EXPECT_EQ(page.eventFilters[3].title, "Show Pitch Bend");
    EXPECT_EQ(page.eventFilters[3].accent, sheet::Accent::purple);

    // Each toggle changes its one field.
    const sheet::Toggle toggles[] = {sheet::Toggle::notes,    sheet::Toggle::controllers, sheet::Toggle::programs,
                                     sheet::Toggle::bends,    sheet::Toggle::pressure,    sheet::Toggle::system,
                                     sheet::Toggle::advancedMeterScaling};
    for (std::size_t i = 0; i < std::size(toggles); ++i) {
        const auto after = sheet::toggled(settings, toggles[i]);
        const auto encodedBefore = encodeMonitorSettings(settings);
        const auto encodedAfter = encodeMonitorSettings(after);
        int changed = 0;
        for (const auto& [key, value] : encodedBefore.items()) changed += encodedAfter[key] != value;
        EXPECT_EQ(changed, 1) << i;
    }
    const auto bendsOff = sheet::pageModel(sheet::toggled(settings, sheet::Toggle::bends)).eventFilters[3];
    EXPECT_EQ(bendsOff.badge, "OFF");
    EXPECT_EQ(bendsOff.accessibilityValue, "Off");

    // Advanced scaling off: the meter block is dimmed, with its subtitle and no live chip.
    EXPECT_FALSE(page.meterRange.enabled);
    EXPECT_DOUBLE_EQ(page.meterRange.opacity, 0.64);
    EXPECT_EQ(page.meterRange.subtitle, "Advanced Meter Scaling is off");
    EXPECT_EQ(sheet::withRange(settings, sheet::RangeField::meter, PitchBendDisplayRange::semitones24), settings);
    EXPECT_FALSE(page.sourceRange.subtitle.has_value());
    EXPECT_EQ(page.sourceRange.chips[2].accessibilityLabel, "Source Bend Range, +/-24");
    EXPECT_TRUE(page.sourceRange.chips[0].selected);
    settings.advancedPitchBendMeterScalingEnabled = true;
    settings.pitchBendMeterDisplayRange = PitchBendDisplayRange::semitones12;
    page = sheet::pageModel(settings);
    EXPECT_TRUE(page.meterRange.enabled);
    EXPECT_FALSE(page.meterRange.subtitle.has_value());
    EXPECT_TRUE(page.meterRange.chips[1].selected);
    EXPECT_EQ(sheet::withRange(settings, sheet::RangeField::meter, PitchBendDisplayRange::semitones48).pitchBendMeterDisplayRange,
              PitchBendDisplayRange::semitones48);
    // A range that is not offered selects no chip.
    settings.sourcePitchBendRange = PitchBendDisplayRange::semitones36;
    for (const auto& chip : sheet::pageModel(settings).sourceRange.chips) EXPECT_FALSE(chip.selected);

    EXPECT_EQ(page.channelNamesCountText, "0 Custom");
    settings = sheet::withChannelLabel(settings, "Bass", 2);
    settings = sheet::withChannelLabel(settings, "Keys", 3);
    settings = sheet::withChannelLabel(settings, "Pad", 9);
    EXPECT_EQ(sheet::pageModel(settings).channelNamesCountText, "3 Custom");
    settings = sheet::withChannelLabel(settings, "", 9);
    EXPECT_EQ(sheet::pageModel(settings).customLabelCount, 2);
}

TEST(SettingsSheetModel, ResetAndChannelNameCommits) {
    AUv3MonitorSettings settings;
    settings.watchedCCLabelStyle = MonitorWatchedCCLabelStyle::ccNumber;
    const auto reset = sheet::withWatchedControllerDefaults(settings);
    EXPECT_EQ(reset.watchedCCNumbers, defaultWatchedCCNumbers());
    EXPECT_EQ(reset.watchedCCLabelStyle, MonitorWatchedCCLabelStyle::nameAndCCNumber);

    struct Case {
        const char* draft;
        const char* committed;
    };
    const Case cases[] = {
        {"  Bass  ", "Bass"},
        {"abcdefghijklmnopqrstuvwxyz1234", "abcdefghijklmnopqrstuvwx"},
        {"   ", ""},
        {"\xF0\x9F\x8E\xB9 Keys", "\xF0\x9F\x8E\xB9 Keys"},
    };
    for (const auto& c : cases) EXPECT_EQ(sheet::committedChannelName(c.draft), c.committed) << c.draft;
    // 25 family emoji, each one grapheme of several code points: 24 are kept whole.
    std::string family;
    for (int i = 0; i < 25; ++i) family += "\xF0\x9F\x91\xA8\xE2\x80\x8D\xF0\x9F\x91\xA9\xE2\x80\x8D\xF0\x9F\x91\xA7";
    const auto cut = sheet::committedChannelName(family);
    EXPECT_EQ(cut.size(), family.size() / 25 * 24);
}

} // namespace
} // namespace torvane
