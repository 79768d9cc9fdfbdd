#pragma once

#include <algorithm>
#include <chrono>
#include <mutex>
#include <vector>

#include "JackTestPeer.h"
#include "platform/midi/MidiService.h"

namespace torvane::testing {

// Records what a MIDI service hands to its callbacks, from the service's thread, for the test
// thread to look at.
class ServiceRecorder {
public:
    struct Delivery {
        MidiObjectRef port = noMidiObject;
        MIDIPacketList packets;
        MidiConnectionRef connection;
    };

    MidiNotifyCallback notifyCallback() {
        return [this](MidiNotification notification) {
            std::lock_guard lock(mutex_);
            notifications_.push_back(notification);
        };
    }
    // The read callback of the port; its ref is filled in once the port exists.
    MidiReadCallback readCallback(const MidiObjectRef& port) {
        return [this, &port](const MIDIPacketList& packets, MidiConnectionRef connection) {
            std::lock_guard lock(mutex_);
            deliveries_.push_back({port, packets, connection});
        };
    }

    std::vector<MidiNotification> notifications() const {
        std::lock_guard lock(mutex_);
        return notifications_;
    }
    std::size_t count(MidiNotification notification) const {
        std::lock_guard lock(mutex_);
        return static_cast<std::size_t>(std::count(notifications_.begin(), notifications_.end(), notification));
    }
    std::vector<Delivery> deliveries() const {
        std::lock_guard lock(mutex_);
        return deliveries_;
    }
    // Every packet's bytes from one connection (or from a virtual destination: no connection),
    // in arrival order.
    std::vector<std::vector<std::uint8_t>> packetsFrom(MidiConnectionRef connection) const {
        std::lock_guard lock(mutex_);
        std::vector<std::vector<std::uint8_t>> packets;
        for (const Delivery& delivery : deliveries_) {
            if (delivery.connection != connection) continue;
            for (const MIDIPacket& packet : delivery.packets.packets) packets.push_back(packet.bytes);
        }
        return packets;
    }
    void clear() {
        std::lock_guard lock(mutex_);
        notifications_.clear();
        deliveries_.clear();
    }

private:
    mutable std::mutex mutex_;
    std::vector<MidiNotification> notifications_;
    std::vector<Delivery> deliveries_;
};

} // namespace torvane::testing
