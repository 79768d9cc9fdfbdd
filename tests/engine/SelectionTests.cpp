/*
 * Checks which sources the engine connects for a given selection, and how that changes with
 * standby, the clock source, the real-time filter and devices coming and going. Most cases are
 * rows of a table: a function brings a fresh rig into a state, and one test compares the outcome
 * with both the engine's view and the connections held by the in-memory service. The tests after
 * it cover what does not fit the table: identifiers, captions, finding a saved input again after a
 * restart, and calls that should change nothing.
 */
#include "EngineFixture.h"

#include <functional>

namespace torvane::testing {
namespace {

using Op = MemoryMidiOperation;

// Shared by the tests and never changed. A test that needs another identifier or an offline device
// alters a copy, which keeps the other identity texts the same.
const TestDevice keys{.displayName = "Keys", .uniqueID = 11};
const TestDevice drums{.displayName = "Drums", .uniqueID = 12, .deviceName = "Drum Box"};
const TestDevice clockBox{.displayName = "Clock", .uniqueID = 13, .deviceName = "Clock Box"};

void select(MIDIManager& engine, std::int32_t identifier) {
    engine.setInputSelection(identifier);
    engine.applyInputSelection();
}

// Gives back an entry of the engine's own list, so callers use it at once or copy it before the
// list can change. A missing name throws, which fails the test instead of carrying on with a wrong
// source.
const MIDIInputSource& listed(const MIDIManager& engine, const std::string& name) {
    for (const auto& source : engine.inputSources.get()) {
        if (source.name == name) return source;
    }
    throw std::runtime_error("not listed: " + name);
}

// Keys monitored, the clock taken from the clock box.
void monitorKeysWithClockBox(EngineRig& rig) {
    rig.plugSource(keys);
    rig.plugSource(clockBox);
    // The engine must be running before the clock source is looked up, because listed() searches
    // the list that the engine has built.
    select(rig.start(), 11);
    rig.engine->selectClockSource(listed(*rig.engine, "Clock"));
}

void setRealtimeFilter(MIDIManager& engine, bool passes) {
    // Works on a copy and assigns it as a whole: the other filters keep their values, and the
    // engine sees one change.
    GlobalFilters filters = engine.globalFilters.get();
    filters.realtime = passes;
    engine.globalFilters = filters;
}

// One row of the table. The fields after act are the state expected at the end, not input for it.
struct SelectionScenario {
    const char* name;
    // Gets a rig without a running engine and has to start one itself, because the test reads
    // rig.engine afterwards.
    std::function<void(EngineRig&)> act;
    // May differ from what act selected: after a replug the selection has moved from 11 to 99.
    std::int32_t selection;
    std::vector<std::string> connected;  // by the service, in reference order
    // Display name of the source connected for its clock alone. Empty as well when the clock
    // source is the monitored one, since that needs no connection of its own.
    std::optional<std::string> clockOnly;
    bool isMonitoring;
    bool isPaused;
};

const std::vector<SelectionScenario> scenarios = {
    {"replug with a new id and the same identity texts follows the device",
     [](EngineRig& rig) {
         const MidiObjectRef first = rig.plugSource(keys);
         select(rig.start(), 11);
         rig.midi.removeEndpoint(first);
         rig.midi.notify(MidiNotification::objectRemoved);
         // The engine does not have to react to the notification at once. By the end of this wait
         // the loss must have been noticed.
         rig.advanceSeconds(0.4);
         EXPECT_TRUE(rig.engine->isSelectedInputUnavailable());
         EXPECT_TRUE(rig.engine->connectedEndpoints().empty());
         EXPECT_EQ(rig.engine->unavailableSavedInputLabel(), "Keys - Unavailable");
         TestDevice replugged = keys;
         // The names stay as they were, so they are what links this device to the saved selection.
         replugged.uniqueID = 99;
         rig.plugSource(replugged);
         rig.midi.notify(MidiNotification::objectAdded);
         rig.advanceSeconds(0.4);
     },
     99, {"Keys"}, std::nullopt, true, false},
    {"two sources with the same identity are never guessed",
     [](EngineRig& rig) {
         const MidiObjectRef first = rig.plugSource(keys);
         select(rig.start(), 11);
         rig.midi.removeEndpoint(first);
         TestDevice twin = keys;
         // Two devices with the same names and new identifiers, 21 and 22. Either could be the
         // lost one, so the selection stays at 11 and nothing is connected, while monitoring stays
         // on.
         twin.uniqueID = 21;
         rig.plugSource(twin);
         twin.uniqueID = 22;
         rig.plugSource(twin);
         rig.midi.notify(MidiNotification::objectAdded);
         rig.advanceSeconds(0.4);
     },
     11, {}, std::nullopt, true, false},
    {"all inputs reconnect when a device is plugged in, offline ones left out",
     [](EngineRig& rig) {
         rig.plugSource(keys);
         select(rig.start(), InputSelection::allID);
         rig.plugSource(drums);
         TestDevice sleeping = clockBox;
         sleeping.offline = true;
         rig.plugSource(sleeping);
         // The scenario sends no notification itself and only lets time pass for the engine to
         // take in the new devices.
         rig.advanceSeconds(5);
         // Three devices are plugged in, and the offline one is not counted.
         EXPECT_EQ(rig.engine->connectedEndpoints().size(), 2u);
     },
     InputSelection::allID, {"Keys", "Drums"}, std::nullopt, true, false},
    {"standby keeps the monitored source and drops the clock-only connection",
     [](EngineRig& rig) {
         monitorKeysWithClockBox(rig);
         // Standby is a pause within monitoring, so both flags are expected to be true.
         rig.engine->enterStandby();
     },
     11, {"Keys"}, std::nullopt, true, true},
    {"resume connects the clock source again",
     [](EngineRig& rig) {
         monitorKeysWithClockBox(rig);
         rig.engine->enterStandby();
         rig.engine->resumeMonitoring();
     },
     11, {"Keys", "Clock"}, "Clock", true, false},
    {"the monitored source as clock source needs no second connection",
     [](EngineRig& rig) {
         rig.plugSource(keys);
         select(rig.start(), 11);
         rig.engine->selectClockSource(listed(*rig.engine, "Keys"));
     },
     11, {"Keys"}, std::nullopt, true, false},
    {"real-time filter off drops the clock-only connection",
     [](EngineRig& rig) {
         monitorKeysWithClockBox(rig);
         setRealtimeFilter(*rig.engine, false);
     },
     11, {"Keys"}, std::nullopt, true, false},
    {"real-time filter on again connects the clock source",
     [](EngineRig& rig) {
         monitorKeysWithClockBox(rig);
         // Switching off first drops the connection, so that the second call has something to
         // bring back.
         setRealtimeFilter(*rig.engine, false);
         setRealtimeFilter(*rig.engine, true);
     },
     11, {"Keys", "Clock"}, "Clock", true, false},
    {"no input selected: no clock connection either",
     [](EngineRig& rig) {
         rig.plugSource(clockBox);
         // The engine is started before the argument is evaluated, as C++17 and later guarantee
         // for the object of a call, so rig.engine is there when listed() reads it.
         rig.start().selectClockSource(listed(*rig.engine, "Clock"));
     },
     InputSelection::noneID, {}, std::nullopt, false, false},
    {"a failing connect leaves that source out and the others in",
     [](EngineRig& rig) {
         rig.plugSource(keys);
         rig.plugSource(drums);
         rig.start();
         // Set just before the selection, so that it hits the first connect made for it. That is
         // the one for Keys, and Drums must still be tried after it.
         rig.midi.failNext(Op::connect);
         select(*rig.engine, InputSelection::allID);
     },
     InputSelection::allID, {"Drums"}, std::nullopt, true, false},
    {"an offline source is never connected",
     [](EngineRig& rig) {
         TestDevice sleeping = keys;
         sleeping.offline = true;
         rig.plugSource(sleeping);
         select(rig.start(), 11);
     },
     11, {}, std::nullopt, true, false},
    {"the virtual destination connects nothing on the input port",
     [](EngineRig& rig) {
         rig.plugSource(keys);
         select(rig.start(), 11);
         // Changes over from a connected source, so the empty list of connections shows that Keys
         // was really let go.
         select(*rig.engine, InputSelection::virtualDestinationID);
         EXPECT_TRUE(rig.engine->isVirtualDestinationMonitoring.get());
         EXPECT_TRUE(rig.engine->isWaitingForMIDIActivity.get());
         // The name of Keys must not linger as the name of the selected input.
         EXPECT_EQ(rig.engine->selectedInputNameFallback(), std::nullopt);
     },
     InputSelection::virtualDestinationID, {}, std::nullopt, true, false},
    {"choosing no input disconnects and ends standby",
     [](EngineRig& rig) {
         rig.plugSource(keys);
         select(rig.start(), 11);
         rig.engine->enterStandby();
         select(*rig.engine, InputSelection::noneID);
     },
     InputSelection::noneID, {}, std::nullopt, false, false},
};

TEST(SelectionScenarios, ConnectionsAndFlagsFollowTheSelection) {
    for (const SelectionScenario& scenario : scenarios) {
        SCOPED_TRACE(scenario.name);
        // A new rig for each row, so no devices, settings or armed failures carry over.
        EngineRig rig;
        scenario.act(rig);
        MIDIManager& engine = *rig.engine;
        EXPECT_EQ(engine.inputSelection->identifier(), scenario.selection);
        EXPECT_EQ(rig.connectedNames(), scenario.connected);
        // Turned into a name so that it can be compared with the table, which cannot know endpoint
        // references. In the resume row the engine lists one endpoint, this adds one, and the
        // service must hold two.
        std::optional<std::string> clockOnly;
        if (auto endpoint = engine.connectedClockEndpoint()) {
            clockOnly = rig.midi.stringProperty(*endpoint, MidiProperty::displayName);
        }
        EXPECT_EQ(clockOnly, scenario.clockOnly);
        EXPECT_EQ(engine.isMonitoring.get(), scenario.isMonitoring);
        EXPECT_EQ(engine.isPaused.get(), scenario.isPaused);
        // The engine's own list agrees with the service, apart from the clock-only connection.
        EXPECT_EQ(engine.connectedEndpoints().size() + (clockOnly ? 1 : 0), rig.connected().size());
    }
}

class SelectionTest : public EngineFixture {};

TEST_F(SelectionTest, IdentifiersBecomeCases) {
    start();
    // No identifier and -1 both mean no input. 0 and 42 are ordinary endpoint identifiers, whether
    // or not such a device exists.
    const std::vector<std::pair<std::optional<std::int32_t>, InputSelection>> table = {
        {std::nullopt, InputSelection::none()},       {-1, InputSelection::none()},
        {-2, InputSelection::all()},                  {-3, InputSelection::virtualDestination()},
        {0, InputSelection::fromIdentifier(0)},       {42, InputSelection::fromIdentifier(42)},
    };
    for (const auto& [identifier, expected] : table) {
        engine->setInputSelection(identifier);
        EXPECT_EQ(engine->inputSelection.get(), expected);
    }
    EXPECT_TRUE(engine->inputSelection->isEndpoint());
    // Zero has its own check because it is easily taken for "nothing selected".
    engine->setInputSelection(0);
    EXPECT_TRUE(engine->inputSelection->isEndpoint());
    EXPECT_EQ(engine->inputSelection->identifier(), 0);
}

TEST_F(SelectionTest, CaptionsForEachSelection) {
    plugSource(keys);
    start();
    const std::vector<std::pair<std::int32_t, std::optional<std::string>>> titles = {
        {-1, "No Input"}, {-2, "All Inputs"}, {-3, "Torvane Virtual Input"}, {11, "Keys"}, {77, std::nullopt}};
    for (const auto& [identifier, title] : titles) {
        // Only set and never applied: the title depends on the selection and the list, not on a
        // connection. No listed source has the identifier 77, so it has no title.
        engine->setInputSelection(identifier);
        EXPECT_EQ(engine->inputSelectionTitle(), title) << identifier;
    }
    // The selection is still 77 from the last row. No name was ever known for it, hence the
    // general wording.
    EXPECT_EQ(engine->unavailableSavedInputLabel(), "Saved input - Unavailable");
    engine->setInputSelection(11);
    EXPECT_EQ(engine->unavailableSavedInputLabel(), std::nullopt);

    engine->selectClockSource(listed(*engine, "Keys"));
    EXPECT_EQ(engine->unavailableClockSourceLabel(), std::nullopt);
    // The name in the label below has to come from the remembered choice, as the device is no
    // longer in the list.
    midi.removeEndpoint(engine->inputSources->front().endpoint);
    engine->refreshInputSources();
    EXPECT_EQ(engine->unavailableClockSourceLabel(), "Keys - Unavailable");
}

TEST_F(SelectionTest, NameIsTriedOnlyWithoutASavedIdentity) {
    plugSource(keys);
    AppSettings settings;
    // No device has this identifier, so the engine has to fall back on something else to find the
    // input.
    settings.selectedInputID = 500;
    settings.selectedInputName = "Keys";
    saveStartupState(settings);
    start();
    EXPECT_EQ(engine->inputSelection->identifier(), 11);  // found by its name
    EXPECT_EQ(connectedNames(), std::vector<std::string>{"Keys"});

    // The saved name still matches Keys. With an identity present it must not be used, as it could
    // pick a different device that happens to have the same name.
    settings.selectedInputIdentity = PersistedMIDIInputIdentity{"Keys", "Keys", "Other", "Model", "Port 1", "Device"};
    saveStartupState(settings);
    restart();
    EXPECT_EQ(engine->inputSelection->identifier(), 500);  // the identity differs: no match by name
    // The missing input does not stop monitoring from starting; there is just nothing to connect.
    EXPECT_TRUE(engine->isMonitoring.get());
    EXPECT_TRUE(connected().empty());
}

TEST_F(SelectionTest, RestartWithAutoStartOffFindsTheSavedInputButConnectsNothing) {
    const MidiObjectRef first = plugSource(keys);
    start();
    select(*engine, 11);
    AppSettings settings;
    // Taken from the running engine, so the test restores what the engine itself offers for
    // saving.
    settings.selectedInputID = engine->inputSelection->identifier();
    settings.selectedInputName = engine->selectedInputNameFallback();
    settings.selectedInputIdentity = engine->selectedInputIdentityFallback();
    settings.autoStartMonitoring = false;
    saveStartupState(settings);
    // The engine goes before the device is swapped, so only the next start can deal with the new
    // identifier.
    engine.reset();

    midi.removeEndpoint(first);
    TestDevice replugged = keys;
    replugged.uniqueID = 31;
    plugSource(replugged);
    start();
    // Found through the saved identity. Finding the input and connecting it are separate: with
    // auto-start off the selection moves to 31 and no connection follows.
    EXPECT_EQ(engine->inputSelection->identifier(), 31);
    EXPECT_FALSE(engine->isSelectedInputUnavailable());
    EXPECT_FALSE(engine->isMonitoring.get());
    EXPECT_TRUE(connected().empty());
    EXPECT_TRUE(engine->selectedClockSourcePreference->isEmpty());
    EXPECT_EQ(engine->activeMonitorSetupID.get(), std::nullopt);
}

TEST_F(SelectionTest, StandbyAndResumeWhileNotMonitoring) {
    plugSource(keys);
    start();
    // Nothing is being monitored yet, so there is nothing to pause and the flag stays false.
    engine->enterStandby();
    EXPECT_FALSE(engine->isPaused.get());
    engine->setInputSelection(11);
    engine->resumeMonitoring();  // not monitoring: starts
    EXPECT_TRUE(engine->isMonitoring.get());
    EXPECT_EQ(connectedNames(), std::vector<std::string>{"Keys"});
    engine->enterStandby();
    // Stopping leaves the paused flag set, unlike choosing no input, which ends standby as well.
    engine->stopMonitoring();
    EXPECT_TRUE(engine->isPaused.get());
    EXPECT_FALSE(engine->isMonitoring.get());
    EXPECT_TRUE(connected().empty());
}

TEST_F(SelectionTest, ChoosingTheSameClockSourceAgainKeepsTheTracker) {
    plugSource(keys);
    start();
    // A copy, since the same source is passed twice and the list could change in between.
    const MIDIInputSource source = listed(*engine, "Keys");
    engine->selectClockSource(source);
    // The change count is compared because the value could not tell: storing an equal preference
    // again would look the same.
    const auto changes = engine->selectedClockSourcePreference.changeCount();
    engine->selectClockSource(source);
    EXPECT_EQ(engine->selectedClockSourcePreference.changeCount(), changes);
    engine->selectAnyClockSource();
    EXPECT_TRUE(engine->selectedClockSourcePreference->isEmpty());
    engine->selectAnyClockSource();
    // One more change for the two calls: the first clears the preference, the second finds it
    // empty already.
    EXPECT_EQ(engine->selectedClockSourcePreference.changeCount(), changes + 1);
}

} // namespace
} // namespace torvane::testing
