/*
 * Runs the JACK MIDI service against a real server, with JackTestPeer playing the other programs
 * and ServiceRecorder collecting what the callbacks bring. Most checks follow one path: a peer's
 * port shows up in the service's lists, is connected or sent to, and the bytes are compared at the
 * far end. Changes and deliveries arrive on other threads, so tests wait with eventually before
 * they look, and sleep briefly where nothing more may come. The fixture tests share the server
 * that is already running; the loss tests start their own, because they kill it.
 */
#include <gtest/gtest.h>

#include <jack/metadata.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <numeric>
#include <optional>
#include <string>
#include <thread>

#include "JackServerProcess.h"
#include "JackTestPeer.h"
#include "ServiceRecorder.h"
#include "platform/midi/ServicePackets.h"
#include "platform/midi/StableUniqueId.h"
#include "platform/midi/jack/JackMidiService.h"
#include "platform/time/WallClock.h"
#include "tests/support/ThreadWakeUps.h"

namespace torvane {
namespace {

using namespace std::chrono_literals;
using testing::eventually;
using testing::JackServerProcess;
using testing::JackTestPeer;
using testing::ServiceRecorder;
using testing::wakeUpsOfThread;
using Bytes = std::vector<std::uint8_t>;

// Unwraps a result inside an expression. ASSERT macros cannot be used in a function that returns a
// value, so a failure is recorded with EXPECT and the test goes on with a default T.
template <typename T>
T must(const MidiResult<T>& result) {
    EXPECT_TRUE(result.ok());
    return result.ok() ? result.value() : T{};
}

// The service set up the way the engine sets it up: a client, the input port, the virtual
// destination and the panic output port.
class JackService : public ::testing::Test {
protected:
    // The order matters: every port is created under the client, and the client under the open
    // service. If no server answers, the assertion ends the setup before the null pointer is used.
    void SetUp() override {
        service = JackMidiService::open("Torvane Client");
        ASSERT_NE(service, nullptr) << "no JACK server; the jack_server test fixture starts one";
        client = must(service->createClient("Torvane Client", recorder.notifyCallback()));
        // The right side is evaluated first, so inputPort still holds noMidiObject while the
        // callback is made. Later checks nevertheless expect deliveries to name the finished port.
        inputPort = must(service->createInputPort(client, "Torvane Input", recorder.readCallback(inputPort)));
        virtualDestination = must(service->createVirtualDestination(client, "Torvane", recorder.readCallback(virtualDestination)));
        outputPort = must(service->createOutputPort(client, "Torvane Panic Output"));
    }

    // Builds JACK's "client:port" form, for example "Keys:out", from the entity's name and the
    // endpoint's own. An endpoint that lacks either property gives an empty string and so matches
    // no port name.
    std::string fullName(MidiObjectRef endpoint) const {
        const auto entity = service->stringProperty(service->entityOf(endpoint), MidiProperty::name);
        const auto name = service->stringProperty(endpoint, MidiProperty::name);
        return entity && name ? *entity + ":" + *name : std::string{};
    }
    // The listed endpoint with that JACK port name; noMidiObject when none.
    MidiObjectRef endpointNamed(const std::vector<MidiObjectRef>& endpoints, const std::string& name) const {
        for (MidiObjectRef endpoint : endpoints) {
            if (fullName(endpoint) == name) return endpoint;
        }
        return noMidiObject;
    }
    // Each try lists the sources afresh and stores the outcome in found, so after a timeout the
    // result is noMidiObject. The wait itself reports no failure; callers have to check the result
    // or let the next call fail on it.
    MidiObjectRef waitForSource(const std::string& name) const {
        MidiObjectRef found = noMidiObject;
        eventually([&] { return (found = endpointNamed(service->sources(), name)) != noMidiObject; });
        return found;
    }
    MidiObjectRef waitForDestination(const std::string& name) const {
        MidiObjectRef found = noMidiObject;
        eventually([&] { return (found = endpointNamed(service->destinations(), name)) != noMidiObject; });
        return found;
    }
    // Asks the service for its client name instead of assuming "Torvane Client", because a JACK
    // server may alter a requested name to keep it unique.
    std::string ownPort(const std::string& name) const { return service->jackClientName() + ":" + name; }

    // Members are destroyed in reverse order of declaration, so standing before service is what
    // gives the recorder the longer life.
    ServiceRecorder recorder; // outlives the service, whose thread calls it
    std::unique_ptr<JackMidiService> service;
    MidiObjectRef client = noMidiObject;
    MidiObjectRef inputPort = noMidiObject;
    MidiObjectRef virtualDestination = noMidiObject;
    MidiObjectRef outputPort = noMidiObject;
};

TEST_F(JackService, PeerPortsAppearWithStableIdsAndNamesAndDisappearWhenThePeerCloses) {
    JackTestPeer peer("Keys", {{"out"}, {"in"}});
    ASSERT_TRUE(peer.isOpen());
    // One notification for the peer's output and one for its input. The count would be higher if
    // the service announced its own ports too.
    ASSERT_TRUE(eventually([&] { return recorder.count(MidiNotification::objectAdded) == 2; }));

    const MidiObjectRef source = waitForSource(peer.outputName(0));
    const MidiObjectRef destination = waitForDestination(peer.inputName(0));
    ASSERT_NE(source, noMidiObject);
    ASSERT_NE(destination, noMidiObject);
    EXPECT_EQ(service->sources(), service->sources()) << "listing again keeps the references";

    // A missing id becomes 0 and then fails the check for a positive one.
    const std::int32_t id = service->integerProperty(source, MidiProperty::uniqueId).value_or(0);
    EXPECT_EQ(id, stableUniqueId(peer.outputName(0)));
    EXPECT_GT(id, 0);
    EXPECT_EQ(service->stringProperty(source, MidiProperty::name), "out");
    // Without a pretty name, the full port name serves as the display name.
    EXPECT_EQ(service->stringProperty(source, MidiProperty::displayName), peer.outputName(0));
    EXPECT_FALSE(service->stringProperty(source, MidiProperty::manufacturer));
    // The property must be present and zero: an empty optional does not equal 0.
    EXPECT_EQ(service->integerProperty(source, MidiProperty::offline), 0);
    const MidiObjectRef entity = service->entityOf(source);
    EXPECT_EQ(service->stringProperty(entity, MidiProperty::name), peer.clientName());
    EXPECT_EQ(service->deviceOf(entity), entity) << "the JACK client is entity and device";
    EXPECT_EQ(service->entityOf(destination), entity);

    // Another run (another client of the server) sees the same id.
    const auto otherRun = JackMidiService::open("Torvane Other Run");
    ASSERT_NE(otherRun, nullptr);
    const auto otherSources = otherRun->sources();
    // Exactly one match proves two things: the id is the same in both clients, and no other source
    // shares it.
    const auto sameId = std::count_if(otherSources.begin(), otherSources.end(), [&](MidiObjectRef endpoint) {
        return otherRun->integerProperty(endpoint, MidiProperty::uniqueId) == id;
    });
    EXPECT_EQ(sameId, 1);

    peer.close();
    // Waiting for both removals first means the listing below cannot catch the peer half gone.
    ASSERT_TRUE(eventually([&] { return recorder.count(MidiNotification::objectRemoved) == 2; }));
    EXPECT_EQ(endpointNamed(service->sources(), peer.outputName(0)), noMidiObject);
    EXPECT_FALSE(service->integerProperty(source, MidiProperty::uniqueId)) << "a gone endpoint has no properties";
}

TEST_F(JackService, OwnPortsAreNeverListed) {
    JackTestPeer peer("Pads", {{"out"}, {"in"}});
    const MidiObjectRef source = waitForSource(peer.outputName(0));
    // Connecting and sending come first so that the ports used for monitoring and for output are
    // in the graph before the lists are examined.
    ASSERT_TRUE(service->connectSource(inputPort, source, 1).ok());
    ASSERT_TRUE(service->send(outputPort, waitForDestination(peer.inputName(0)), MIDIPacketList::fromBytes(Bytes{0xF8})).ok());

    // The name is a regular expression matched against full port names. The result is a
    // null-terminated array, or null when nothing matches, and must be released with jack_free;
    // the names are therefore copied first.
    const char** ours = jack_get_ports(peer.client(), (service->jackClientName() + ":.*").c_str(), nullptr, 0);
    ASSERT_NE(ours, nullptr);
    std::vector<std::string> ownNames;
    for (const char** name = ours; *name; ++name) ownNames.emplace_back(*name);
    jack_free(static_cast<void*>(ours));
    EXPECT_GE(ownNames.size(), 3u) << "virtual destination, panic output and a monitor port";

    for (const auto& list : {service->sources(), service->destinations()}) {
        for (MidiObjectRef endpoint : list) {
            EXPECT_EQ(std::find(ownNames.begin(), ownNames.end(), fullName(endpoint)), ownNames.end()) << fullName(endpoint);
        }
    }
}

TEST_F(JackService, OwnPortsCarryTheirNames) {
    JackTestPeer peer("Viewer", {});
    jack_port_t* destination = jack_port_by_name(peer.client(), ownPort("Torvane").c_str());
    ASSERT_NE(destination, nullptr);
    // A destination of the service is an input in JACK's terms, since other programs write into
    // it.
    EXPECT_TRUE(jack_port_flags(destination) & JackPortIsInput);
    char* pretty = nullptr;
    char* type = nullptr;
    ASSERT_EQ(jack_get_property(jack_port_uuid(destination), JACK_METADATA_PRETTY_NAME, &pretty, &type), 0);
    EXPECT_STREQ(pretty, "Torvane");
    // JACK allocates both strings and leaves them to the caller to free.
    jack_free(pretty);
    jack_free(type);
    EXPECT_NE(jack_port_by_name(peer.client(), ownPort("Torvane Panic Output").c_str()), nullptr);
    // rfind with position 0 tests for a prefix only, which leaves room for a suffix added by the
    // server.
    EXPECT_EQ(service->jackClientName().rfind("Torvane Client", 0), 0u);
}

TEST_F(JackService, ConnectedSourcesDeliverTheirNotesInOrderWithTheirConnectionReference) {
    JackTestPeer peer("Two Hands", {{"left", "right"}, {}});
    const MidiObjectRef left = waitForSource(peer.outputName(0));
    const MidiObjectRef right = waitForSource(peer.outputName(1));
    // The numbers 11 and 22 are the connection references; they come back with each delivery and
    // are how the recorder tells the two sources apart.
    ASSERT_TRUE(service->connectSource(inputPort, left, 11).ok());
    ASSERT_TRUE(service->connectSource(inputPort, right, 22).ok());
    ASSERT_NE(jack_port_by_name(peer.client(), ownPort("Torvane Input 2").c_str()), nullptr)
        << "one monitor port per connected source";

    std::vector<Bytes> sentLeft;
    std::vector<Bytes> sentRight;
    // The two streams differ in their status byte and last byte, so a message handed on under the
    // wrong reference would break the comparison. The rising note number makes a loss or a swap
    // visible.
    for (std::uint8_t note = 0; note < 100; ++note) {
        sentLeft.push_back({0x90, note, 100});
        sentRight.push_back({0x81, note, 0});
        ASSERT_TRUE(peer.send(0, sentLeft.back()));
        ASSERT_TRUE(peer.send(1, sentRight.back()));
    }
    ASSERT_TRUE(eventually([&] { return recorder.packetsFrom(11).size() == 100 && recorder.packetsFrom(22).size() == 100; }));
    EXPECT_EQ(recorder.packetsFrom(11), sentLeft);
    EXPECT_EQ(recorder.packetsFrom(22), sentRight);
    for (const auto& delivery : recorder.deliveries()) {
        EXPECT_EQ(delivery.port, inputPort);
        // Half a minute is generous enough for a slow machine, yet a timestamp taken from a clock
        // with another starting point would normally be far outside it.
        const double age = SystemWallClock::shared().now() - wallTimeOfPacket(delivery.packets.packets.front().timestamp);
        EXPECT_LT(std::abs(age), 30.0) << "stamped with the wall time of its frame";
    }

    // Disconnected: nothing more from that source; the other still arrives.
    ASSERT_TRUE(service->disconnectSource(inputPort, left).ok());
    // The connection is already gone, so disconnecting it a second time is an error and not a
    // silent success.
    EXPECT_FALSE(service->disconnectSource(inputPort, left).ok());
    ASSERT_TRUE(peer.send(0, {0x90, 1, 1}));
    // Serves as a marker: it is sent after the unwanted message, so its arrival shows that the
    // service is still delivering. The short sleep then gives a late packet from the left source
    // time to appear.
    ASSERT_TRUE(peer.send(1, {0x80, 1, 1}));
    ASSERT_TRUE(eventually([&] { return recorder.packetsFrom(22).size() == 101; }));
    std::this_thread::sleep_for(50ms);
    EXPECT_EQ(recorder.packetsFrom(11).size(), 100u);

    // Connecting again replaces the connection reference.
    ASSERT_TRUE(service->connectSource(inputPort, right, 33).ok());
    // The message is expected under 33, the new reference, although port and source are the same
    // as before.
    ASSERT_TRUE(peer.send(1, {0x80, 2, 2}));
    ASSERT_TRUE(eventually([&] { return recorder.packetsFrom(33).size() == 1; }));
}

TEST_F(JackService, AStreamIsHandedOnInFewerListsThanCyclesWithNothingLostOrReordered) {
    JackTestPeer peer("Steady Stream", {{"out"}, {}});
    const MidiObjectRef source = waitForSource(peer.outputName(0));
    ASSERT_TRUE(service->connectSource(inputPort, source, 11).ok());
    // Spreads the 300 messages over at least 300 cycles, about 0.8 s at 2.7 ms each. Sent in one
    // burst, they could share a few lists without any gathering across cycles.
    peer.setMessagesPerCycle(1);

    std::vector<Bytes> sent;
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < 300; ++i) {
        // The channel and the value both follow i, so message 130 is 0xB2, 1, 2. The pattern
        // repeats only after 128 messages, which makes neighbours differ and shows any loss or
        // swap nearby.
        sent.push_back({static_cast<std::uint8_t>(0xB0 | (i % 16)), 1, static_cast<std::uint8_t>(i % 128)});
        ASSERT_TRUE(peer.send(0, sent.back()));
    }
    ASSERT_TRUE(eventually([&] { return recorder.packetsFrom(11).size() == sent.size(); }));
    const auto elapsed = std::chrono::steady_clock::now() - start;
    EXPECT_EQ(recorder.packetsFrom(11), sent);

    // One message a cycle (2.7 ms at 48 kHz / 128 frames), handed on at most once per interval.
    std::size_t lists = 0;
    for (const auto& delivery : recorder.deliveries()) lists += delivery.connection == 11 ? 1 : 0;
    // Dividing two durations gives a whole number of intervals; the 2 allows for the partial ones
    // at either end. With an interval of 10 ms, say, 805 ms would permit 80 + 2 = 82 lists. Were
    // each cycle handed on alone, there would be about 300.
    EXPECT_LE(lists, static_cast<std::size_t>(elapsed / JackMidiService::deliveryInterval) + 2)
        << "over " << elapsed / 1ms << " ms";
}

TEST_F(JackService, TheServiceThreadSleepsWhileNothingComesAndWakesForInput) {
    JackTestPeer peer("Quiet Keys", {{"out"}, {}});
    ASSERT_TRUE(service->connectSource(inputPort, waitForSource(peer.outputName(0)), 4).ok());
    // Taken after connecting, so that the work of setting up the connection falls mostly before
    // the count. The allowance of 5 below covers a few stray wake-ups.
    const auto before = wakeUpsOfThread(JackMidiService::serviceThreadName);
    ASSERT_TRUE(before.has_value()) << "no thread named " << JackMidiService::serviceThreadName;
    // The length of the quiet spell is the point here: a thread that polls wakes dozens of times.
    std::this_thread::sleep_for(1s);
    EXPECT_LE(*wakeUpsOfThread(JackMidiService::serviceThreadName) - *before, 5) << "woke without input";

    // A thread that slept through everything would pass the quiet check, so a message must still
    // get through afterwards.
    ASSERT_TRUE(peer.send(0, {0x90, 60, 100}));
    ASSERT_TRUE(eventually([&] { return recorder.packetsFrom(4).size() == 1; }));
}

TEST_F(JackService, LongSystemExclusiveArrivesWholeAsConsecutivePacketsOfAtMost256Bytes) {
    JackTestPeer peer("Librarian", {{"out"}, {}});
    ASSERT_TRUE(service->connectSource(inputPort, waitForSource(peer.outputName(0)), 5).ok());
    Bytes sysex(1000);
    std::iota(sysex.begin(), sysex.end(), 0);
    // iota wraps at 256, so the bytes run 0 to 255 over and over. Data bytes inside a system
    // exclusive message must have the high bit clear, which the mask ensures: 200 becomes 72. The
    // first and last bytes are then overwritten with the start and end markers.
    for (auto& byte : sysex) byte &= 0x7F;
    sysex.front() = 0xF0;
    sysex.back() = 0xF7;
    ASSERT_TRUE(peer.send(0, sysex));

    ASSERT_TRUE(eventually([&] { return !recorder.deliveries().empty(); }));
    const auto delivery = recorder.deliveries().front();
    // 1000 bytes need at least four packets of up to 256, as in 256 + 256 + 256 + 232. Looking
    // only at the first delivery also demands that the message is not split over several lists.
    ASSERT_EQ(delivery.packets.packets.size(), 4u) << "one list";
    Bytes joined;
    for (const auto& packet : delivery.packets.packets) {
        EXPECT_LE(packet.bytes.size(), 256u);
        joined.insert(joined.end(), packet.bytes.begin(), packet.bytes.end());
    }
    EXPECT_EQ(joined, sysex);
}

TEST_F(JackService, PanicSendsReachEachDestinationAloneAndByteExact) {
    JackTestPeer first("Synth A", {{"out"}, {"in"}});
    JackTestPeer second("Synth B", {{}, {"in"}});
    const MidiObjectRef firstDestination = waitForDestination(first.inputName(0));
    const MidiObjectRef secondDestination = waitForDestination(second.inputName(0));

    std::vector<Bytes> panic;
    // Five messages for each of 16 channels make the 80 that are awaited below. The channel goes
    // into the low four bits of the status byte, so 0xB0 becomes 0xB3 for channel 3.
    for (std::uint8_t channel = 0; channel < 16; ++channel) {
        for (const Bytes& message : {Bytes{0xB0, 0x7B, 0}, Bytes{0xB0, 0x78, 0}, Bytes{0xB0, 0x79, 0}, Bytes{0xB0, 0x40, 0},
                                     Bytes{0xE0, 0x00, 0x40}}) {
            panic.push_back(message);
            panic.back()[0] |= channel;
        }
    }
    // Both destinations get the same 80 messages, one destination after the other. A send that
    // reached both would leave 160 at each peer.
    for (MidiObjectRef destination : {firstDestination, secondDestination}) {
        for (const Bytes& message : panic) {
            ASSERT_TRUE(service->send(outputPort, destination, MIDIPacketList::fromBytes(message)).ok());
        }
    }
    ASSERT_TRUE(first.waitForReceived(0, 80, 30s));
    ASSERT_TRUE(second.waitForReceived(0, 80, 30s));
    // Leaves time for surplus messages to arrive, which the exact comparisons would then reveal.
    std::this_thread::sleep_for(50ms);
    EXPECT_EQ(first.received(0), panic);
    EXPECT_EQ(second.received(0), panic);
    EXPECT_NE(jack_port_by_name(first.client(), ownPort("Torvane Panic Output 2").c_str()), nullptr)
        << "the second destination has an output port of its own";

    // A source cannot be sent to, and an input port cannot send. The packet lists are empty, so
    // the refusal has to come from the references.
    EXPECT_EQ(service->send(outputPort, waitForSource(first.outputName(0)), MIDIPacketList{}).error(), MidiError::invalidObject);
    EXPECT_EQ(service->send(inputPort, firstDestination, MIDIPacketList{}).error(), MidiError::invalidObject);
}

TEST_F(JackService, APeerCanSendToTheVirtualDestination) {
    JackTestPeer peer("Sequencer", {{"out"}, {}});
    // The peer makes this connection itself, without connectSource, so there is no connection
    // reference and the recorder files the packets under nullopt.
    ASSERT_TRUE(peer.connectOutput(0, ownPort("Torvane")));
    // Messages of two, one and three bytes, so a fixed length would not go unnoticed.
    const std::vector<Bytes> sent{{0xC3, 7}, {0xF8}, {0x93, 60, 1}};
    for (const Bytes& message : sent) ASSERT_TRUE(peer.send(0, message));
    ASSERT_TRUE(eventually([&] { return recorder.packetsFrom(std::nullopt).size() == 3; }));
    EXPECT_EQ(recorder.packetsFrom(std::nullopt), sent);
    EXPECT_EQ(recorder.deliveries().front().port, virtualDestination);
}

TEST_F(JackService, RenamesAndPrettyNamesAreNotifiedAsPropertyChanges) {
    JackTestPeer peer("Mixer", {{"out"}, {}});
    const MidiObjectRef source = waitForSource(peer.outputName(0));
    jack_port_t* port = jack_port_by_name(peer.client(), peer.outputName(0).c_str());
    ASSERT_EQ(jack_port_rename(peer.client(), port, "faders"), 0);
    ASSERT_TRUE(eventually([&] { return recorder.count(MidiNotification::propertyChanged) == 1; }));
    EXPECT_EQ(service->stringProperty(source, MidiProperty::name), "faders") << "the same endpoint, renamed";
    // The id is computed from the full port name, so it changes with the rename while the object
    // reference stays the same.
    EXPECT_EQ(service->integerProperty(source, MidiProperty::uniqueId), stableUniqueId(peer.clientName() + ":faders"));

    ASSERT_EQ(jack_set_property(peer.client(), jack_port_uuid(port), JACK_METADATA_PRETTY_NAME, "Big Faders", "text/plain"), 0);
    // The count is cumulative: the rename made it 1, the pretty name makes it 2.
    ASSERT_TRUE(eventually([&] { return recorder.count(MidiNotification::propertyChanged) == 2; }));
    EXPECT_EQ(service->stringProperty(source, MidiProperty::displayName), "Big Faders");
    jack_remove_property(peer.client(), jack_port_uuid(port), JACK_METADATA_PRETTY_NAME);
}

TEST_F(JackService, AfterDisposeNoCallbackRunsAndTheJackPortsAreGone) {
    JackTestPeer peer("Drums", {{"out"}, {}});
    ASSERT_TRUE(service->connectSource(inputPort, waitForSource(peer.outputName(0)), 9).ok());
    ASSERT_TRUE(peer.connectOutput(0, ownPort("Torvane")));
    peer.setMessagesPerCycle(4);
    // 2000 messages at four a cycle take at least 500 cycles, about 1.3 s at 2.7 ms each, so the
    // stream is meant to be still running when the ports are disposed of.
    for (int i = 0; i < 2000; ++i) ASSERT_TRUE(peer.send(0, {0x99, 36, 100}));
    ASSERT_TRUE(eventually([&] { return !recorder.deliveries().empty(); }));

    ASSERT_TRUE(service->dispose(inputPort).ok());
    ASSERT_TRUE(service->dispose(virtualDestination).ok());
    // Counted only after both disposals have returned; a callback that ran later would raise the
    // number during the sleep.
    const std::size_t delivered = recorder.deliveries().size();
    std::this_thread::sleep_for(100ms);
    EXPECT_EQ(recorder.deliveries().size(), delivered);
    // Disconnected at once; unregistered once their client has gone and the service left the graph.
    EXPECT_TRUE(peer.connectionsOfOutput(0).empty());
    // Disposing of a port makes its reference invalid, so a second attempt is refused.
    EXPECT_EQ(service->dispose(inputPort).error(), MidiError::invalidObject);

    ASSERT_TRUE(service->dispose(client).ok());
    for (const char* name : {"Torvane", "Torvane Input 1", "Torvane Panic Output"}) {
        EXPECT_EQ(jack_port_by_name(peer.client(), ownPort(name).c_str()), nullptr) << name;
    }
    EXPECT_EQ(service->createInputPort(client, "Late", {}).error(), MidiError::invalidObject);
}

TEST_F(JackService, ALastClientThatGoesWhileMonitoringLeavesTheGraphAndTheNextClientIsServed) {
    JackTestPeer keys("Keys", {{"out"}, {}});
    ASSERT_TRUE(service->connectSource(inputPort, waitForSource(keys.outputName(0)), 3).ok());
    // The client goes without disconnecting the source or disposing of its ports first, so this
    // one call has to clear away all of them. The checks that follow do not wait.
    ASSERT_TRUE(service->dispose(client).ok());
    EXPECT_TRUE(keys.connectionsOfOutput(0).empty());
    EXPECT_EQ(jack_port_by_name(keys.client(), ownPort("Torvane").c_str()), nullptr);

    // A program that comes while the service has no client is listed for the next one.
    JackTestPeer pads("Pads", {{"out"}, {}});
    const MidiObjectRef next = must(service->createClient("Torvane Client", recorder.notifyCallback()));
    // Declared on a line of its own because the callback made in the next statement already names
    // it.
    MidiObjectRef destination = noMidiObject;
    destination = must(service->createVirtualDestination(next, "Torvane", recorder.readCallback(destination)));
    EXPECT_NE(waitForSource(pads.outputName(0)), noMidiObject);
    ASSERT_TRUE(pads.connectOutput(0, ownPort("Torvane")));
    ASSERT_TRUE(pads.send(0, {0x99, 38, 90}));
    // The whole record is compared, which works because the keys sent nothing before; a single
    // stray packet would fail it.
    EXPECT_TRUE(eventually([&] { return recorder.packetsFrom(std::nullopt) == std::vector<Bytes>{{0x99, 38, 90}}; }));
}

TEST(JackServiceClosing, TakesTheNamesItGaveItsPortsAlong) {
    // Once any JACK server of this user has died, the others stop forgetting the names of the
    // ports of closing clients.
    {
        JackServerProcess other(JackServerProcess::uniqueName("torvane-died"));
        ASSERT_TRUE(other.running());
        other.kill();
    }
    auto service = JackMidiService::open("Torvane Client");
    ASSERT_NE(service, nullptr);
    const MidiObjectRef client = must(service->createClient("Torvane Client", {}));
    ASSERT_TRUE(service->createVirtualDestination(client, "Torvane", {}).ok());
    JackTestPeer observer("Observer", {});
    jack_port_t* destination = jack_port_by_name(observer.client(), (service->jackClientName() + ":Torvane").c_str());
    ASSERT_NE(destination, nullptr);
    // Fetched while the port exists. Once the service has closed, the port can no longer be looked
    // up by name, and the id is the only way to ask for its metadata.
    const jack_uuid_t uuid = jack_port_uuid(destination);
    // Gives nullopt when the property cannot be read. The text is copied before JACK's own strings
    // are freed.
    const auto prettyName = [&]() -> std::optional<std::string> {
        char* value = nullptr;
        char* type = nullptr;
        if (jack_get_property(uuid, JACK_METADATA_PRETTY_NAME, &value, &type) != 0) return std::nullopt;
        std::string text = value;
        jack_free(value);
        jack_free(type);
        return text;
    };
    ASSERT_EQ(prettyName(), "Torvane");

    // The check after this does not poll, so the name has to be gone by the time the destructor
    // returns.
    service.reset();
    // Port ids come back for later ports of any program; none may inherit the name.
    EXPECT_EQ(prettyName(), std::nullopt);
}

// The server takes a port's metadata along as the port goes, while a closing service forgets the
// names it gave its own ports: neither may leave the server waiting on the metadata database.
TEST(JackServiceClosing, BesideAnotherProgramsPortsComingAndGoingLeavesTheServerAnswering) {
    // Programs with named ports that come and go, one after another. Never activated, and their
    // ports never connected: either makes the server ask every client to recompute latencies, and
    // libjack walks a client's port list for that while the client may be registering a port on
    // another thread.
    std::atomic<bool> stop{false};
    std::atomic<int> programsGone{0};
    std::thread otherPrograms([&] {
        // Each pass opens a client, gives four ports a name and closes it again, so the server
        // keeps removing metadata while the other thread closes services.
        while (!stop) {
            jack_client_t* program = testing::openTestClient("Churn");
            if (program == nullptr) return;
            for (const char* name : {"a", "b", "c", "d"}) {
                jack_port_t* port = jack_port_register(program, name, JACK_DEFAULT_MIDI_TYPE, JackPortIsOutput, 0);
                if (port != nullptr) {
                    jack_set_property(program, jack_port_uuid(port), JACK_METADATA_PRETTY_NAME, "Churn", "text/plain");
                }
            }
            // In the server, the names go with the ports.
            jack_client_close(program);
            ++programsGone;
        }
    });
    std::atomic<int> closed{0};
    std::thread ours([&] {
        // Goes on until both goals are met: at least 60 rounds here and 100 programs gone there.
        // If only 85 have gone after round 60, it continues, so the two kinds of closing really do
        // overlap.
        for (int round = 0; round < 60 || programsGone < 100; ++round) {
            auto service = JackMidiService::open("Torvane Client");
            if (service == nullptr) break;
            const MidiObjectRef client = must(service->createClient("Torvane Client", {}));
            // Eight named ports give each closing service several names to forget, not just one.
            for (int destination = 1; destination <= 8; ++destination) {
                EXPECT_TRUE(service->createVirtualDestination(client, "Torvane " + std::to_string(destination), {}).ok());
            }
            service.reset();
            ++closed;
        }
        // Reached after an early break as well, so the other thread and the wait below are
        // released; the final count of 60 then exposes the shortfall.
        stop = true;
    });
    if (!eventually([&] { return stop.load(); }, 120s)) {
        // Every thread here waits on the server for good: say so and end, rather than hang.
        std::fprintf(stderr, "the server stopped answering after %d services closed\n", closed.load());
        // Returning is no way out: joining would block on the stuck threads, and destroying a
        // joinable std::thread terminates the program. _Exit ends at once without running
        // destructors.
        std::_Exit(1);
    }
    // stop is set by now, so both loops are finished or in their last pass. The threads use the
    // atomics above by reference and must be joined before those go out of scope.
    ours.join();
    otherPrograms.join();
    EXPECT_GE(closed.load(), 60);
    JackTestPeer late("Late", {{"out"}, {}});
    EXPECT_TRUE(late.isOpen()) << "a client opens after all that";
}

TEST(JackServiceLoss, AKilledServerIsReportedAsServiceLost) {
    // A server of its own under a unique name, so killing it leaves the one used by the other
    // tests alone.
    JackServerProcess server(JackServerProcess::uniqueName("torvane-loss"));
    ASSERT_TRUE(server.running());
    ServiceRecorder recorder; // outlives the service, whose thread calls it
    auto service = JackMidiService::open("Torvane Client", server.name());
    ASSERT_NE(service, nullptr);
    const MidiObjectRef client = must(service->createClient("Torvane Client", recorder.notifyCallback()));
    MidiObjectRef inputPort = noMidiObject;
    inputPort = must(service->createInputPort(client, "Torvane Input", recorder.readCallback(inputPort)));

    server.kill();
    ASSERT_TRUE(eventually([&] { return recorder.count(MidiNotification::serviceLost) == 1; }));
    // After the loss the lists are empty and creating is refused, but disposing still succeeds, so
    // a caller can clean up as usual.
    EXPECT_TRUE(service->sources().empty());
    EXPECT_EQ(service->createOutputPort(client, "Out").error(), MidiError::serviceUnavailable);
    EXPECT_TRUE(service->dispose(inputPort).ok());
    // Gives a repeated notification time to arrive; the wait above ended at the first one.
    std::this_thread::sleep_for(50ms);
    EXPECT_EQ(recorder.count(MidiNotification::serviceLost), 1u) << "reported once";
    service.reset();
}

// A server that dies and comes back (a restart, a session manager) is joined again: the same
// objects work on the new server, the clients hear of the setup change, and no port of ours is
// left twice.
TEST(JackServiceLoss, AServerThatComesBackIsJoinedAgainUnderTheSameObjects) {
    // Held in an optional so that the dead server can be destroyed and a new one built in the same
    // variable.
    std::optional<JackServerProcess> server(std::in_place, JackServerProcess::uniqueName("torvane-rejoin"));
    ASSERT_TRUE(server->running());
    const std::string serverName = server->name();
    ServiceRecorder recorder;
    auto service = JackMidiService::open("Torvane Client", serverName);
    ASSERT_NE(service, nullptr);
    const MidiObjectRef client = must(service->createClient("Torvane Client", recorder.notifyCallback()));
    MidiObjectRef inputPort = noMidiObject;
    MidiObjectRef virtualDestination = noMidiObject;
    inputPort = must(service->createInputPort(client, "Torvane Input", recorder.readCallback(inputPort)));
    virtualDestination = must(service->createVirtualDestination(client, "Torvane", recorder.readCallback(virtualDestination)));
    const MidiObjectRef outputPort = must(service->createOutputPort(client, "Torvane Panic Output"));
    {
        // Kept to an inner block so that this peer, a client of the killed server, is gone before
        // the new server starts.
        JackTestPeer keys("Keys", {.outputs = {"out"}}, serverName);
        ASSERT_TRUE(keys.isOpen());
        ASSERT_TRUE(eventually([&] { return service->sources().size() == 1; }));
        ASSERT_TRUE(service->connectSource(inputPort, service->sources().front(), 5).ok());
        server->kill();
        ASSERT_TRUE(eventually([&] { return recorder.count(MidiNotification::serviceLost) == 1; }));
        EXPECT_TRUE(service->sources().empty());
        EXPECT_TRUE(service->destinations().empty());
        EXPECT_GE(recorder.count(MidiNotification::objectRemoved), 1u);
    }
    server.reset();
    // The same name again, because that is the name the service was opened with.
    server.emplace(serverName);
    ASSERT_TRUE(server->running());
    // Waits until the service has joined again before the new peer opens and the ports are listed.
    ASSERT_TRUE(eventually([&] { return recorder.count(MidiNotification::setupChanged) == 1; }));

    JackTestPeer keys("Keys", {.outputs = {"out"}, .inputs = {"in"}}, serverName);
    ASSERT_TRUE(keys.isOpen());
    // Read again after the rejoin, because the new server has the last word on the client's name.
    const std::string ours = service->jackClientName();
    // Every port once, the virtual destination under its pretty name; no monitor port yet.
    EXPECT_EQ(testing::portsOfClient(keys.client(), ours), (std::vector<std::string>{ours + ":Torvane", ours + ":Torvane Input 1", ours + ":Torvane Panic Output"}));
    jack_port_t* destination = jack_port_by_name(keys.client(), (ours + ":Torvane").c_str());
    ASSERT_NE(destination, nullptr);
    char* pretty = nullptr;
    char* type = nullptr;
    ASSERT_EQ(jack_get_property(jack_port_uuid(destination), JACK_METADATA_PRETTY_NAME, &pretty, &type), 0);
    EXPECT_STREQ(pretty, "Torvane");
    jack_free(pretty);
    jack_free(type);

    // The same input port connects the new source; the same virtual destination and output port work.
    ASSERT_TRUE(eventually([&] { return service->sources().size() == 1 && service->destinations().size() == 1; }));
    // The new reference 6 keeps these packets apart from any that belong to the old connection, 5.
    ASSERT_TRUE(service->connectSource(inputPort, service->sources().front(), 6).ok());
    ASSERT_TRUE(keys.send(0, {0x90, 0x3C, 0x40}));
    ASSERT_TRUE(eventually([&] { return recorder.packetsFrom(6).size() == 1; }));
    // From here the peer's output feeds both the input port and the virtual destination. The next
    // message can therefore arrive twice, once under 6 and once under nullopt, and only the latter
    // is counted. The earlier message was sent before this connection, so the expected count is 1.
    ASSERT_TRUE(keys.connectOutput(0, ours + ":Torvane"));
    ASSERT_TRUE(keys.send(0, {0x91, 0x3C, 0x40}));
    ASSERT_TRUE(eventually([&] { return recorder.packetsFrom(std::nullopt).size() == 1; }));
    // Uses the output port made before the loss, with a destination that exists only on the new
    // server.
    EXPECT_TRUE(service->send(outputPort, service->destinations().front(), MIDIPacketList::fromBytes(Bytes{0xB0, 0x7B, 0x00})).ok());
    EXPECT_TRUE(keys.waitForReceived(0, 1, 30s));
    (void)virtualDestination;
    service.reset();
}

} // namespace
} // namespace torvane
