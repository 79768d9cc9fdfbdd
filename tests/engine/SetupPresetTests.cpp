/*
 * Covers user setup presets from saving to reloading: how names are cleaned, cut and checked for
 * clashes, what a capture records, what applying a preset changes, and what survives in the stored
 * defaults. The engine keeps a published list of presets and writes it to storage, and the tests
 * compare the two or restart the engine to read it back. A marker for the active preset runs
 * alongside: saving sets it, deleting that preset clears it, and a restart forgets it.
 */
#include "EngineFixture.h"

#include "app/persistence/SetupStore.h"

namespace torvane::testing {
namespace {

class SetupPresetTest : public EngineFixture {
protected:
    // Keeps the order of the published list, so tests can check the sorting as well as the
    // content.
    std::vector<std::string> names() const {
        std::vector<std::string> result;
        for (const auto& setup : engine->userMonitorSetups.get()) result.push_back(setup.name);
        return result;
    }
    // After every change the stored list reads back as the published one.
    void expectStored() { EXPECT_EQ(SetupStore(defaults).loadUserSetups(), engine->userMonitorSetups.get()); }
};

TEST_F(SetupPresetTest, SaveRenameAndDeleteWithClashingNames) {
    start();
    EXPECT_EQ(engine->saveActiveUserSetupPreset(), std::nullopt);  // nothing active after launch
    // Nothing is left of this name once the blanks at its ends are removed, so the save is
    // refused.
    EXPECT_EQ(engine->saveUserSetupPresetAs(" \t "), std::nullopt);

    const auto live = engine->saveUserSetupPresetAs("  Live  ");
    ASSERT_TRUE(live);
    EXPECT_EQ(live->name, "Live");
    EXPECT_EQ(live->createdAt, clock.now());
    EXPECT_TRUE(engine->isActiveUserSetupPreset(live->id));
    expectStored();

    // Lets a minute pass, so that a replaced preset with a new creation time would differ from the
    // one saved first.
    clock.advance(60);
    const auto studio = engine->saveUserSetupPresetAs("studio");
    ASSERT_TRUE(studio);
    EXPECT_EQ(names(), (std::vector<std::string>{"Live", "studio"}));

    // Same name apart from case and blanks: refused unless replacing is asked for.
    EXPECT_EQ(engine->saveUserSetupPresetAs(" LIVE "), std::nullopt);
    EXPECT_EQ(names(), (std::vector<std::string>{"Live", "studio"}));
    // Gives the replacement something new to record. A save that changed the name alone would
    // still have the old layout below.
    engine->layoutMode = ChannelGridLayout::channelStack;
    // Passing the identifier of the preset with that name is what allows the replacement. The
    // preset keeps its identity and creation time and takes the name as newly typed, without the
    // blanks.
    const auto replaced = engine->saveUserSetupPresetAs(" LIVE ", live->id);
    ASSERT_TRUE(replaced);
    EXPECT_EQ(replaced->id, live->id);
    EXPECT_EQ(replaced->createdAt, live->createdAt);
    EXPECT_EQ(replaced->name, "LIVE");
    EXPECT_EQ(replaced->channelSettings.layoutModeRawValue, "Channel Stack");
    EXPECT_EQ(engine->userMonitorSetups->size(), 2u);

    // The id of one preset with the name of another: the first takes the name, the second goes.
    const auto merged = engine->saveUserSetupPresetAs("Studio", live->id);
    ASSERT_TRUE(merged);
    EXPECT_EQ(merged->id, live->id);
    // Two presets became one, because names must stay distinct even when the user replaces a
    // preset.
    EXPECT_EQ(names(), std::vector<std::string>{"Studio"});
    expectStored();

    // Rename: a case-only change of its own name works; another preset's name does not.
    const auto other = engine->saveUserSetupPresetAs("Other");
    ASSERT_TRUE(other);
    EXPECT_TRUE(engine->renameUserSetupPreset(live->id, "STUDIO"));
    // Clashes with Other once case and blanks are ignored.
    EXPECT_EQ(engine->renameUserSetupPreset(live->id, " other "), std::nullopt);
    // An identifier that no preset has gives nothing back and creates no preset.
    EXPECT_EQ(engine->renameUserSetupPreset(Uuid::random(), "X"), std::nullopt);
    // Other was saved last and so is the active one, although it was not the one renamed.
    EXPECT_TRUE(engine->isActiveUserSetupPreset(other->id));  // renaming leaves the marker
    // Read again from the engine, because live and merged are copies from before the renaming.
    const auto renamed = engine->userSetupPreset(live->id);
    ASSERT_TRUE(renamed);
    EXPECT_EQ(renamed->channelSettings, merged->channelSettings);
    EXPECT_EQ(renamed->createdAt, merged->createdAt);
    expectStored();

    // Deleting another preset keeps the marker; deleting the active one clears it.
    engine->deleteUserSetupPreset(live->id);
    EXPECT_TRUE(engine->hasActiveUserSetupPreset());
    // Other is the active preset, so the marker has to go with it and must not point to a preset
    // that is no longer there.
    engine->deleteUserSetupPreset(other->id);
    EXPECT_FALSE(engine->hasActiveUserSetupPreset());
    EXPECT_EQ(engine->activeMonitorSetupID.get(), std::nullopt);
    EXPECT_TRUE(engine->userMonitorSetups->empty());
    expectStored();
}

TEST_F(SetupPresetTest, NamesAreCutToFortyEightCharactersAsTheUserSeesThem) {
    start();
    std::string typed;
    // A letter followed by a combining accent: two code points, three bytes in UTF-8, one visible
    // character.
    for (int i = 0; i < 20; ++i) typed += "e\u0301";                // 20 characters
    // Three emoji held together by two joiners: five code points and 18 bytes for one visible
    // character. Counting bytes or code points would cut far too early, and possibly inside such a
    // group.
    for (int i = 0; i < 20; ++i) typed += "\U0001F468\u200D\U0001F469\u200D\U0001F467";  // 20 family emoji
    typed += "abcdefghij";                                          // 50 in all
    const auto saved = engine->saveUserSetupPresetAs(typed);
    ASSERT_TRUE(saved);
    std::string expected;
    for (int i = 0; i < 20; ++i) expected += "e\u0301";
    for (int i = 0; i < 20; ++i) expected += "\U0001F468\u200D\U0001F469\u200D\U0001F467";
    // 20 + 20 + 8 = 48, so the last two letters are gone.
    expected += "abcdefgh";
    EXPECT_EQ(saved->name, expected);
    // The clash test compares the whole typed name with the stored 48 characters: no clash.
    const auto second = engine->saveUserSetupPresetAs(typed);
    ASSERT_TRUE(second);
    EXPECT_NE(second->id, saved->id);
    EXPECT_EQ(second->name, expected);
    // Both presets now have the same 48 characters as their name and differ only in their
    // identifier.
    EXPECT_EQ(engine->userMonitorSetups->size(), 2u);
}

TEST_F(SetupPresetTest, CaptureRecordsInputClockAndPanicChoices) {
    plugSource({.displayName = "Keys", .uniqueID = 11});
    plugDestination("Synth", 21);
    start();
    engine->setInputSelection(11);
    engine->applyInputSelection();
    engine->selectClockSource(engine->inputSources->front());
    engine->selectedPanicDestinationID = 21;
    TorvaneSetup one = engine->captureSetup(Uuid::random(), "One", clock.now());
    // The three parts are optional, and the lines below dereference them.
    ASSERT_TRUE(one.midiInput && one.clockSource && one.panicDestination);
    EXPECT_EQ(one.midiInput->uniqueID, 11);
    EXPECT_EQ(one.midiInput->displayName, "Keys");
    EXPECT_EQ(one.midiInput->identity->displayName, "Keys");
    EXPECT_EQ(one.clockSource->uniqueID, 11);
    EXPECT_EQ(one.clockSource->displayName, "Keys");
    EXPECT_EQ(one.panicDestination->uniqueID, 21);
    EXPECT_EQ(one.panicDestination->displayName, "Synth");

    engine->setInputSelection(InputSelection::allID);
    engine->applyInputSelection();
    engine->selectAnyClockSource();
    // No value stands for all destinations, while -1, set further down, stands for none. The two
    // must not be mixed up, as they mean opposite things.
    engine->selectedPanicDestinationID = std::nullopt;
    TorvaneSetup all = engine->captureSetup(Uuid::random(), "All", clock.now());
    // The identifier for all inputs. It belongs to no single device, so no display name is
    // recorded with it.
    EXPECT_EQ(all.midiInput->uniqueID, -2);
    EXPECT_EQ(all.midiInput->displayName, std::nullopt);
    EXPECT_TRUE(all.midiInput->identity);  // the identity of the source monitored before
    // The clock record itself is present but names no source, which is how "any source" is kept.
    EXPECT_EQ(all.clockSource->uniqueID, std::nullopt);
    EXPECT_EQ(all.panicDestination->uniqueID, std::nullopt);
    EXPECT_EQ(all.panicDestination->displayName, "All destinations");
    engine->selectedPanicDestinationID = -1;
    EXPECT_EQ(engine->panicDestinationSnapshot().uniqueID, -1);
    EXPECT_EQ(engine->panicDestinationSnapshot().displayName, "No destination");
}

TEST_F(SetupPresetTest, ApplyingAPresetRestoresItsConfiguration) {
    const MidiObjectRef keys = plugSource({.displayName = "Keys", .uniqueID = 11});
    const MidiObjectRef synth = plugDestination("Synth", 21);
    start();
    engine->setInputSelection(11);
    engine->applyInputSelection();
    // Each setting gets a value that differs from the one assigned in the second block, so every
    // one of the checks after loading depends on the preset.
    engine->layoutMode = ChannelGridLayout::channelStack;
    engine->channelOrder = ChannelOrder::descending;
    engine->setVisibleChannels({1, 2});
    engine->setWatchedCCNumbers(std::vector<std::int64_t>{5});
    engine->displayMode = MIDIDisplayMode::rawHex;
    engine->sourcePitchBendRange = PitchBendDisplayRange::semitones12;
    engine->setChannelLabel("Kick", 1);
    engine->selectedPanicDestinationID = 21;
    const auto saved = engine->saveUserSetupPresetAs("Gig");
    ASSERT_TRUE(saved);

    // Moves the settings away from the saved ones. A setting left alone here would pass its check
    // even if loading ignored it.
    engine->setInputSelection(InputSelection::noneID);
    engine->applyInputSelection();
    engine->layoutMode = ChannelGridLayout::twoByEight;
    engine->channelOrder = ChannelOrder::ascending;
    engine->setVisibleChannels({3});
    engine->setWatchedCCNumbers(std::vector<std::int64_t>{6});
    engine->displayMode = MIDIDisplayMode::hybrid;
    engine->sourcePitchBendRange = PitchBendDisplayRange::semitones1;
    engine->setChannelLabel("Other", 1);
    engine->selectedPanicDestinationID = -1;
    // Read after the changes above, so that the difference of one comes from loading the preset.
    const auto revision = engine->userPresetLayoutRefitRevision.get();

    engine->loadUserSetupPreset(*saved);
    EXPECT_EQ(engine->inputSelection->identifier(), 11);
    EXPECT_EQ(connected(), std::vector<MidiObjectRef>{keys});
    EXPECT_EQ(engine->layoutMode.get(), ChannelGridLayout::channelStack);
    EXPECT_EQ(engine->channelOrder.get(), ChannelOrder::descending);
    // The preset shows channels 1 and 2, while only channel 3 was visible just before.
    EXPECT_EQ(engine->visibleChannelCount(), 2);
    EXPECT_EQ(engine->watchedCCNumbers.get(), std::vector<std::int64_t>{5});
    EXPECT_EQ(engine->displayMode.get(), MIDIDisplayMode::rawHex);
    EXPECT_EQ(engine->sourcePitchBendRange.get(), PitchBendDisplayRange::semitones12);
    EXPECT_EQ(engine->channelLabel(1), "Kick");
    EXPECT_EQ(engine->selectedPanicDestinationID.get(), 21);
    EXPECT_EQ(engine->activeMonitorSetupID.get(), saved->id);
    EXPECT_EQ(engine->userPresetLayoutRefitRevision.get(), revision + 1);

    // The destination it names is gone: no destination, stored as -1.
    midi.removeEndpoint(synth);
    engine->applySetup(*saved);
    // Not left without a value, since that would turn a missing destination into all destinations.
    EXPECT_EQ(engine->selectedPanicDestinationID.get(), -1);
    EXPECT_EQ(*defaults.find("Torvane.selectedPanicDestinationID")->integer(), -1);

    // Without names the current ones stay; with an empty map they all go. An empty controller
    // list gives the default one.
    TorvaneSetup bare = *saved;
    // Missing names and an empty map are different cases: the first says nothing about names, the
    // second says there are none.
    bare.channelSettings.channelLabels.reset();
    bare.channelSettings.watchedCCNumbers = {};
    // Set on channel 2, for which the preset never had a name, so it can only survive by being
    // left alone.
    engine->setChannelLabel("Keep", 2);
    engine->applySetup(bare);
    EXPECT_EQ(engine->channelLabel(2), "Keep");
    EXPECT_EQ(engine->watchedCCNumbers.get(), (std::vector<std::int64_t>{1, 2, 7, 11, 16, 17, 64, 74}));
    bare.channelSettings.channelLabels = std::map<std::string, std::string>{};
    // Out of range on both sides: 300 becomes 127 and -4 becomes 0. The result is in ascending
    // order, not in the order given.
    bare.channelSettings.watchedCCNumbers = {300, -4};
    engine->applySetup(bare);
    EXPECT_TRUE(engine->channelLabels->empty());
    EXPECT_EQ(engine->watchedCCNumbers.get(), (std::vector<std::int64_t>{0, 127}));
}

TEST_F(SetupPresetTest, LoadingChecksTheListButAppliesTheGivenRecord) {
    start();
    const auto saved = engine->saveUserSetupPresetAs("Gig");
    ASSERT_TRUE(saved);
    TorvaneSetup stranger = *saved;
    // The content is that of a known preset, but the identifier is not in the list, so loading
    // does nothing and the layout stays as it was at launch.
    stranger.id = Uuid::random();
    stranger.channelSettings.layoutModeRawValue = "Channel Stack";
    engine->loadUserSetupPreset(stranger);
    EXPECT_EQ(engine->layoutMode.get(), ChannelGridLayout::twoByEight);

    // Keeps the listed identifier but differs from the stored preset in its layout. The layout
    // that arrives is the one passed in, so the list only decides whether to load.
    TorvaneSetup edited = *saved;
    edited.channelSettings.layoutModeRawValue = "Channel Stack";
    engine->loadUserSetupPreset(edited);
    EXPECT_EQ(engine->layoutMode.get(), ChannelGridLayout::channelStack);
}

TEST_F(SetupPresetTest, AnUnreadableStoredRecordSurvivesSaves) {
    start();
    const auto readable = engine->saveUserSetupPresetAs("Readable");
    ASSERT_TRUE(readable);
    // The engine is gone while the stored data is altered, so it cannot write its own list over
    // the change.
    engine.reset();
    // Damage the stored list: one record the decoder cannot read, after the good one.
    std::string stored = defaults.find("Torvane.userMonitorSetups")->data()->bytes;
    // The next lines cut off the closing bracket of the array to append a record, which only works
    // if the text ends with it.
    ASSERT_EQ(stored.back(), ']');
    stored.pop_back();
    stored += R"(,{"id":"not an identifier","name":"Broken"}])";
    defaults.set("Torvane.userMonitorSetups", DefaultsValue::Data{stored});

    start();
    // The broken record is left out of the published list and does not keep the readable one from
    // loading.
    EXPECT_EQ(names(), std::vector<std::string>{"Readable"});
    ASSERT_TRUE(engine->saveUserSetupPresetAs("Second"));
    // Saving and deleting both rewrite the stored list, so the broken record has to be carried
    // along twice.
    engine->deleteUserSetupPreset(readable->id);
    const std::string rewritten = defaults.find("Torvane.userMonitorSetups")->data()->bytes;
    // Searches the raw text, because the record never appears among the loaded presets.
    EXPECT_NE(rewritten.find(R"("name":"Broken")"), std::string::npos);
    restart();
    EXPECT_EQ(names(), std::vector<std::string>{"Second"});
}

TEST_F(SetupPresetTest, PresetsSurviveARestartAndTheMarkerDoesNot) {
    start();
    ASSERT_TRUE(engine->saveUserSetupPresetAs("b"));
    ASSERT_TRUE(engine->saveUserSetupPresetAs("A"));
    restart();
    // Saved as b and then A, they come back in order of name, not of saving.
    EXPECT_EQ(names(), (std::vector<std::string>{"A", "b"}));
    // A was active until the restart, as it was saved last.
    EXPECT_EQ(engine->activeMonitorSetupID.get(), std::nullopt);
}

} // namespace
} // namespace torvane::testing
