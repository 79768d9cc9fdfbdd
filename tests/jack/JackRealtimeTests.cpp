/*
 * Checks that the service's JACK process callback does no allocating, locking or waiting. The
 * first test calibrates the probe on its own thread with a known amount of each. The second hands
 * the probe's enter and leave functions to the service as process hooks, then drives traffic and
 * port changes from the test thread while the callback runs. The probe's totals are never reset,
 * so both tests judge the difference between a reading before and one after.
 */
#include <gtest/gtest.h>

#include <mutex>
#include <thread>

#include "JackTestPeer.h"
#include "RealtimeProbe.h"
#include "ServiceRecorder.h"
#include "platform/midi/jack/JackMidiService.h"

namespace torvane {
namespace {

using namespace std::chrono_literals;
using testing::eventually;
using testing::JackTestPeer;
using testing::realtimeCounts;
using testing::ServiceRecorder;
using Bytes = std::vector<std::uint8_t>;

// The inner braces matter: the vector is freed and the lock released before the section is left,
// so new and delete both count and give 2. Unlocking is not counted, which leaves locks at 1.
TEST(RealtimeProbe, CountsWhatAThreadDoesInsideASection) {
    const auto before = realtimeCounts();
    testing::enterRealtimeSection();
    {
        std::vector<int> allocated(static_cast<std::size_t>(before.sections) + 8);
        std::mutex mutex;
        std::lock_guard lock(mutex);
        std::this_thread::sleep_for(1us);
    }
    testing::leaveRealtimeSection();
    const auto after = realtimeCounts();
    EXPECT_EQ(after.allocations - before.allocations, 2u) << "new and delete";
    EXPECT_EQ(after.locks - before.locks, 1u);
    EXPECT_EQ(after.waits - before.waits, 1u);
}

// Traffic in both directions, long system-exclusive messages, connections made and undone and
// ports registered and unregistered while the process callback runs: the callback allocates,
// locks and waits for nothing.
TEST(JackRealtime, TheProcessCallbackNeverAllocatesLocksOrWaits) {
    ServiceRecorder recorder; // outlives the service, whose thread calls it
    auto service = JackMidiService::open("Torvane Client");
    ASSERT_NE(service, nullptr);
    MidiObjectRef inputPort = noMidiObject;
    MidiObjectRef virtualDestination = noMidiObject;
    const MidiObjectRef client = service->createClient("Torvane Client", recorder.notifyCallback()).valueOr(0);
    inputPort = service->createInputPort(client, "Torvane Input", recorder.readCallback(inputPort)).valueOr(0);
    virtualDestination = service->createVirtualDestination(client, "Torvane", recorder.readCallback(virtualDestination)).valueOr(0);
    const MidiObjectRef outputPort = service->createOutputPort(client, "Torvane Panic Output").valueOr(0);
    ASSERT_NE(outputPort, noMidiObject);

    // Indexes follow this order: output 0 is "notes", output 1 is "sysex", and input 0 is "in".
    JackTestPeer peer("Busy Peer", {{"notes", "sysex"}, {"in"}});
    ASSERT_TRUE(peer.isOpen());
    ASSERT_TRUE(peer.connectOutput(0, service->jackClientName() + ":Torvane"));
    MidiObjectRef notes = noMidiObject;
    MidiObjectRef sysex = noMidiObject;
    MidiObjectRef destination = noMidiObject;
    // Looks the endpoints up again on each try, keeping those already found, until all three
    // references are set.
    ASSERT_TRUE(eventually([&] {
        for (MidiObjectRef source : service->sources()) {
            const auto name = service->stringProperty(source, MidiProperty::name);
            if (name == "notes") notes = source;
            if (name == "sysex") sysex = source;
        }
        for (MidiObjectRef endpoint : service->destinations()) {
            if (service->stringProperty(endpoint, MidiProperty::name) == "in") destination = endpoint;
        }
        return notes && sysex && destination;
    }));
    ASSERT_TRUE(service->connectSource(inputPort, notes, 1).ok());

    // Hooked in only after the setup, so the measured span is the loop and the waits behind it.
    // The probe's flag belongs to one thread, so what this test thread allocates below is not
    // counted.
    jack::setProcessHooks(&testing::enterRealtimeSection, &testing::leaveRealtimeSection);
    const auto before = realtimeCounts();
    // One complete system-exclusive message: 0xF0, 2998 data bytes, 0xF7.
    Bytes longSysex(3000, 0x11);
    longSysex.front() = 0xF0;
    longSysex.back() = 0xF7;
    for (int round = 0; round < 20; ++round) {
        for (std::uint8_t note = 0; note < 100; ++note) ASSERT_TRUE(peer.send(0, {0x90, note, 64}));
        ASSERT_TRUE(peer.send(1, longSysex));
        ASSERT_TRUE(service->send(outputPort, destination, MIDIPacketList::fromBytes(Bytes{0xB0, 0x7B, 0})).ok());
        // Monitor ports come and go while events flow.
        ASSERT_TRUE(service->connectSource(inputPort, sysex, 2).ok());
        std::this_thread::sleep_for(10ms);
        ASSERT_TRUE(service->disconnectSource(inputPort, sysex).ok());
        // Rounds 4, 9, 14 and 19 replace the input port. The new port starts without connections,
        // so "notes" has to be connected again before the next round.
        if (round % 5 == 4) {
            ASSERT_TRUE(service->dispose(inputPort).ok());
            inputPort = service->createInputPort(client, "Torvane Input", recorder.readCallback(inputPort)).valueOr(0);
            ASSERT_TRUE(service->connectSource(inputPort, notes, 1).ok());
        }
    }
    // Each of the 20 rounds sent one message to "in", so this waits for all of them.
    ASSERT_TRUE(peer.waitForReceived(0, 20, 30s));
    ASSERT_TRUE(eventually([&] { return !recorder.packetsFrom(std::nullopt).empty() && !recorder.packetsFrom(1).empty(); }));
    // A busy machine runs fewer cycles meanwhile: the probe watches until it has seen enough.
    EXPECT_TRUE(eventually([&] { return realtimeCounts().sections - before.sections > 50; }));
    jack::setProcessHooks(nullptr, nullptr);
    const auto after = realtimeCounts();

    // Without this the zeros below would also hold for a callback that never ran.
    EXPECT_GT(after.sections - before.sections, 50u) << "the callback ran under the probe";
    EXPECT_EQ(after.allocations - before.allocations, 0u);
    EXPECT_EQ(after.locks - before.locks, 0u);
    EXPECT_EQ(after.waits - before.waits, 0u);
}

} // namespace
} // namespace torvane
