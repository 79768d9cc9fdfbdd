/*
 * Checks the models behind the visible-channels page, the settings sheet and the
 * watched-controller editor without building any view. Page models are plain values computed from
 * the settings of the moment, so a test has to build them again after a change. Channel and
 * controller edits go through bindings to a real store: they read its current settings, alter a
 * copy and write the whole copy back. The editor's open slot and search text live outside the
 * store, in a small state value that each action takes and returns.
 */
#include <gtest/gtest.h>

#include "audiounit/engine/AUv3MonitorStore.h"
#include "audiounit/views/layout/SettingsSheetModel.h"
#include "audiounit/views/layout/VisibleChannelSelection.h"
#include "audiounit/views/layout/WatchedControllerEditorModel.h"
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
    // Both lambdas hold this, so the binding must not be used after the rig is gone. Reading goes
    // back to the store each time, so a second read within one tap sees what the first write
    // stored.
    vc::SelectionBinding binding() {
        return {[this] { return vc::selectionFromSettings(store.monitorSettings(), store.productVariant()); },
                [this](const MonitorChannelSelection& selection) {
                    // Counts calls of the setter, whether or not the settings end up different.
                    ++writes;
                    store.updateMonitorSettings(vc::settingsWithSelection(store.monitorSettings(), selection));
                }};
    }
    // Writes straight to the store, past the binding, so preparing a test leaves writes untouched.
    void setVisible(ChannelList channels) {
        auto settings = store.monitorSettings();
        settings.visibleChannels = std::move(channels);
        store.updateMonitorSettings(settings);
    }
    // A snapshot: call it again after a change. The flag tells the page model the order to
    // describe; the default is the numerical order of the matrix builds, and the inspector passes
    // false.
    vc::PageModel page(bool ascending = true) {
        return vc::pageModel(vc::selectionFromSettings(store.monitorSettings(), store.productVariant()), ascending);
    }
    // The scheduler and the clock stand before the store because members are built in declaration
    // order and destroyed in reverse: the store receives both in its constructor and goes first at
    // the end.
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
    // The variant sets the limit, the default range and the quick sets; the flag sets only the
    // second sentence of the help text. The order of the quick sets counts too, since a later test
    // picks one by index.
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
    // 1 and 3 leave a gap, so the note names each channel where the cases above show a range.
    odd.defaultChannels = {1, 3};
    EXPECT_EQ(vc::pageModel(odd, true).emptySelectionNote, "Empty selection shows 1, 3.");
}

TEST(VisibleChannelPage, TapsWriteThroughTheBindingTwice) {
    StoreBinding rig(V::matrix);
    // 1–8 chosen: the other eight are disabled at 0.42; removing one enables them again.
    auto page = rig.page();
    // Buttons are indexed from 0 and channels from 1: buttons[0] is channel 1 and buttons[8] is
    // channel 9.
    EXPECT_TRUE(page.buttons[0].selected);
    EXPECT_FALSE(page.buttons[8].enabled);
    EXPECT_DOUBLE_EQ(page.buttons[8].opacity, 0.42);
    vc::toggleChannel(rig.binding(), 3);
    // One tap passes through the setter twice, hence 2 for a single removed channel.
    EXPECT_EQ(rig.writes, 2);
    EXPECT_EQ(rig.store.monitorSettings().visibleChannels, (ChannelList{1, 2, 4, 5, 6, 7, 8}));
    page = rig.page();
    // Seven chosen channels are one short of the limit of eight, so channel 9 can be added again.
    EXPECT_TRUE(page.buttons[8].enabled);
    EXPECT_DOUBLE_EQ(page.buttons[8].opacity, 1.0);

    // Only 5, then a tap on 2: 2, 5 with badges 1 and 2.
    rig.setVisible({5});
    vc::toggleChannel(rig.binding(), 2);
    // The matrix build stores channels in numerical order, so 2 goes ahead of 5 although it was
    // tapped later.
    EXPECT_EQ(rig.store.monitorSettings().visibleChannels, (ChannelList{2, 5}));
    page = rig.page();
    // The badge is the one-based place in the stored list {2, 5}, not the channel number.
    EXPECT_EQ(page.buttons[1].position, 1);
    EXPECT_EQ(page.buttons[4].position, 2);
    EXPECT_EQ(page.buttons[4].accessibilityLabel, "Remove channel 5, selected position 2");
    EXPECT_EQ(page.buttons[8].accessibilityLabel, "Add channel 9");

    // Removing the last channel stores the defaults.
    rig.setVisible({5});
    vc::toggleChannel(rig.binding(), 5);
    // An empty selection is not stored: taking 5 out of {5} would leave nothing, so the build's
    // defaults 1–8 go in instead.
    EXPECT_EQ(rig.store.monitorSettings().visibleChannels, (ChannelList{1, 2, 3, 4, 5, 6, 7, 8}));

    // A quick set.
    vc::applyQuickSet(rig.binding(), rig.page().quickSets[2].channels);
    // The third quick set of this build is 9–16. It replaces the whole selection, so none of 1–8
    // stays.
    EXPECT_EQ(rig.store.monitorSettings().visibleChannels, (ChannelList{9, 10, 11, 12, 13, 14, 15, 16}));

    // The sixteen-channel build: removing the last channel brings back all sixteen.
    StoreBinding sixteen(V::matrix16);
    sixteen.setVisible({4});
    vc::toggleChannel(sixteen.binding(), 4);
    EXPECT_EQ(sixteen.store.monitorSettings().visibleChannels, AUv3MonitorSettings::allChannels());
}

// The same two steps as in the matrix test, {5} and then a tap on 2, give {5, 2} here: the new
// channel goes to the end, and the badges follow that order.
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
    // Built from the default settings and used until it is rebuilt further down. The calls in
    // between return changed copies, so settings itself keeps its defaults for those checks.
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
        // Comparing the encoded forms key by key finds a change in a field without naming it here.
        // Each differing value adds 1, so a toggle that did nothing would give 0 and one that
        // touched two fields would give 2.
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
    // While advanced scaling is off, choosing a meter range returns the settings unchanged. The
    // same call further down, with scaling on, does store the range.
    EXPECT_EQ(sheet::withRange(settings, sheet::RangeField::meter, PitchBendDisplayRange::semitones24), settings);
    EXPECT_FALSE(page.sourceRange.subtitle.has_value());
    // The chips are picked by index: 2 is +/-24 here, and 1 turns out to be +/-12 in the meter
    // block below.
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
    // 36 is a value the setting can hold but no chip offers, and the model does not fall back to
    // the nearest one.
    for (const auto& chip : sheet::pageModel(settings).sourceRange.chips) EXPECT_FALSE(chip.selected);

    // This page was built before any channel got a name, so it still counts 0.
    EXPECT_EQ(page.channelNamesCountText, "0 Custom");
    settings = sheet::withChannelLabel(settings, "Bass", 2);
    settings = sheet::withChannelLabel(settings, "Keys", 3);
    settings = sheet::withChannelLabel(settings, "Pad", 9);
    EXPECT_EQ(sheet::pageModel(settings).channelNamesCountText, "3 Custom");
    // An empty name takes the custom label away, so the count drops from 3 to 2.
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
    // Blanks at both ends are cut, and at most 24 characters stay: the 26 letters and 4 digits
    // make 30, and the result ends at x, the 24th. A draft of blanks alone becomes empty, the
    // value that removes a label.
    const Case cases[] = {
        {"  Bass  ", "Bass"},
        {"abcdefghijklmnopqrstuvwxyz1234", "abcdefghijklmnopqrstuvwx"},
        {"   ", ""},
        {"\xF0\x9F\x8E\xB9 Keys", "\xF0\x9F\x8E\xB9 Keys"},
    };
    for (const auto& c : cases) EXPECT_EQ(sheet::committedChannelName(c.draft), c.committed) << c.draft;
    // 25 family emoji, each one grapheme of several code points: 24 are kept whole.
    std::string family;
    // Each family is 18 bytes: three code points of 4 bytes and two joiners of 3. The 25 make 450
    // bytes and the cut leaves 432. A limit on code points, five to a family, would have stopped
    // inside the fifth one.
    for (int i = 0; i < 25; ++i) family += "\xF0\x9F\x91\xA8\xE2\x80\x8D\xF0\x9F\x91\xA9\xE2\x80\x8D\xF0\x9F\x91\xA7";
    const auto cut = sheet::committedChannelName(family);
    EXPECT_EQ(cut.size(), family.size() / 25 * 24);
}

} // namespace
} // namespace torvane

namespace torvane {
namespace {

namespace wc = watched_controllers;

// The editor's actions on a real store's settings, as the settings sheet binds them.
struct WatchedRig {
    WatchedRig() : store(AUv3ProductVariant::matrix, scheduler, clock) {}
    // The entries are matched by position, so their order has to follow the fields of
    // wc::Bindings.
    wc::Bindings bindings() {
        // Reads the settings afresh, lets change edit the copy and stores it, so fields outside
        // the edit keep their current values. The lambdas below capture write by value because it
        // is a local that ends with this function; through it they still depend on the rig.
        const auto write = [this](auto change) {
            auto settings = store.monitorSettings();
            change(settings);
            store.updateMonitorSettings(settings);
        };
        return {[this] { return store.monitorSettings().watchedCCNumbers; },
                [this] { return store.monitorSettings().watchedCCLabelStyle; },
                [write](MonitorWatchedCCLabelStyle style) { write([style](auto& s) { s.watchedCCLabelStyle = style; }); },
                [write](std::int64_t controller, std::int64_t slot) {
                    // The current list goes in and a whole new list comes out, so an assignment
                    // can alter two slots in one write, as a swap does.
                    write([=](auto& s) { s.watchedCCNumbers = assignWatchedController(controller, slot, s.watchedCCNumbers); });
                },
                [write] { write([](auto& s) { s.watchedCCNumbers = addWatchedControllerSlot(s.watchedCCNumbers); }); },
                [write] { write([](auto& s) { s.watchedCCNumbers = removeLastWatchedControllerSlot(s.watchedCCNumbers); }); },
                [this] { store.updateMonitorSettings(settings_sheet::withWatchedControllerDefaults(store.monitorSettings())); }};
    }
    ManualScheduler scheduler;
    ManualWallClock clock;
    AUv3MonitorStore store;
};

TEST(WatchedControllerEditor, StateChangesAsItsTableSays) {
    WatchedRig rig;
    const auto b = rig.bindings();
    const wc::EditorState none;
    // Tapping a closed slot opens it with an empty search; tapping it again keeps the text.
    auto state = wc::typedSearch(wc::tappedSlot(none, 2), "vol");
    EXPECT_EQ(state, (wc::EditorState{2, "vol"}));
    // Closing only clears the slot and leaves the text; it is opening a slot that empties the
    // search. These functions return new states, so state is still {2, "vol"} for the next line.
    EXPECT_EQ(wc::tappedSlot(state, 2), (wc::EditorState{std::nullopt, "vol"}));
    EXPECT_EQ(wc::tappedSlot(state, 4), (wc::EditorState{4, ""}));

    // From the defaults: remove is off, add gives 0 (its picker open), then 3, then add is off.
    EXPECT_FALSE(wc::canRemove(rig.store.monitorSettings().watchedCCNumbers.size()));
    state = wc::added(b, wc::EditorState{1, "x"});
    // The eight defaults occupy indexes 0 to 7, so the added entry is slot 8. It replaces the slot
    // that was open before, and the search text goes too.
    EXPECT_EQ(state, (wc::EditorState{8, ""}));
    EXPECT_EQ(rig.store.monitorSettings().watchedCCNumbers.back(), 0);
    state = wc::added(b, state);
    EXPECT_EQ(rig.store.monitorSettings().watchedCCNumbers.back(), 3);
    EXPECT_EQ(state.editingSlot, 9);
    EXPECT_FALSE(wc::canAdd(10));
    // At ten entries the call leaves the list alone and hands back the state it was given, open
    // slot and search text included.
    EXPECT_EQ(wc::added(b, wc::EditorState{2, "q"}), (wc::EditorState{2, "q"}));  // nothing added
    // Removing the open last slot closes it; another open slot stays.
    EXPECT_EQ(wc::removed(b, wc::EditorState{9, "q"}), wc::EditorState{});
    // Both calls shorten the stored list, so their order matters: the first takes index 9 and
    // closes its picker, the second takes index 8 while slot 2 stays open. Ten less two gives the
    // 8 checked next.
    EXPECT_EQ(wc::removed(b, wc::EditorState{2, "q"}), (wc::EditorState{2, "q"}));
    EXPECT_EQ(rig.store.monitorSettings().watchedCCNumbers.size(), 8u);

    // The first slot's picker: 1 is current, 7 will swap; choosing 7 swaps and closes.
    const wc::EditorState first{0, ""};
    const auto rows = wc::pickerRows(rig.store.monitorSettings().watchedCCNumbers, first);
    // With an empty search there is one row for each number from 0 to 127, so a row's index is its
    // controller number. The assertion stops the test before rows is indexed if that does not
    // hold.
    ASSERT_EQ(rows.size(), 128u);
    EXPECT_TRUE(rows[1].current);
    EXPECT_EQ(rows[1].note, "Current slot");
    // The note counts slots from 1: controller 7 sits at index 2, which is slot 3.
    EXPECT_EQ(rows[7].note, "Assigned to slot 3 \u2014 will swap");
    EXPECT_FALSE(rows[5].note.has_value());
    EXPECT_EQ(wc::pickedController(b, first, 7), wc::EditorState{});
    // Slot 0 held 1 and index 2 held 7. They trade places, so neither controller is lost or listed
    // twice.
    EXPECT_EQ(rig.store.monitorSettings().watchedCCNumbers[0], 7);
    EXPECT_EQ(rig.store.monitorSettings().watchedCCNumbers[2], 1);

    // Reset: the list and the style in one write, the picker closed.
    b.setLabelStyle(MonitorWatchedCCLabelStyle::ccNumber);
    // Read after the style change, so that write is not counted. At this point both the list, with
    // 1 and 7 swapped, and the style differ from the defaults, and restoring them one at a time
    // would take two writes.
    const auto changes = rig.store.changeCount();
    EXPECT_EQ(wc::reset(b, wc::EditorState{3, "a"}), wc::EditorState{});
    EXPECT_EQ(rig.store.changeCount(), changes + 1);
    EXPECT_EQ(rig.store.monitorSettings().watchedCCNumbers, defaultWatchedCCNumbers());
    EXPECT_EQ(rig.store.monitorSettings().watchedCCLabelStyle, MonitorWatchedCCLabelStyle::nameAndCCNumber);
}

TEST(WatchedControllerEditor, SearchAndSlotTexts) {
    const auto numbers = [](std::string_view query) {
        std::vector<std::int64_t> result;
        for (const auto& c : wc::filteredControllers(query)) result.push_back(c.number);
        return result;
    };
    // A query of blanks counts as no query and lists all 128 controllers.
    EXPECT_EQ(numbers("   ").size(), 128u);
    EXPECT_EQ(numbers("cc07"), (std::vector<std::int64_t>{7}));
    std::vector<std::int64_t> cc1;
    for (std::int64_t n = 10; n <= 19; ++n) cc1.push_back(n);
    for (std::int64_t n = 100; n <= 127; ++n) cc1.push_back(n);
    // 10 to 19 and 100 to 127 make 38 numbers. Controller 1 is not among them; as "cc07" shows,
    // one-digit numbers are matched with a leading zero.
    EXPECT_EQ(numbers("CC1"), cc1);
    for (const auto n : numbers("7")) {
        const auto name = std::string(MIDIControllerDefinition::name(n));
        // A plain digit may match the number or the name, so either is accepted for each result.
        EXPECT_TRUE(std::to_string(n).find('7') != std::string::npos || name.find('7') != std::string::npos) << n;
    }
    EXPECT_EQ(numbers("7").front(), 7);
    EXPECT_TRUE(numbers("zzzz").empty());
    EXPECT_EQ(numbers("VOLUME").front(), 7);

    const std::vector<std::int64_t> list = {74, 200};
    const auto shown = wc::slots(list, MonitorWatchedCCLabelStyle::name, {});
    EXPECT_EQ(shown[0].label, "Bright");
    EXPECT_EQ(wc::slots(list, MonitorWatchedCCLabelStyle::ccNumber, {})[0].label, "CC74");
    EXPECT_EQ(wc::slots(list, MonitorWatchedCCLabelStyle::nameAndCCNumber, {})[0].label, "Bright CC74");
    // The definition shown for 200 is that of 127, the highest controller number; the list passed
    // in stays as it is.
    EXPECT_EQ(shown[1].definition.number, 127);  // clamped
    EXPECT_EQ(shown[0].accessibilityLabel, "Watched CC slot 1, CC 74, " + shown[0].definition.displayName);
    // A list of two has slots 0 and 1, so an open slot of 5 gives no rows instead of reading past
    // the end.
    EXPECT_TRUE(wc::pickerRows(list, {5, ""}).empty());  // not a slot: no picker
}

} // namespace
} // namespace torvane
