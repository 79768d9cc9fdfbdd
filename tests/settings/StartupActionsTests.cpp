/*
 * Checks how the startup settings are captured, saved, loaded and reset. The fixture plugs in one
 * MIDI source, starts the engine and then builds the actions on the engine and the startup actions
 * on those, with one defaults store behind them. Tests change the engine directly or through
 * select(), call a startup action and read the engine again. The second test is one continuous
 * sequence in which each part begins with the state left by the part before.
 */
#include <gtest/gtest.h>

#include "app/persistence/SettingsKeys.h"
#include "app/persistence/SettingsStore.h"
#include "app/settings/StartupActions.h"
#include "tests/engine/EngineFixture.h"

namespace torvane {
namespace {

class StartupActionsTest : public testing::EngineFixture {
protected:
    void SetUp() override {
        // Plugged in before start(), so the source is already present when the engine comes up.
        // Its unique ID, 11, is the number the tests select.
        keys = plugSource({.displayName = "Keys", .uniqueID = 11, .manufacturer = "Maker", .model = "K88"});
        start();
        actions = std::make_unique<ContentActions>(*engine, state);
        startup = std::make_unique<StartupActions>(*actions, defaults);
    }
    // Setting the selection and applying it are separate steps. pump() then lets pending work
    // finish before a test reads the result.
    void select(std::int32_t identifier) {
        engine->setInputSelection(identifier);
        engine->applyInputSelection();
        pump();
    }

    // Kept so that a test can unplug the source later.
    MidiObjectRef keys = noMidiObject;
    ContentState state;
    // Declared before startup, which is built on it, so it is destroyed after it.
    std::unique_ptr<ContentActions> actions;
    std::unique_ptr<StartupActions> startup;
};

TEST_F(StartupActionsTest, SnapshotOfTheSelectionAndChannels) {
    // Only a real source has a name in the snapshot. None, all and the virtual destination are
    // described by their ID alone.
    const struct {
        std::int32_t selection;
        bool named;
    } cases[] = {{InputSelection::noneID, false}, {InputSelection::allID, false}, {InputSelection::virtualDestinationID, false},
                 {11, true}};
    for (const auto& c : cases) {
        select(c.selection);
        const auto snapshot = StartupActions::startupStateSnapshot(*engine);
        EXPECT_EQ(snapshot.selectedInputID, c.selection);
        EXPECT_EQ(snapshot.selectedInputName.has_value(), c.named) << c.selection;
    }
    EXPECT_EQ(StartupActions::startupStateSnapshot(*engine).selectedInputName, "Keys");
    EXPECT_EQ(StartupActions::startupStateSnapshot(*engine).selectedInputIdentity->manufacturer, "Maker");

    // The source unplugged: its id, the fallback name and identity.
    midi.removeEndpoint(keys);
    pump();
    engine->refreshInputSources();
    auto snapshot = StartupActions::startupStateSnapshot(*engine);
    EXPECT_EQ(snapshot.selectedInputID, 11);
    EXPECT_EQ(snapshot.selectedInputName, "Keys");
    ASSERT_TRUE(snapshot.selectedInputIdentity);
    EXPECT_EQ(snapshot.selectedInputIdentity->model, "K88");

    engine->setChannelLabel("Bass", 3);
    engine->setChannelVisible(5, false);
    snapshot = StartupActions::startupStateSnapshot(*engine);
    // Only channels with a label are listed, whereas visibility is written for all 16. Both maps
    // use the channel number as text for the key.
    EXPECT_EQ(snapshot.channelLabels, (std::map<std::string, std::string>{{"3", "Bass"}}));
    EXPECT_EQ(snapshot.channelVisibility.at("5"), false);
    EXPECT_EQ(snapshot.channelVisibility.size(), 16u);
}

TEST_F(StartupActionsTest, LoadSaveAndTheResets) {
    // Nothing saved: the factory state.
    select(11);
    // Gives the load something to undo: with nothing saved it must clear both the input and this
    // label.
    engine->setChannelLabel("Bass", 3);
    startup->loadStartupState();
    EXPECT_TRUE(engine->inputSelection->kind() == InputSelection::Kind::none);
    EXPECT_EQ(engine->channelLabel(3), std::nullopt);

    // Saved, changed, loaded back.
    select(InputSelection::allID);
    engine->layoutMode = ChannelGridLayout::channelStack;
    startup->saveStartupState();
    // Differs from the saved layout, so the check below passes only if loading really restores it.
    engine->layoutMode = ChannelGridLayout::twoByEight;
    startup->loadStartupState();
    EXPECT_EQ(*engine->layoutMode, ChannelGridLayout::channelStack);
    EXPECT_EQ(engine->inputSelection->kind(), InputSelection::Kind::all);

    // Reset Display keeps the input and the names and asks for a refit.
    engine->setChannelLabel("Bass", 3);
    engine->displayMode = MIDIDisplayMode::rawHex;
    // Taken before the reset, so that exactly one refit request can be counted.
    const auto revision = state.explicitWindowFitRevision;
    startup->resetDisplaySettings();
    EXPECT_EQ(*engine->layoutMode, ChannelGridLayout::twoByEight);
    EXPECT_EQ(*engine->displayMode, MIDIDisplayMode::humanReadable);
    EXPECT_EQ(engine->inputSelection->kind(), InputSelection::Kind::all);
    EXPECT_EQ(engine->channelLabel(3), "Bass");
    EXPECT_EQ(state.explicitWindowFitRevision, revision + 1);

    // Reset All: no saved startup state, panic none, presets and the pin kept, no refit.
    (void)SettingsStore(defaults).savePinWindow(true);
    startup->resetAllSettings();
    // A new SettingsStore over the same defaults reads what is really stored, not what an earlier
    // object might hold.
    EXPECT_FALSE(SettingsStore(defaults).hasSavedDefaultSettings());
    EXPECT_EQ(*engine->selectedPanicDestinationID, -1);
    EXPECT_TRUE(SettingsStore(defaults).loadPinWindow());
    // Still one above the value taken before Reset Display, so Reset All added no request of its
    // own.
    EXPECT_EQ(state.explicitWindowFitRevision, revision + 1);
    EXPECT_EQ(engine->channelLabel(3), std::nullopt);
    EXPECT_EQ(*engine->watchedCCNumbers, (std::vector<std::int64_t>(defaultWatchedCCNumbers.begin(), defaultWatchedCCNumbers.end())));
    // The state saved earlier had all inputs selected. Getting none here shows that loading is
    // back to the factory state.
    startup->loadStartupState();
    EXPECT_EQ(engine->inputSelection->kind(), InputSelection::Kind::none);
}

} // namespace
} // namespace torvane
