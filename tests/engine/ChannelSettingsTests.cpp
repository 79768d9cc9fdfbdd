/*
 * Checks how channel labels, visibility, watched controllers and display settings are cleaned up
 * on entry, published by the engine and written to the defaults. Tests change a setting through
 * the engine, then compare the published value with what is read back from the same defaults, so a
 * missing write shows up. A restart separates two kinds: settings with a key of their own come
 * back as last stored, while labels, visibility, layout and filters come from the saved startup
 * state.
 */
#include "EngineFixture.h"

#include "app/persistence/SettingsStore.h"

namespace torvane::testing {
namespace {

class ChannelSettingsTest : public EngineFixture {
protected:
    // Reads the list straight from the defaults, which proves the write and not just the engine's
    // memory. The key must have been stored before the call, because the lookup is dereferenced
    // directly.
    std::vector<std::int64_t> storedWatched() const {
        std::vector<std::int64_t> numbers;
        for (const auto& value : *defaults.find("Torvane.watchedCCNumbers")->array()) numbers.push_back(*value.integer());
        return numbers;
    }
    // The visibility as stored and as published, channel by channel.
    static std::map<std::int64_t, bool> visibilityOf(const std::map<std::int64_t, ChannelFilter>& filters) {
        // Reduces filters to their visible flag, so that the comparison ignores allowedTypes.
        std::map<std::int64_t, bool> result;
        for (const auto& [channel, filter] : filters) result[channel] = filter.isVisible;
        return result;
    }
    void expectStoredVisibilityMatches() {
        EXPECT_EQ(visibilityOf(SettingsStore(defaults).loadChannelVisibility()), visibilityOf(engine->channelFilters.get()));
    }
    // A channel without an entry counts as visible, so an empty filter map gives all sixteen.
    std::set<std::int64_t> visible() const {
        std::set<std::int64_t> channels;
        for (std::int64_t c = 1; c <= 16; ++c) {
            auto found = engine->channelFilters->find(c);
            if (found == engine->channelFilters->end() || found->second.isVisible) channels.insert(c);
        }
        return channels;
    }
};

TEST_F(ChannelSettingsTest, LabelsAreTrimmedCutAndRemoved) {
    start();
    // The limit is 24: the 30 letters end at x, the 24th. In the last row 12 accented letters and
    // 13 emoji make 25 characters, so the closing U+1F3B9, which differs from the emoji before it,
    // is the one cut.
    const std::vector<std::pair<std::string, std::optional<std::string>>> table = {
        {"  Bass  ", "Bass"},
        {"abcdefghijklmnopqrstuvwxyzABCD", "abcdefghijklmnopqrstuvwx"},
        {"\u00a0\t\n", std::nullopt},
        // 24 characters as the user sees them: combining marks and emoji count once.
        {"e\u0301e\u0301e\u0301e\u0301e\u0301e\u0301e\u0301e\u0301e\u0301e\u0301e\u0301e\u0301"
         "\U0001F3B8\U0001F3B8\U0001F3B8\U0001F3B8\U0001F3B8\U0001F3B8\U0001F3B8\U0001F3B8\U0001F3B8\U0001F3B8"
         "\U0001F3B8\U0001F3B8\U0001F3B9",
         "e\u0301e\u0301e\u0301e\u0301e\u0301e\u0301e\u0301e\u0301e\u0301e\u0301e\u0301e\u0301"
         "\U0001F3B8\U0001F3B8\U0001F3B8\U0001F3B8\U0001F3B8\U0001F3B8\U0001F3B8\U0001F3B8\U0001F3B8\U0001F3B8"
         "\U0001F3B8\U0001F3B8"},
    };
    for (const auto& [typed, shown] : table) {
        // Putting a known label in place first makes each row independent of the one before and
        // shows that the blank third row removes a label.
        engine->setChannelLabel("Old", 2);
        engine->setChannelLabel(typed, 2);
        EXPECT_EQ(engine->channelLabel(2), shown) << typed;
        EXPECT_EQ(SettingsStore(defaults).loadChannelLabels(), engine->channelLabels.get()) << typed;
    }
    // A cut that ends on a blank keeps it in memory; the stored form is trimmed again.
    engine->setChannelLabel("abcdefghijklmnopqrstuvw xyz", 3);
    // The w is the 23rd character and the blank the 24th. Trimming runs before the cut, so it does
    // not catch this blank.
    EXPECT_EQ(engine->channelLabels->at(3), "abcdefghijklmnopqrstuvw ");
    EXPECT_EQ(SettingsStore(defaults).loadChannelLabels().at(3), "abcdefghijklmnopqrstuvw");
}

TEST_F(ChannelSettingsTest, GuitarStringNamesWinOverUserNames) {
    start();
    engine->setChannelLabel("Lead", 5);
    GuitarModeSettings guitar;
    guitar.isEnabled = true;
    guitar.highestStringChannel = 1;
    // The user's label is kept underneath the string name: switching the mode off below brings
    // Lead back without another call to setChannelLabel.
    engine->guitarMode = guitar;
    EXPECT_EQ(engine->channelLabel(5), guitar.stringLabel(5));
    EXPECT_NE(engine->channelLabel(5), "Lead");
    guitar.isEnabled = false;
    engine->guitarMode = guitar;
    EXPECT_EQ(engine->channelLabel(5), "Lead");
    EXPECT_EQ(engine->channelLabel(6), std::nullopt);
}

TEST_F(ChannelSettingsTest, VisibilityTogglesKeepAllowedTypesAndStoreEveryChange) {
    start();
    engine->toggleChannelVisibility(4);
    EXPECT_FALSE(visible().contains(4));
    engine->toggleChannelVisibility(4);
    EXPECT_TRUE(visible().contains(4));
    expectStoredVisibilityMatches();

    // Limiting channel 7 to note-ons gives the visibility calls something to lose: toggling the
    // channel and replacing the whole visible set must both keep its allowed types.
    auto filters = engine->channelFilters.get();
    filters[7].allowedTypes = MIDIEventTypeSet{MIDIEventType::noteOn};
    engine->channelFilters = filters;
    engine->toggleChannelVisibility(7);
    EXPECT_FALSE(engine->channelFilters->at(7).isVisible);
    EXPECT_EQ(engine->channelFilters->at(7).allowedTypes, MIDIEventTypeSet{MIDIEventType::noteOn});

    const auto changes = engine->channelFilters.changeCount();
    // Channels 0 and 17 lie just outside the range and are ignored without publishing.
    engine->setChannelVisible(0, false);
    engine->setChannelVisible(17, false);
    EXPECT_EQ(engine->channelFilters.changeCount(), changes);

    // Channel 40 is dropped, and the channels not named are hidden. The empty set further down
    // therefore hides all sixteen; it is not read as "no restriction".
    engine->setVisibleChannels({2, 3, 40});
    EXPECT_EQ(visible(), (std::set<std::int64_t>{2, 3}));
    EXPECT_EQ(engine->channelFilters->at(7).allowedTypes, MIDIEventTypeSet{MIDIEventType::noteOn});
    engine->setVisibleChannels({});
    EXPECT_TRUE(visible().empty());
    EXPECT_EQ(engine->visibleChannelCount(), 0);
    expectStoredVisibilityMatches();
}

TEST_F(ChannelSettingsTest, WatchedControllersAreNormalisedLimitedAndStored) {
    start();
    const std::vector<std::int64_t> defaultList{1, 2, 7, 11, 16, 17, 64, 74};
    EXPECT_EQ(engine->watchedCCNumbers.get(), defaultList);

    // Several rules at once: 200 is clamped to 127 and -5 to 0, the double 7 is merged and the
    // result is sorted.
    engine->setWatchedCCNumbers(std::vector<std::int64_t>{74, 7, 7, 200, -5});
    EXPECT_EQ(engine->watchedCCNumbers.get(), (std::vector<std::int64_t>{0, 7, 74, 127}));
    EXPECT_EQ(storedWatched(), engine->watchedCCNumbers.get());

    // Twelve numbers in falling order show that sorting comes before the limit of ten: 11 and 12
    // go. Cutting first would have kept 12 down to 3.
    engine->setWatchedCCNumbers(std::vector<std::int64_t>{12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1});
    EXPECT_EQ(engine->watchedCCNumbers.get(), (std::vector<std::int64_t>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
    engine->toggleWatchedCC(20);  // the eleventh is refused
    EXPECT_EQ(engine->watchedCCNumbers->size(), 10u);
    engine->toggleWatchedCC(5);  // a watched one is still removed
    EXPECT_FALSE(engine->isWatchedCC(5));
    EXPECT_EQ(storedWatched(), engine->watchedCCNumbers.get());

    // An empty list brings back the default list instead of watching nothing.
    engine->setWatchedCCNumbers(std::vector<std::int64_t>{});
    EXPECT_EQ(engine->watchedCCNumbers.get(), defaultList);
    // The default list has eight entries, so there is room for a ninth; 20 is placed in order
    // between 17 and 64.
    engine->toggleWatchedCC(20);
    EXPECT_EQ(engine->watchedCCNumbers.get(), (std::vector<std::int64_t>{1, 2, 7, 11, 16, 17, 20, 64, 74}));

    engine->setWatchedCCNumbers(std::vector<std::int64_t>{9});
    engine->toggleWatchedCC(9);  // removing the last brings back the default list
    EXPECT_EQ(engine->watchedCCNumbers.get(), defaultList);
    EXPECT_EQ(storedWatched(), defaultList);

    // Toggling clamps as setting does, so 300 adds 127. The query does not clamp: 300 itself is
    // not watched.
    engine->toggleWatchedCC(300);
    EXPECT_TRUE(engine->isWatchedCC(127));
    EXPECT_FALSE(engine->isWatchedCC(300));
}

TEST_F(ChannelSettingsTest, RestartKeepsWhatHasItsOwnKeyAndTakesTheRestFromTheStartupState) {
    plugDestination("Synth", 21);
    // The startup state that the restart goes back to: a label for channel 1, and channel 2
    // hidden. Its keys are channel numbers as text, while the engine uses integers.
    AppSettings saved;
    saved.channelLabels = {{"1", "Kick"}};
    saved.channelVisibility["2"] = false;
    saveStartupState(saved);
    start();
    EXPECT_EQ(engine->channelLabel(1), "Kick");

    // Settings with their own keys survive as they are.
    engine->sourcePitchBendRange = PitchBendDisplayRange::noBends;
    engine->pitchBendMeterDisplayRange = PitchBendDisplayRange::noBends;  // stored as semitones2
    engine->setAdvancedPitchBendMeterScalingEnabled(true);
    engine->setWatchedCCNumbers(std::vector<std::int64_t>{3, 4});
    engine->watchedCCLabelStyle = WatchedCCLabelStyle::ccNumbersOnly;
    // Assigning the style changes memory alone; this call stores it. The last restart of the test
    // relies on the difference.
    engine->persistWatchedCCLabelStyle();
    engine->selectedPanicDestinationID = 21;
    // Names and visibility are stored, but the startup state replaces them at launch.
    engine->setChannelLabel("Snare", 2);
    engine->setChannelVisible(5, false);
    // Startup-state settings change only in memory.
    engine->layoutMode = ChannelGridLayout::channelStack;
    engine->displayMode = MIDIDisplayMode::hybrid;
    GlobalFilters filters;
    filters.sysex = false;
    engine->globalFilters = filters;

    restart();
    EXPECT_EQ(engine->sourcePitchBendRange.get(), PitchBendDisplayRange::noBends);
    EXPECT_EQ(engine->pitchBendMeterDisplayRange.get(), PitchBendDisplayRange::semitones2);
    EXPECT_TRUE(engine->advancedPitchBendMeterScalingEnabled.get());
    EXPECT_EQ(engine->watchedCCNumbers.get(), (std::vector<std::int64_t>{3, 4}));
    EXPECT_EQ(engine->watchedCCLabelStyle.get(), WatchedCCLabelStyle::ccNumbersOnly);
    EXPECT_EQ(engine->selectedPanicDestinationID.get(), 21);

    // The saved startup state wins over the later edits: Snare is gone, channel 5 is visible again
    // and channel 2 is hidden.
    EXPECT_EQ(engine->channelLabels.get(), (std::map<std::int64_t, std::string>{{1, "Kick"}}));
    EXPECT_EQ(visible(), (std::set<std::int64_t>{1, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16}));
    // Store and engine agree again, so the stored edits were replaced as well and not just passed
    // over in memory.
    EXPECT_EQ(SettingsStore(defaults).loadChannelLabels(), engine->channelLabels.get());
    expectStoredVisibilityMatches();
    EXPECT_EQ(engine->layoutMode.get(), ChannelGridLayout::twoByEight);
    EXPECT_EQ(engine->displayMode.get(), MIDIDisplayMode::humanReadable);
    EXPECT_EQ(engine->globalFilters.get(), GlobalFilters{});

    // A label style changed without being persisted is not kept.
    engine->watchedCCLabelStyle = WatchedCCLabelStyle::namesAndCCNumbers;
    restart();
    EXPECT_EQ(engine->watchedCCLabelStyle.get(), WatchedCCLabelStyle::ccNumbersOnly);
}

TEST_F(ChannelSettingsTest, ApplyingTheFactoryStateResetsTheStartupSettingsOnly) {
    plugSource({.displayName = "Keys", .uniqueID = 11});
    start();
    engine->setWatchedCCNumbers(std::vector<std::int64_t>{3});
    engine->sourcePitchBendRange = PitchBendDisplayRange::semitones12;
    engine->selectedPanicDestinationID = std::nullopt;
    engine->setChannelLabel("Bass", 4);
    engine->setChannelVisible(9, false);
    engine->layoutMode = ChannelGridLayout::channelStack;
    engine->channelOrder = ChannelOrder::descending;
    engine->showChannelEventLists = false;
    // Makes a real connection, so that the check of connectedNames below has something to find
    // after the selection has been reset.
    engine->setInputSelection(11);
    engine->applyInputSelection();
    engine->selectClockSource(engine->inputSources->front());

    engine->applySettings(AppSettings::factoryDefault());
    EXPECT_TRUE(engine->inputSelection->isNone());
    EXPECT_EQ(engine->selectedInputNameFallback(), std::nullopt);
    EXPECT_EQ(engine->layoutMode.get(), ChannelGridLayout::twoByEight);
    EXPECT_EQ(engine->channelOrder.get(), ChannelOrder::ascending);
    EXPECT_TRUE(engine->showChannelEventLists.get());
    EXPECT_EQ(engine->visibleChannelCount(), 16);
    EXPECT_TRUE(engine->channelLabels->empty());
    EXPECT_TRUE(engine->selectedClockSourcePreference->isEmpty());
    EXPECT_TRUE(engine->autoStartMonitoring.get());
    // Resetting the labels leaves an empty dictionary under the key, whereas visibility is stored
    // with an entry for each of the 16 channels.
    EXPECT_TRUE(defaults.find("Torvane.channelLabels")->dictionary()->empty());
    EXPECT_EQ(defaults.find("Torvane.channelVisibility")->dictionary()->size(), 16u);
    // Not part of the startup state.
    EXPECT_EQ(engine->watchedCCNumbers.get(), std::vector<std::int64_t>{3});
    EXPECT_EQ(engine->sourcePitchBendRange.get(), PitchBendDisplayRange::semitones12);
    EXPECT_EQ(engine->selectedPanicDestinationID.get(), std::nullopt);
    // Connections of monitored sources stay: applying only sets state.
    EXPECT_EQ(connectedNames(), std::vector<std::string>{"Keys"});

    AppSettings odd;
    // The id -2 selects all sources, and the name given with it is not kept as a fallback. The two
    // raw values match no known case, "Descending" because of its capital letter, and end as
    // ascending and humanReadable.
    odd.selectedInputID = -2;
    odd.selectedInputName = "Keys";
    odd.channelOrderRawValue = "Descending";
    odd.displayModeRawValue = "hex";
    engine->applySettings(odd);
    EXPECT_TRUE(engine->inputSelection->isAll());
    EXPECT_EQ(engine->selectedInputNameFallback(), std::nullopt);
    EXPECT_EQ(engine->channelOrder.get(), ChannelOrder::ascending);
    EXPECT_EQ(engine->displayMode.get(), MIDIDisplayMode::humanReadable);
}

TEST_F(ChannelSettingsTest, InputSourceUnavailability) {
    plugSource({.displayName = "Keys", .uniqueID = 11});
    start();
    // No id, zero and the negative ids are not reported as missing, and 11 is plugged. The 12
    // below is a positive id without a source, so it is unavailable.
    for (const std::optional<std::int32_t> id : {std::optional<std::int32_t>{}, std::optional<std::int32_t>{-3},
                                                 std::optional<std::int32_t>{-2}, std::optional<std::int32_t>{-1},
                                                 std::optional<std::int32_t>{0}, std::optional<std::int32_t>{11}}) {
        EXPECT_FALSE(engine->isInputSourceUnavailable(id));
    }
    EXPECT_TRUE(engine->isInputSourceUnavailable(12));
}

} // namespace
} // namespace torvane::testing
