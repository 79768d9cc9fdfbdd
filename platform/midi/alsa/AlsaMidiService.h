#pragma once

#include <alsa/asoundlib.h>

#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "platform/midi/MidiService.h"
#include "platform/midi/OwnObjects.h"
#include "platform/midi/alsa/AlsaEventCodec.h"
#include "platform/midi/alsa/AlsaEventTime.h"
#include "platform/midi/alsa/AlsaPorts.h"

namespace torvane {

// The MIDI service on the ALSA sequencer.
//
// One sequencer client carries everything. Sources and destinations are the ports of other
// clients that allow subscriptions; entity and device of an endpoint are its client. An input
// port is a port that only we route to (not exported): sources are subscribed to it and each
// event's sender tells which connection it came through. A virtual destination is a port others
// may write and subscribe to; an output port sends to one destination at a time, directly.
// Events become bytes through one decoder per sender. A private port follows System:Announce,
// whose events become notifications.
//
// A reader thread waits on the sequencer, turns events into packet lists stamped with their
// arrival time (an event's own real-time stamp where it came through a queue, else the time it was
// read), and calls the read and notification callbacks.
class AlsaMidiService final : public MidiService {
public:
    // Opens the sequencer as a client named clientName; nothing when there is no sequencer.
    static std::unique_ptr<AlsaMidiService> open(std::string_view clientName);
    ~AlsaMidiService() override;

    MidiResult<MidiObjectRef> createClient(std::string_view name, MidiNotifyCallback notify) override;
    MidiResult<MidiObjectRef> createInputPort(MidiObjectRef client, std::string_view name, MidiReadCallback read) override;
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

    MidiResult<void> connectSource(MidiObjectRef inputPort, MidiObjectRef source, MidiConnectionRef connection) override;
    MidiResult<void> disconnectSource(MidiObjectRef inputPort, MidiObjectRef source) override;
    MidiResult<void> send(MidiObjectRef outputPort, MidiObjectRef destination, const MIDIPacketList& packets) override;

private:
    struct Connection {
        std::uint32_t address = 0;
        MidiConnectionRef connection;
        std::shared_ptr<alsa::EventDecoder> decoder;
    };
    // Where an incoming event goes: a port of ours, with the connection it came through.
    struct Route {
        MidiObjectRef port = noMidiObject;
        MidiConnectionRef connection;
        std::shared_ptr<alsa::EventDecoder> decoder;
    };

    AlsaMidiService(snd_seq_t* sequencer, int stopSignal);
    bool start(std::string_view clientName);
    MidiResult<MidiObjectRef> createPort(MidiObjectRef client, std::string_view name, OwnPortKind kind, unsigned capability,
                                         MidiReadCallback read);

    void readLoop();
    void readPending();
    std::optional<alsa::QueueClockReading> readQueueClock(int queue) const;
    void handleAnnouncement(const snd_seq_event_t& event);
    std::optional<Route> routeOf(const snd_seq_event_t& event);

    std::vector<alsa::PortInfo> queryPorts() const;
    std::optional<alsa::PortInfo> portAt(std::uint32_t address) const;
    std::optional<alsa::PortInfo> livePort(MidiObjectRef endpoint) const;
    std::optional<std::string> clientNameOf(int client) const;
    MidiObjectRef endpointRef(std::uint32_t address) const;
    std::optional<int> seqPortOf(MidiObjectRef port) const;

    snd_seq_t* sequencer_;
    int stopSignal_; // an eventfd that wakes the reader to stop
    int ownClient_ = -1;
    int announcementPort_ = -1;
    std::string clientName_;
    mutable MidiRefCounter refs_; // listing hands out references
    OwnObjects objects_{refs_};

    mutable std::mutex sequencerMutex_; // every use of the sequencer but reading events
    mutable std::mutex stateMutex_;
    mutable std::map<std::uint32_t, MidiObjectRef> endpointRefs_; // by address
    mutable std::map<MidiObjectRef, std::uint32_t> endpointAddresses_;
    mutable std::map<int, MidiObjectRef> clientRefs_; // entity and device, by client number
    std::map<MidiObjectRef, int> seqPorts_;           // our ports
    std::map<std::pair<MidiObjectRef, MidiObjectRef>, Connection> connections_; // (input port, source)
    std::map<MidiObjectRef, std::unique_ptr<alsa::EventEncoder>> encoders_;     // by output port
    // Senders to each virtual destination, reader thread only.
    std::map<std::pair<int, std::uint32_t>, std::shared_ptr<alsa::EventDecoder>> virtualDecoders_;

    std::atomic<bool> lost_{false};
    std::atomic<bool> stopping_{false};
    std::thread reader_;
};

} // namespace torvane
