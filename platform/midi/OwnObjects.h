#pragma once

#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/midi/MidiService.h"

namespace torvane {

// Hands out object references that are never reused while the service lives.
class MidiRefCounter {
public:
    MidiObjectRef next() { return next_.fetch_add(1, std::memory_order_relaxed); }

private:
    std::atomic<MidiObjectRef> next_{1};
};

enum class OwnPortKind { input, output, virtualDestination };

struct OwnPort {
    OwnPortKind kind = OwnPortKind::input;
    MidiObjectRef client = noMidiObject;
    std::string name;
};

// The clients and ports a backend created for its users, with their callbacks, and the rule every
// backend keeps: once remove() returns, no callback of the removed objects runs or will run.
// Callbacks are called only through deliver() and notifyAll(), on the backend's service thread.
class OwnObjects {
public:
    explicit OwnObjects(MidiRefCounter& refs) : refs_(refs) {}

    MidiObjectRef addClient(MidiNotifyCallback notify);
    // noMidiObject when client is not a live client.
    MidiObjectRef addPort(MidiObjectRef client, OwnPortKind kind, std::string name, MidiReadCallback read = {});

    bool isClient(MidiObjectRef object) const;
    std::optional<OwnPort> port(MidiObjectRef object) const;
    // The port when it exists and has the kind.
    std::optional<OwnPort> port(MidiObjectRef object, OwnPortKind kind) const;

    // Removes a port, or a client with all its ports; returns the removed ports (refs and records)
    // so the backend can release what it holds for them. Waits while a callback of them runs,
    // unless called from inside a callback on the delivering thread. Empty when unknown.
    struct Removed {
        bool found = false;
        std::vector<std::pair<MidiObjectRef, OwnPort>> ports;
    };
    Removed remove(MidiObjectRef object);
    std::vector<MidiObjectRef> clients() const;

    // Calls the read callback of a live port; nothing when it is gone.
    void deliver(MidiObjectRef port, const MIDIPacketList& packets, MidiConnectionRef connection);
    // Calls every live client's notification callback.
    void notifyAll(MidiNotification notification);

private:
    struct PortRecord {
        OwnPort port;
        std::shared_ptr<MidiReadCallback> read;
    };

    MidiRefCounter& refs_;
    // Held while a callback runs; recursive so a callback may dispose of other objects.
    mutable std::recursive_mutex delivery_;
    mutable std::mutex state_;
    std::map<MidiObjectRef, std::shared_ptr<MidiNotifyCallback>> clients_;
    std::map<MidiObjectRef, PortRecord> ports_;
};

} // namespace torvane
