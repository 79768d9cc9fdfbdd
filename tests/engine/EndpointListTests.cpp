/*
 * Checks how the engine turns the MIDI service's sources and destinations into its published
 * lists, and which substitutes stand in for properties an endpoint lacks. The tests plug endpoints
 * into the in-memory service before calling start(), so the first lists they read were built
 * during start-up. The last test also removes an endpoint and calls the refresh itself, so it
 * needs no timer to see the list and the stored panic choice change.
 */
#include "EngineFixture.h"

#include "app/engine/EndpointListing.h"

namespace torvane::testing {
namespace {

class EndpointListTest : public EngineFixture {};

TEST_F(EndpointListTest, SourcesReadEveryPropertyWithItsFallback) {
    const MidiObjectRef keys = plugSource({.displayName = "Keys", .uniqueID = 11, .offline = false});
    // The reference is fixed here so that the id and name derived from it can be checked as exact
    // values below.
    const MidiObjectRef bare = midi.addSource({.properties = {}, .ref = 0x1234ABCD});
    midi.setProperty(bare, MidiProperty::isPrivate, std::int32_t{1});
    start();

    const auto& sources = engine->inputSources.get();
    ASSERT_EQ(sources.size(), 2u);
    const MIDIInputSource& first = sources[0];
    EXPECT_EQ(first.id, 11);
    EXPECT_TRUE(first.hasStableUniqueID);
    EXPECT_EQ(first.endpoint, keys);
    EXPECT_EQ(first.name, "Keys");
    EXPECT_EQ(first.endpointName, "Keys");
    EXPECT_EQ(first.manufacturer, "Maker");
    EXPECT_EQ(first.model, "Model");
    EXPECT_NE(first.entity, noMidiObject);
    EXPECT_EQ(first.entityName, "Port 1");
    EXPECT_NE(first.device, noMidiObject);
    EXPECT_EQ(first.deviceName, "Device");
    // An absent property stays distinct from a false one: offline was stored as 0 and reads as
    // false, while isPrivate was never set and reads as nullopt.
    EXPECT_EQ(first.isOffline, std::optional<bool>(false));
    EXPECT_EQ(first.isPrivate, std::nullopt);
    EXPECT_EQ(first.protocolID, std::nullopt);

    const MIDIInputSource& second = sources[1];
    // Without a unique ID the id is derived from the reference: 0x1234ABCD becomes 0x6234ABCD, and
    // hasStableUniqueID is false to mark it as a substitute.
    EXPECT_EQ(second.id, 0x6234ABCD);
    EXPECT_FALSE(second.hasStableUniqueID);
    // The substitute name carries the reference in decimal, here "MIDI Source 305441741", while
    // endpointName stays empty.
    EXPECT_EQ(second.name, "MIDI Source " + std::to_string(0x1234ABCDu));
    EXPECT_EQ(second.endpointName, "");
    EXPECT_EQ(second.entity, noMidiObject);
    EXPECT_EQ(second.device, noMidiObject);
    EXPECT_EQ(second.entityName, "");
    EXPECT_EQ(second.isPrivate, std::optional<bool>(true));
}

TEST_F(EndpointListTest, UniqueIDZeroAndEmptyNamesTakeSubstitutes) {
    // A unique ID of 0 and an empty display name are present but count as missing, so both take
    // the same substitutes as absent ones.
    const MidiObjectRef zero = midi.addSource({.properties = {{MidiProperty::uniqueId, std::int32_t{0}},
                                                              {MidiProperty::displayName, std::string()}}});
    const MidiObjectRef other = midi.addSource({.properties = {}});
    start();
    const auto& sources = engine->inputSources.get();
    ASSERT_EQ(sources.size(), 2u);
    EXPECT_EQ(sources[0].id, substituteSourceID(zero));
    EXPECT_EQ(sources[0].name, "MIDI Source " + std::to_string(zero));
    EXPECT_NE(sources[0].name, sources[1].name);
    EXPECT_EQ(sources[1].name, "MIDI Source " + std::to_string(other));
}

TEST_F(EndpointListTest, DestinationsSkipEveryOneNamedLikeTheEngineOwn) {
    const MidiObjectRef synth = plugDestination("Synth", 21);
    const MidiObjectRef unnamed = plugDestination("", std::nullopt);
    plugDestination("Torvane", 22);  // hardware that happens to share the name
    start();
    // A destination without a unique ID keeps id 0, unlike a source, which gets one derived from
    // its reference.
    EXPECT_EQ(engine->outputDestinations.get(),
              (std::vector<MIDIOutputDestination>{{21, synth, "Synth"},
                                                  {0, unnamed, "MIDI Destination " + std::to_string(unnamed)}}));
    // The engine's own virtual destination is listed by the service but never by the engine.
    const auto listed = midi.destinations();
    EXPECT_NE(std::find(listed.begin(), listed.end(), engine->virtualDestination()), listed.end());
}

TEST_F(EndpointListTest, ChosenPanicDestinationThatDisappearsFallsBackToAll) {
    const MidiObjectRef synth = plugDestination("Synth", 21);
    start();
    engine->selectedPanicDestinationID = 21;
    midi.removeEndpoint(synth);
    engine->refreshOutputDestinations();
    EXPECT_EQ(engine->selectedPanicDestinationID.get(), std::nullopt);
    // The choice "all" is nullopt in memory and -2 in the defaults, and the fallback is written at
    // once.
    EXPECT_EQ(*defaults.find("Torvane.selectedPanicDestinationID")->integer(), -2);

    // "None" is never changed by a refresh.
    engine->selectedPanicDestinationID = -1;
    engine->refreshOutputDestinations();
    EXPECT_EQ(engine->selectedPanicDestinationID.get(), -1);
}

} // namespace
} // namespace torvane::testing
