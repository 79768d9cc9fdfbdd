#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/midi/MIDIPacketList.h"

namespace torvane {

// A reference to an object of the MIDI service: a client, a port, an endpoint (source or
// destination), an entity or a device. References are never reused while the service lives.
using MidiObjectRef = std::uint32_t;
inline constexpr MidiObjectRef noMidiObject = 0;

// Why an operation of the service failed.
enum class MidiError {
    invalidObject,      // the reference names no live object of the kind the operation needs
    serviceUnavailable, // the service (server, sequencer) cannot be reached or has gone away
    refused,            // the service turned the request down
};

// The outcome of an operation: a value, or why there is none.
template <typename T>
class [[nodiscard]] MidiResult {
public:
    MidiResult(T value) : value_(std::move(value)) {}
    MidiResult(MidiError error) : error_(error) {}

    bool ok() const { return value_.has_value(); }
    explicit operator bool() const { return ok(); }
    const T& value() const { return *value_; }
    const T& operator*() const { return *value_; }
    T valueOr(T fallback) const { return value_ ? *value_ : std::move(fallback); }
    // Meaningful only when !ok().
    MidiError error() const { return error_; }

private:
    std::optional<T> value_;
    MidiError error_ = MidiError::refused;
};

template <>
class [[nodiscard]] MidiResult<void> {
public:
    MidiResult() = default;
    MidiResult(MidiError error) : error_(error) {}

    bool ok() const { return !error_.has_value(); }
    explicit operator bool() const { return ok(); }
    // Meaningful only when !ok().
    MidiError error() const { return error_.value_or(MidiError::refused); }

private:
    std::optional<MidiError> error_;
};

// Notification message identifiers handed to a client's notification callback. Backends send
// objectAdded, objectRemoved, propertyChanged and serviceLost; connection changes are never
// notified (the engine's own connects must not cause refreshes). Receivers must tolerate other
// values.
enum class MidiNotification : std::int32_t {
    setupChanged = 1,
    objectAdded = 2,
    objectRemoved = 3,
    propertyChanged = 4, // rename, display name
    thruConnectionsChanged = 5,
    serialPortOwnerChanged = 6,
    serviceLost = 7,
};

// Properties of endpoints, entities and devices. uniqueId, offline, isPrivate and protocol are
// integers; the others are text.
enum class MidiProperty {
    uniqueId,
    name,
    displayName,
    manufacturer,
    model,
    offline,
    isPrivate,
    protocol,
};

// The value given when a source was connected to an input port, handed back with every packet
// list that arrives through that connection. Virtual destinations always receive nothing here.
using MidiConnectionRef = std::optional<std::uint32_t>;

using MidiNotifyCallback = std::function<void(MidiNotification)>;
using MidiReadCallback = std::function<void(const MIDIPacketList& packets, MidiConnectionRef connection)>;

// The platform's MIDI service as the engine uses it. Backends: JACK, the ALSA sequencer, and an
// in-memory one for tests.
//
// Threads: every operation may be called from any thread. Notification and read callbacks run on
// a thread of the service (never a real-time thread); they must copy what they need and return
// without blocking. Packets longer than 256 bytes arrive as consecutive packets of at most 256
// bytes in one list.
//
// Listing: sources() and destinations() list the endpoints of the system in a stable order. The
// input and output ports of clients are never listed. Whether a client's own virtual destination
// is listed among the destinations depends on the backend (the in-memory one lists it, JACK and
// ALSA list only other programs' ports); callers must work with either.
//
// Time stamps: each delivered packet carries the wall time its bytes arrived (PacketTime.h) where
// the backend knows it (JACK: the time of the event's frame; ALSA: the event's own real-time stamp,
// else when it was read), 0 where it does not (the in-memory one hands on what it is given).
//
// Unique ids: stable across runs and replugs, always positive, never in 0x60000000–0x6FFFFFFF.
//
// Disposal: dispose() takes a client, a port or a virtual destination. Disposing a client also
// disposes its ports and virtual destinations. Once dispose() returns, no callback of the disposed
// objects is running and none will run again. It must not be called from inside a callback of the
// object it disposes (it would wait for itself).
class MidiService {
public:
    virtual ~MidiService() = default;

    virtual MidiResult<MidiObjectRef> createClient(std::string_view name, MidiNotifyCallback notify) = 0;
    // The read callback receives what arrives from the sources connected to the port.
    virtual MidiResult<MidiObjectRef> createInputPort(MidiObjectRef client, std::string_view name,
                                                      MidiReadCallback read) = 0;
    virtual MidiResult<MidiObjectRef> createOutputPort(MidiObjectRef client, std::string_view name) = 0;
    // A destination that other programs can send to; the read callback receives what they send.
    virtual MidiResult<MidiObjectRef> createVirtualDestination(MidiObjectRef client, std::string_view name,
                                                               MidiReadCallback read) = 0;
    virtual MidiResult<void> dispose(MidiObjectRef object) = 0;

    virtual std::vector<MidiObjectRef> sources() const = 0;
    virtual std::vector<MidiObjectRef> destinations() const = 0;

    // The entity of an endpoint, or the device of an entity; noMidiObject when there is none or it
    // cannot be read.
    virtual MidiObjectRef entityOf(MidiObjectRef endpoint) const = 0;
    virtual MidiObjectRef deviceOf(MidiObjectRef entity) const = 0;

    // Nothing when the property cannot be read: the object is unknown, has no such property, holds
    // a value of the other kind, or (text) the value is empty.
    virtual std::optional<std::int32_t> integerProperty(MidiObjectRef object, MidiProperty property) const = 0;
    virtual std::optional<std::string> stringProperty(MidiObjectRef object, MidiProperty property) const = 0;

    // Connecting a source that is already connected to the port replaces its connection value.
    // Disconnecting one that is not connected fails with invalidObject.
    virtual MidiResult<void> connectSource(MidiObjectRef inputPort, MidiObjectRef source,
                                           MidiConnectionRef connection) = 0;
    virtual MidiResult<void> disconnectSource(MidiObjectRef inputPort, MidiObjectRef source) = 0;

    virtual MidiResult<void> send(MidiObjectRef outputPort, MidiObjectRef destination,
                                  const MIDIPacketList& packets) = 0;
};

} // namespace torvane
