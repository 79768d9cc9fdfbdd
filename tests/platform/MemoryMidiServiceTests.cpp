#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <string>
#include <thread>
#include <vector>

#include "platform/midi/memory/MemoryMidiService.h"

namespace torvane {
namespace {

using namespace std::chrono_literals;

struct Reading {
    std::vector<MIDIPacketList> lists;
    std::vector<MidiConnectionRef> connections;

    MidiReadCallback callback() {
        return [this](const MIDIPacketList& packets, MidiConnectionRef connection) {
            lists.push_back(packets);
            connections.push_back(connection);
        };
    }
};

MIDIPacketList bytes(std::vector<std::uint8_t> data) { return MIDIPacketList::fromBytes(data); }

MemoryMidiEndpoint named(std::string name) { return {.properties = {{MidiProperty::name, std::move(name)}}}; }

// A source, a destination, and a client with one input and one output port.
struct SmallSession {
    MemoryMidiService service;
    MidiObjectRef source = service.addSource(named("Keys"));
    MidiObjectRef synth = service.addDestination(named("Synth"));
    MidiObjectRef client = *service.createClient("Client", {});
    MidiObjectRef input = *service.createInputPort(client, "In", {});
    MidiObjectRef output = *service.createOutputPort(client, "Out");
};

TEST(MemoryMidiService, RecordsAScriptedSessionInOrder) {
    MemoryMidiService service;
    const MidiObjectRef keys = service.addSource(named("Keys"));
    const MidiObjectRef pads = service.addSource(named("Pads"));
    const MidiObjectRef synth = service.addDestination(named("Synth"));

    Reading input;
    Reading virtualInput;
    const MidiObjectRef client = *service.createClient("Torvane Client", {});
    const MidiObjectRef destination = *service.createVirtualDestination(client, "Torvane", virtualInput.callback());
    const MidiObjectRef inputPort = *service.createInputPort(client, "Torvane Input", input.callback());
    const MidiObjectRef outputPort = *service.createOutputPort(client, "Torvane Panic Output");

    ASSERT_TRUE(service.connectSource(inputPort, keys, keys).ok());
    ASSERT_TRUE(service.connectSource(inputPort, pads, std::nullopt).ok());
    std::vector<std::uint8_t> longSysex(300, 0x11);
    longSysex.front() = 0xF0;
    longSysex.back() = 0xF7;
    EXPECT_EQ(service.deliver(keys, bytes(longSysex)), 1u);
    EXPECT_EQ(service.deliver(pads, bytes({0x90, 0x3C, 0x7F})), 1u);
    EXPECT_EQ(service.deliver(synth, bytes({0xF8})), 0u); // nothing connected to it

    MIDIPacketList panic = bytes({0xB0, 0x7B, 0x00});
    panic.add(std::vector<std::uint8_t>{0xE0, 0x00, 0x40});
    ASSERT_TRUE(service.send(outputPort, synth, panic).ok());
    ASSERT_TRUE(service.disconnectSource(inputPort, keys).ok());
    ASSERT_TRUE(service.dispose(inputPort).ok());
    ASSERT_TRUE(service.dispose(outputPort).ok());
    ASSERT_TRUE(service.dispose(destination).ok());
    ASSERT_TRUE(service.dispose(client).ok());

    EXPECT_EQ(service.recordText(), (std::vector<std::string>{
                                        "client \"Torvane Client\"",
                                        "virtual destination \"Torvane\"",
                                        "input port \"Torvane Input\"",
                                        "output port \"Torvane Panic Output\"",
                                        "connect \"Keys\" to \"Torvane Input\" ref " + std::to_string(keys),
                                        "connect \"Pads\" to \"Torvane Input\" ref none",
                                        "send to \"Synth\" via \"Torvane Panic Output\": B0 7B 00 | E0 00 40",
                                        "disconnect \"Keys\" from \"Torvane Input\"",
                                        "dispose \"Torvane Input\"",
                                        "dispose \"Torvane Panic Output\"",
                                        "dispose \"Torvane\"",
                                        "dispose \"Torvane Client\"",
                                    }));
    const MemoryMidiRecord sent = service.record().at(6);
    EXPECT_EQ(sent.operation, MemoryMidiOperation::send);
    EXPECT_EQ(sent.object, outputPort);
    EXPECT_EQ(sent.target, synth);
    EXPECT_EQ(sent.packets, panic);

    // Packets arrive unchanged, whatever their length, with each connection's value.
    ASSERT_EQ(input.lists.size(), 2u);
    EXPECT_EQ(input.lists[0], bytes(longSysex));
    EXPECT_EQ(input.connections, (std::vector<MidiConnectionRef>{keys, std::nullopt}));
    EXPECT_TRUE(virtualInput.lists.empty());
}

TEST(MemoryMidiService, ListsEndpointsAndReadsPropertiesThatExist) {
    MemoryMidiService service;
    const MidiObjectRef source = service.addSource({
        .properties = {{MidiProperty::uniqueId, 4711},
                       {MidiProperty::name, std::string("Port 1")},
                       {MidiProperty::displayName, std::string("")},
                       {MidiProperty::manufacturer, 12}}, // the wrong kind of value
        .entity = MidiPropertyMap{{MidiProperty::name, std::string("Keystation")}},
        .device = MidiPropertyMap{{MidiProperty::name, std::string("USB Hub")}},
        .ref = 0x1234ABCD,
    });
    const MidiObjectRef bare = service.addSource({});
    const MidiObjectRef client = *service.createClient("Torvane Client", {});
    const MidiObjectRef destination = *service.createVirtualDestination(client, "Torvane", {});
    ASSERT_TRUE(service.createInputPort(client, "Torvane Input", {}).ok());

    EXPECT_EQ(source, 0x1234ABCDu);
    EXPECT_EQ(service.sources(), (std::vector<MidiObjectRef>{source, bare})); // own ports are not listed
    EXPECT_EQ(service.destinations(), (std::vector<MidiObjectRef>{destination}));
    EXPECT_EQ(service.stringProperty(destination, MidiProperty::displayName), "Torvane");
    EXPECT_GT(service.integerProperty(destination, MidiProperty::uniqueId).value_or(0), 0);

    EXPECT_EQ(service.integerProperty(source, MidiProperty::uniqueId), 4711);
    EXPECT_EQ(service.stringProperty(source, MidiProperty::name), "Port 1");
    EXPECT_EQ(service.stringProperty(source, MidiProperty::displayName), std::nullopt); // empty
    EXPECT_EQ(service.stringProperty(source, MidiProperty::manufacturer), std::nullopt); // an integer
    EXPECT_EQ(service.integerProperty(source, MidiProperty::name), std::nullopt);        // text
    EXPECT_EQ(service.integerProperty(source, MidiProperty::offline), std::nullopt);     // missing
    EXPECT_EQ(service.stringProperty(0xDEAD, MidiProperty::name), std::nullopt);         // no object

    const MidiObjectRef entity = service.entityOf(source);
    EXPECT_EQ(service.stringProperty(entity, MidiProperty::name), "Keystation");
    EXPECT_EQ(service.stringProperty(service.deviceOf(entity), MidiProperty::name), "USB Hub");
    EXPECT_EQ(service.entityOf(bare), noMidiObject);
    EXPECT_EQ(service.deviceOf(noMidiObject), noMidiObject);

    service.setProperty(source, MidiProperty::offline, 1);
    service.removeProperty(source, MidiProperty::uniqueId);
    EXPECT_EQ(service.integerProperty(source, MidiProperty::offline), 1);
    EXPECT_EQ(service.integerProperty(source, MidiProperty::uniqueId), std::nullopt);

    service.removeEndpoint(source);
    EXPECT_EQ(service.sources(), (std::vector<MidiObjectRef>{bare}));
    EXPECT_EQ(service.stringProperty(entity, MidiProperty::name), std::nullopt);
}

TEST(MemoryMidiService, InjectedFailuresRefuseAndLeaveNoTrace) {
    struct Case {
        MemoryMidiOperation operation;
        const char* name;
    };
    for (const Case c : {Case{MemoryMidiOperation::createClient, "client"},
                         Case{MemoryMidiOperation::createInputPort, "input port"},
                         Case{MemoryMidiOperation::createOutputPort, "output port"},
                         Case{MemoryMidiOperation::createVirtualDestination, "virtual destination"},
                         Case{MemoryMidiOperation::connect, "connect"},
                         Case{MemoryMidiOperation::disconnect, "disconnect"},
                         Case{MemoryMidiOperation::send, "send"},
                         Case{MemoryMidiOperation::dispose, "dispose"}}) {
        SCOPED_TRACE(c.name);
        SmallSession session;
        auto& [service, source, synth, client, input, output] = session;
        ASSERT_TRUE(service.connectSource(input, source, source).ok());
        service.clearRecord();

        auto attempt = [&]() -> bool {
            switch (c.operation) {
            case MemoryMidiOperation::createClient: return service.createClient("Other", {}).ok();
            case MemoryMidiOperation::createInputPort: return service.createInputPort(client, "In 2", {}).ok();
            case MemoryMidiOperation::createOutputPort: return service.createOutputPort(client, "Out 2").ok();
            case MemoryMidiOperation::createVirtualDestination:
                return service.createVirtualDestination(client, "Virtual", {}).ok();
            case MemoryMidiOperation::connect: return service.connectSource(input, source, source).ok();
            case MemoryMidiOperation::disconnect: return service.disconnectSource(input, source).ok();
            case MemoryMidiOperation::send: return service.send(output, synth, bytes({0xF8})).ok();
            case MemoryMidiOperation::dispose: return service.dispose(output).ok();
            }
            return false;
        };

        service.setFailing(c.operation, true);
        EXPECT_FALSE(attempt());
        EXPECT_FALSE(attempt());
        service.setFailing(c.operation, false);
        service.failNext(c.operation, 2);
        EXPECT_FALSE(attempt());
        EXPECT_FALSE(attempt());
        EXPECT_TRUE(service.recordText().empty());
        EXPECT_EQ(service.connectedSources(input), (std::vector<MidiObjectRef>{source}));
        EXPECT_TRUE(attempt()); // the injected failures are used up
        EXPECT_EQ(service.record().size(), 1u);
    }
}

TEST(MemoryMidiService, ReportsWhyAnOperationFailed) {
    SmallSession session;
    auto& [service, source, synth, client, input, output] = session;

    service.failNext(MemoryMidiOperation::connect);
    EXPECT_EQ(service.connectSource(input, source, std::nullopt).error(), MidiError::refused);
    EXPECT_EQ(service.createInputPort(source, "In", {}).error(), MidiError::invalidObject);
    EXPECT_EQ(service.connectSource(output, source, std::nullopt).error(), MidiError::invalidObject);
    EXPECT_EQ(service.connectSource(input, synth, std::nullopt).error(), MidiError::invalidObject);
    EXPECT_EQ(service.disconnectSource(input, source).error(), MidiError::invalidObject); // not connected
    EXPECT_EQ(service.send(input, synth, bytes({0xF8})).error(), MidiError::invalidObject);
    EXPECT_EQ(service.send(output, source, bytes({0xF8})).error(), MidiError::invalidObject);
    EXPECT_EQ(service.dispose(source).error(), MidiError::invalidObject); // not ours to dispose
    ASSERT_TRUE(service.dispose(input).ok());
    EXPECT_EQ(service.dispose(input).error(), MidiError::invalidObject);
    EXPECT_EQ(service.connectSource(input, source, std::nullopt).error(), MidiError::invalidObject);
}

TEST(MemoryMidiService, VirtualDestinationsReceiveOtherProgramsAndOwnSends) {
    MemoryMidiService service;
    Reading virtualInput;
    const MidiObjectRef client = *service.createClient("Client", {});
    const MidiObjectRef destination = *service.createVirtualDestination(client, "Torvane", virtualInput.callback());
    const MidiObjectRef output = *service.createOutputPort(client, "Out");

    EXPECT_TRUE(service.sendToDestination(destination, bytes({0x90, 0x40, 0x10})));
    ASSERT_TRUE(service.send(output, destination, bytes({0xFA})).ok());
    EXPECT_FALSE(service.sendToDestination(output, bytes({0xFA}))); // not a virtual destination
    EXPECT_EQ(virtualInput.lists, (std::vector<MIDIPacketList>{bytes({0x90, 0x40, 0x10}), bytes({0xFA})}));
    EXPECT_EQ(virtualInput.connections, (std::vector<MidiConnectionRef>{std::nullopt, std::nullopt}));
}

TEST(MemoryMidiService, NothingReachesDisposedObjects) {
    MemoryMidiService service;
    const MidiObjectRef source = service.addSource(named("Keys"));
    std::vector<MidiNotification> firstHeard;
    std::vector<MidiNotification> secondHeard;
    Reading input;
    Reading virtualInput;
    const MidiObjectRef first = *service.createClient("First", [&](MidiNotification n) { firstHeard.push_back(n); });
    const MidiObjectRef second = *service.createClient("Second", [&](MidiNotification n) { secondHeard.push_back(n); });
    const MidiObjectRef port = *service.createInputPort(first, "In", input.callback());
    const MidiObjectRef destination = *service.createVirtualDestination(first, "Torvane", virtualInput.callback());
    ASSERT_TRUE(service.connectSource(port, source, source).ok());

    service.notify(MidiNotification::objectAdded);
    service.notify(MidiNotification{8});
    EXPECT_EQ(firstHeard, (std::vector<MidiNotification>{MidiNotification::objectAdded, MidiNotification{8}}));

    ASSERT_TRUE(service.dispose(first).ok()); // takes its port and virtual destination with it
    EXPECT_FALSE(service.isLive(port));
    EXPECT_FALSE(service.isLive(destination));
    EXPECT_TRUE(service.destinations().empty());
    EXPECT_EQ(service.deliver(source, bytes({0x90, 0x3C, 0x7F})), 0u);
    EXPECT_FALSE(service.sendToDestination(destination, bytes({0xF8})));
    service.notify(MidiNotification::objectRemoved);

    EXPECT_TRUE(input.lists.empty());
    EXPECT_TRUE(virtualInput.lists.empty());
    EXPECT_EQ(firstHeard.size(), 2u);
    EXPECT_EQ(secondHeard.size(), 3u);
    EXPECT_TRUE(service.isLive(second));
}

TEST(MemoryMidiService, DisposeWaitsForARunningCallbackAndNoneRunsAfterIt) {
    MemoryMidiService service;
    const MidiObjectRef source = service.addSource(named("Keys"));
    const MidiObjectRef client = *service.createClient("Client", {});
    std::atomic<bool> inside = false;
    std::atomic<bool> disposed = false;
    std::atomic<int> callsAfterDispose = 0;
    std::promise<void> entered;
    bool firstCall = true; // only touched by callbacks, which run one at a time
    const MidiObjectRef port = *service.createInputPort(client, "In", [&](const MIDIPacketList&, MidiConnectionRef) {
        inside = true;
        if (disposed) {
            ++callsAfterDispose;
        }
        if (std::exchange(firstCall, false)) {
            entered.set_value();
            std::this_thread::sleep_for(20ms); // still running when dispose is called
        }
        inside = false;
    });
    ASSERT_TRUE(service.connectSource(port, source, source).ok());

    std::atomic<bool> stop = false;
    std::thread serviceThread([&] {
        while (!stop) {
            service.deliver(source, bytes({0xF8}));
        }
    });
    entered.get_future().wait();
    ASSERT_TRUE(service.dispose(port).ok());
    EXPECT_FALSE(inside);
    disposed = true;
    std::this_thread::sleep_for(5ms);
    stop = true;
    serviceThread.join();
    EXPECT_EQ(callsAfterDispose, 0);
}

} // namespace
} // namespace torvane
