#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "platform/midi/MIDIPacketList.h"
#include "platform/midi/MidiService.h"

namespace torvane {

using MidiPropertyValue = std::variant<std::int32_t, std::string>;
// The properties of an object; a missing property cannot be read.
using MidiPropertyMap = std::map<MidiProperty, MidiPropertyValue>;

// An endpoint as a test describes it.
struct MemoryMidiEndpoint {
    MidiPropertyMap properties;
    // The properties of the endpoint's entity; none: the endpoint has no entity.
    std::optional<MidiPropertyMap> entity;
    // The properties of the entity's device; none: no device (ignored without an entity).
    std::optional<MidiPropertyMap> device;
    // The reference the endpoint gets; noMidiObject: the next free one.
    MidiObjectRef ref = noMidiObject;
};

// The operations a test can make fail, and the kinds of entries in the record.
enum class MemoryMidiOperation {
    createClient,
    createInputPort,
    createOutputPort,
    createVirtualDestination,
    connect,
    disconnect,
    send,
    dispose,
};

// One operation that took effect, in the order they happened.
struct MemoryMidiRecord {
    MemoryMidiOperation operation;
    // The object created or disposed of, or the port that connected, disconnected or sent.
    MidiObjectRef object = noMidiObject;
    // The source connected or disconnected, or the destination sent to.
    MidiObjectRef target = noMidiObject;
    MidiConnectionRef connection;
    MIDIPacketList packets;
    // The entry in words, naming objects by name, e.g. `connect "Keys" to "Torvane Input" ref 7`.
    std::string text;
};

// An in-process MIDI service for tests: the test adds sources and destinations, delivers packets
// from sources, sends into virtual destinations, raises notifications and makes operations fail;
// the service records every client, port and connection change and every send.
//
// Callbacks run on the thread of the test call that causes them (deliver, sendToDestination,
// notify, or a send to a virtual destination). Every member may be called from any thread.
class MemoryMidiService final : public MidiService {
public:
    MemoryMidiService();
    ~MemoryMidiService() override;
    MemoryMidiService(const MemoryMidiService&) = delete;
    MemoryMidiService& operator=(const MemoryMidiService&) = delete;

    // MidiService
    MidiResult<MidiObjectRef> createClient(std::string_view name, MidiNotifyCallback notify) override;
    MidiResult<MidiObjectRef> createInputPort(MidiObjectRef client, std::string_view name,
                                              MidiReadCallback read) override;
    MidiResult<MidiObjectRef> createOutputPort(MidiObjectRef client, std::string_view name) override;
    MidiResult<MidiObjectRef> createVirtualDestination(MidiObjectRef client, std::string_view name,
                                                       MidiReadCallback read) override;
    MidiResult<void> dispose(MidiObjectRef object) override;
    std::vector<MidiObjectRef> sources() const override;
    std::vector<MidiObjectRef> destinations() const override;
    MidiObjectRef entityOf(MidiObjectRef endpoint) const override;
    MidiObjectRef deviceOf(MidiObjectRef entity) const override;
    std::optional<std::int32_t> integerProperty(MidiObjectRef object, MidiProperty property) const override;
    std::optional<std::string> stringProperty(MidiObjectRef object, MidiProperty property) const override;
    MidiResult<void> connectSource(MidiObjectRef inputPort, MidiObjectRef source,
                                   MidiConnectionRef connection) override;
    MidiResult<void> disconnectSource(MidiObjectRef inputPort, MidiObjectRef source) override;
    MidiResult<void> send(MidiObjectRef outputPort, MidiObjectRef destination, const MIDIPacketList& packets) override;

    // The system's endpoints. Removing a source also ends its connections.
    MidiObjectRef addSource(MemoryMidiEndpoint endpoint);
    MidiObjectRef addDestination(MemoryMidiEndpoint endpoint);
    void removeEndpoint(MidiObjectRef endpoint);
    // Works on endpoints, entities and devices.
    void setProperty(MidiObjectRef object, MidiProperty property, MidiPropertyValue value);
    void removeProperty(MidiObjectRef object, MidiProperty property);

    // Hands the packets, unchanged (any length, their time stamps as given: 0 for no arrival
    // time), to every input port connected to the source, with that connection's value. Returns
    // the number of ports reached.
    std::size_t deliver(MidiObjectRef source, const MIDIPacketList& packets);
    // Another program sending to a virtual destination; false when there is no such destination.
    bool sendToDestination(MidiObjectRef virtualDestination, const MIDIPacketList& packets);
    // Calls the notification callback of every client.
    void notify(MidiNotification notification);

    // The next `times` calls of the operation fail (with MidiError::refused).
    void failNext(MemoryMidiOperation operation, int times = 1);
    // Every call of the operation fails until this is called again with false.
    void setFailing(MemoryMidiOperation operation, bool failing);

    std::vector<MemoryMidiRecord> record() const;
    std::vector<std::string> recordText() const;
    void clearRecord();

    // Sources connected to an input port, in reference order.
    std::vector<MidiObjectRef> connectedSources(MidiObjectRef inputPort) const;
    // A client, port or virtual destination that has not been disposed of.
    bool isLive(MidiObjectRef object) const;

private:
    enum class Kind { client, inputPort, outputPort, virtualDestination, source, destination, entity, device };

    // The callbacks of one object. Held while a callback runs, so dispose() can wait it out.
    struct Callbacks {
        std::mutex running;
        bool disposed = false; // guarded by running
        MidiNotifyCallback notify;
        MidiReadCallback read;
    };

    struct Object {
        Kind kind;
        MidiPropertyMap properties;
        MidiObjectRef owner = noMidiObject; // the client of a port; the endpoint's entity; the entity's device
        std::shared_ptr<Callbacks> callbacks;
    };

    MidiResult<MidiObjectRef> createOwn(Kind kind, MemoryMidiOperation operation, MidiObjectRef client,
                                        std::string_view name, MidiNotifyCallback notify, MidiReadCallback read);
    MidiObjectRef addEndpoint(Kind kind, MemoryMidiEndpoint endpoint);
    MidiObjectRef addPropertyObject(Kind kind, MidiPropertyMap properties, MidiObjectRef owner);
    MidiObjectRef freeRef();
    bool takeFailure(MemoryMidiOperation operation);
    const Object* find(MidiObjectRef ref, std::initializer_list<Kind> kinds) const;
    // Nothing when the object or the property is missing.
    const MidiPropertyValue* propertyValue(MidiObjectRef ref, MidiProperty property) const;
    std::string nameOf(MidiObjectRef ref) const;
    void appendRecord(MemoryMidiOperation operation, MidiObjectRef object, MidiObjectRef target,
                      MidiConnectionRef connection, const MIDIPacketList* packets, std::string text);
    static void run(const std::shared_ptr<Callbacks>& callbacks, const MIDIPacketList& packets,
                    MidiConnectionRef connection);
    static void close(const std::shared_ptr<Callbacks>& callbacks);

    mutable std::mutex mutex_;
    std::map<MidiObjectRef, Object> objects_;
    std::vector<MidiObjectRef> sourceOrder_;
    std::vector<MidiObjectRef> destinationOrder_;
    std::map<std::pair<MidiObjectRef, MidiObjectRef>, MidiConnectionRef> connections_; // (port, source)
    std::map<MemoryMidiOperation, int> failNext_;
    std::map<MemoryMidiOperation, bool> failing_;
    std::vector<MemoryMidiRecord> record_;
    MidiObjectRef nextRef_ = 1;
};

} // namespace torvane
