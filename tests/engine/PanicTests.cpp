/*
 * Checks which messages sendPanic() sends, in what order and to which destinations, and how the
 * choice of destination is stored. A choice of nullopt means every listed destination, -1 means
 * none, and another value picks the destinations with that id. Tests clear the service's record
 * just before sending, so that what they read back comes from the panic and not from start-up.
 */
#include "EngineFixture.h"

#include "app/engine/PanicMessages.h"

namespace torvane::testing {
namespace {

using Op = MemoryMidiOperation;

class PanicTest : public EngineFixture {
protected:
    // (destination, bytes) of every send, in order.
    std::vector<std::pair<MidiObjectRef, std::vector<std::uint8_t>>> sends() const {
        std::vector<std::pair<MidiObjectRef, std::vector<std::uint8_t>>> result;
        for (const auto& entry : recordOf(Op::send)) {
            // Each send must carry exactly one packet and leave through the engine's output port.
            // The packet is read with at(), which throws if there is none.
            EXPECT_EQ(entry.packets.packets.size(), 1u);
            EXPECT_EQ(entry.object, engine->outputPort());
            result.emplace_back(entry.target, entry.packets.packets.at(0).bytes);
        }
        return result;
    }
};

TEST_F(PanicTest, EightyMessagesPerDestinationInChannelOrder) {
    const MidiObjectRef synth = plugDestination("Synth", 21);
    const MidiObjectRef piano = plugDestination("Piano", 22);
    start();
    engine->selectedPanicDestinationID = std::nullopt;  // all destinations
    midi.clearRecord();
    engine->sendPanic();

    const auto sent = sends();
    // Sixteen channels with five messages each make 80 per destination, so two destinations get
    // 160.
    ASSERT_EQ(sent.size(), 160u);
    const auto expected = panicMessages();
    for (std::size_t i = 0; i < sent.size(); ++i) {
        // One destination gets its whole series before the next one starts: indexes 0 to 79 go to
        // the first, 80 to 159 to the second.
        EXPECT_EQ(sent[i].first, i < 80 ? synth : piano) << i;
        const auto& message = expected[i % 80];
        EXPECT_EQ(sent[i].second, std::vector<std::uint8_t>(message.begin(), message.end())) << i;
    }
    EXPECT_EQ(sent.front().second, (std::vector<std::uint8_t>{0xB0, 0x7B, 0x00}));
    // The low half of the status byte is the channel, so index 4 is the fifth and last message of
    // the first channel, and index 79 the last of the sixteenth.
    EXPECT_EQ(sent[4].second, (std::vector<std::uint8_t>{0xE0, 0x00, 0x40}));
    EXPECT_EQ(sent[79].second, (std::vector<std::uint8_t>{0xEF, 0x00, 0x40}));
    // The engine's own virtual destination never receives panic.
    for (const auto& [destination, bytes] : sent) EXPECT_NE(destination, engine->virtualDestination());
}

TEST_F(PanicTest, TargetsFollowTheChoice) {
    const MidiObjectRef synth = plugDestination("Synth", 21);
    const MidiObjectRef twin = plugDestination("Synth B", 21);
    const MidiObjectRef piano = plugDestination("Piano", 22);
    start();
    // Sets the choice on the engine and leaves it there, so each call replaces the one before.
    const auto targetsOf = [&](std::optional<std::int32_t> choice) {
        engine->selectedPanicDestinationID = choice;
        std::vector<MidiObjectRef> endpoints;
        for (const auto& target : engine->panicTargets()) endpoints.push_back(target.endpoint);
        return endpoints;
    };
    EXPECT_EQ(targetsOf(-1), std::vector<MidiObjectRef>{});
    EXPECT_EQ(targetsOf(21), (std::vector<MidiObjectRef>{synth, twin}));  // a shared id reaches both
    EXPECT_EQ(targetsOf(22), std::vector<MidiObjectRef>{piano});
    // All destinations come in the order they were plugged in.
    EXPECT_EQ(targetsOf(std::nullopt), (std::vector<MidiObjectRef>{synth, twin, piano}));

    engine->selectedPanicDestinationID = -1;
    midi.clearRecord();
    engine->sendPanic();
    EXPECT_TRUE(midi.record().empty());
}

TEST_F(PanicTest, UnpluggedChoiceFallsBackToAllBeforeSending) {
    const MidiObjectRef synth = plugDestination("Synth", 21);
    const MidiObjectRef piano = plugDestination("Piano", 22);
    start();
    engine->selectedPanicDestinationID = 21;
    // No refresh follows the removal, so the engine still lists the endpoint until sendPanic()
    // looks again.
    midi.removeEndpoint(synth);
    midi.clearRecord();
    engine->sendPanic();
    EXPECT_EQ(engine->selectedPanicDestinationID.get(), std::nullopt);
    EXPECT_EQ(*defaults.find("Torvane.selectedPanicDestinationID")->integer(), -2);
    const auto sent = sends();
    // One full series, for the only destination left.
    ASSERT_EQ(sent.size(), 80u);
    EXPECT_EQ(sent.front().first, piano);
}

TEST_F(PanicTest, FailingSendDoesNotStopTheOthers) {
    plugDestination("Synth", 21);
    plugDestination("Piano", 22);
    start();
    engine->selectedPanicDestinationID = std::nullopt;
    midi.clearRecord();
    // The next three sends fail and are not recorded, so 157 of the 160 remain.
    midi.failNext(Op::send, 3);
    engine->sendPanic();
    EXPECT_EQ(sends().size(), 157u);
}

TEST_F(PanicTest, StoredChoiceSurvivesARestart) {
    plugDestination("Synth", 21);
    start();
    EXPECT_EQ(engine->selectedPanicDestinationID.get(), -1);  // nothing stored: no destination
    engine->selectedPanicDestinationID = std::nullopt;
    // "All" is stored as a number of its own, because a missing value already reads as no
    // destination.
    EXPECT_EQ(*defaults.find("Torvane.selectedPanicDestinationID")->integer(), -2);
    restart();
    EXPECT_EQ(engine->selectedPanicDestinationID.get(), std::nullopt);
    engine->selectedPanicDestinationID = 21;
    restart();
    EXPECT_EQ(engine->selectedPanicDestinationID.get(), 21);

    // Values no engine writes read as no destination.
    defaults.set("Torvane.selectedPanicDestinationID", std::int64_t{1} << 40);
    restart();
    EXPECT_EQ(engine->selectedPanicDestinationID.get(), -1);
    // Text is not converted, even when it spells the id of a destination that is present.
    defaults.set("Torvane.selectedPanicDestinationID", "21");
    restart();
    EXPECT_EQ(engine->selectedPanicDestinationID.get(), -1);
}

} // namespace
} // namespace torvane::testing
