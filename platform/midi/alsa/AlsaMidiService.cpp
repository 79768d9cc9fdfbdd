/*
 * Connects the application to the ALSA sequencer through one sequencer client, whose ports stand
 * for the ports and virtual destinations that users create. A reader thread polls for events,
 * finds the own port each is meant for, decodes it and hands the packets to objects_, which runs
 * the callbacks while neither stateMutex_ nor sequencerMutex_ is held. The maps of references,
 * connections and codecs are guarded by stateMutex_; where both mutexes are held, stateMutex_ is
 * taken first. Once reading fails, lost_ is set, endpoint lists come back empty, and new clients,
 * ports and sends are refused.
 */
#include "platform/midi/alsa/AlsaMidiService.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "platform/midi/ServicePackets.h"
#include "platform/midi/EndpointProperties.h"
#include "platform/time/WallClock.h"

namespace torvane {

using alsa::PortInfo;

namespace {

constexpr unsigned applicationPortType = SND_SEQ_PORT_TYPE_MIDI_GENERIC | SND_SEQ_PORT_TYPE_APPLICATION;

} // namespace

std::unique_ptr<AlsaMidiService> AlsaMidiService::open(std::string_view clientName) {
    snd_seq_t* sequencer = nullptr;
    // Non-blocking mode makes snd_seq_event_input() return -EAGAIN when nothing is pending, which
    // is how readPending() knows it is done.
    if (snd_seq_open(&sequencer, "default", SND_SEQ_OPEN_DUPLEX, SND_SEQ_NONBLOCK) < 0) return nullptr;
    const int stopSignal = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
    if (stopSignal < 0) {
        snd_seq_close(sequencer);
        return nullptr;
    }
    // From here on the service owns the sequencer handle and the eventfd, so a failed start()
    // closes both through the destructor.
    std::unique_ptr<AlsaMidiService> service(new AlsaMidiService(sequencer, stopSignal));
    if (!service->start(clientName)) return nullptr;
    return service;
}

AlsaMidiService::AlsaMidiService(snd_seq_t* sequencer, int stopSignal) : sequencer_(sequencer), stopSignal_(stopSignal) {}

bool AlsaMidiService::start(std::string_view clientName) {
    clientName_ = std::string(clientName);
    snd_seq_set_client_name(sequencer_, clientName_.c_str());
    ownClient_ = snd_seq_client_id(sequencer_);
    announcementPort_ = snd_seq_create_simple_port(sequencer_, "Announcements",
                                                   SND_SEQ_PORT_CAP_WRITE | SND_SEQ_PORT_CAP_NO_EXPORT,
                                                   SND_SEQ_PORT_TYPE_APPLICATION);
    if (ownClient_ < 0 || announcementPort_ < 0) return false;
    // This subscription brings port and client changes in as ordinary events, which readPending()
    // passes to handleAnnouncement().
    snd_seq_connect_from(sequencer_, announcementPort_, SND_SEQ_CLIENT_SYSTEM, SND_SEQ_PORT_SYSTEM_ANNOUNCE);
    // The thread starts last because it reads sequencer_ and ownClient_, which must be set by
    // then.
    reader_ = std::thread([this] { readLoop(); });
    return true;
}

AlsaMidiService::~AlsaMidiService() {
    // The flag is set before the write, so the reader sees it when poll() wakes. readLoop() never
    // reads the eventfd, so it stays readable and wakes the reader even if it was not yet waiting.
    stopping_ = true;
    const std::uint64_t one = 1;
    (void)!write(stopSignal_, &one, sizeof one);
    // The reader uses both descriptors until it ends, so they are closed after the join. If
    // start() failed, there is no thread to join.
    if (reader_.joinable()) reader_.join();
    snd_seq_close(sequencer_);
    close(stopSignal_);
}

// MARK: Reader thread

void AlsaMidiService::readLoop() {
    std::vector<pollfd> descriptors;
    {
        std::lock_guard lock(sequencerMutex_);
        descriptors.resize(static_cast<std::size_t>(snd_seq_poll_descriptors_count(sequencer_, POLLIN)));
        snd_seq_poll_descriptors(sequencer_, descriptors.data(), static_cast<unsigned>(descriptors.size()), POLLIN);
    }
    descriptors.push_back({stopSignal_, POLLIN, 0});
    while (!stopping_ && !lost_) {
        // There is no timeout: the reader sleeps until an event or the stop signal arrives. After
        // an interrupting signal it goes on to readPending(), which returns at once if nothing is
        // pending.
        if (poll(descriptors.data(), descriptors.size(), -1) < 0 && errno != EINTR) break;
        if (stopping_) break;
        readPending();
    }
}

std::optional<alsa::QueueClockReading> AlsaMidiService::readQueueClock(int queue) const {
    std::lock_guard lock(sequencerMutex_);
    snd_seq_queue_status_t* status = nullptr;
    snd_seq_queue_status_alloca(&status);
    if (snd_seq_get_queue_status(sequencer_, queue, status) < 0) return std::nullopt;
    const snd_seq_real_time_t* queueTime = snd_seq_queue_status_get_real_time(status);
    if (queueTime == nullptr) return std::nullopt;
    // eventArrivalTime() treats the two times as one instant, so any delay between the two
    // readings moves the computed arrival later by as much.
    return alsa::QueueClockReading{*queueTime, SystemWallClock::shared().now()};
}

// Drains the sequencer's input and gathers successive events of the same route into one list. The
// list is delivered when the route changes, before an announcement or a loss is reported, and at
// the end, so callbacks run in the order in which the events came in.
void AlsaMidiService::readPending() {
    MIDIPacketList list;
    Route listRoute;
    std::vector<std::uint8_t> bytes;
    // Each queue's clock is read once for what is pending now.
    std::vector<std::pair<int, std::optional<alsa::QueueClockReading>>> queueClocks;
    const auto queueClock = [&](int queue) {
        const auto known = std::find_if(queueClocks.begin(), queueClocks.end(),
                                        [&](const auto& entry) { return entry.first == queue; });
        if (known != queueClocks.end()) return known->second;
        return queueClocks.emplace_back(queue, readQueueClock(queue)).second;
    };
    const auto flush = [&] {
        if (!list.packets.empty()) objects_.deliver(listRoute.port, list, listRoute.connection);
        list.packets.clear();
    };

    while (true) {
        snd_seq_event_t* event = nullptr;
        const int result = snd_seq_event_input(sequencer_, &event);
        if (result == -EAGAIN) break;
        if (result == -ENOSPC) continue; // the input queue overran; what follows still counts
        // Any other error counts as the loss of the sequencer. Packets already gathered still go
        // out, and lost_ is set before the notification, so a callback that tries to create a port
        // is already told that the service is unavailable. readLoop() ends after this.
        if (result < 0) {
            flush();
            lost_ = true;
            objects_.notifyAll(MidiNotification::serviceLost);
            return;
        }
        if (event->source.client == SND_SEQ_CLIENT_SYSTEM && event->source.port == SND_SEQ_PORT_SYSTEM_ANNOUNCE) {
            flush();
            handleAnnouncement(*event);
            continue;
        }
        const auto route = routeOf(*event);
        if (!route) continue;
        bytes.clear();
        if (!route->decoder->decode(*event, bytes)) continue;
        // The new event is in bytes but not yet in list, so this delivers just the packets of the
        // old route. listRoute may change only afterwards, or those packets would go to the wrong
        // port.
        if (route->port != listRoute.port || route->connection != listRoute.connection) flush();
        listRoute = *route;
        const WallTime readAt = SystemWallClock::shared().now();
        const auto queue = alsa::realTimeStampQueue(*event);
        // A queue's clock is read at its first event of this pass. An event stamped after that
        // reading has a negative age and gets readAt instead.
        const WallTime arrivedAt = alsa::eventArrivalTime(*event, readAt, queue ? queueClock(*queue) : std::nullopt);
        addPacketsAtMost256(list, bytes, packetTimestamp(arrivedAt));
    }
    flush();
}

// Matches the event's destination to one of our ports, then picks the decoder for its sender. A
// virtual destination accepts any sender and reports no connection; an input port accepts
// connected sources only. The route shares ownership of the decoder, so the reader can go on using
// it after the lock is released, even if the connection is removed meanwhile.
std::optional<AlsaMidiService::Route> AlsaMidiService::routeOf(const snd_seq_event_t& event) {
    const std::uint32_t sender = alsa::addressKey(event.source.client, event.source.port);
    std::lock_guard lock(stateMutex_);
    for (const auto& [ref, seqPort] : seqPorts_) {
        if (seqPort != event.dest.port) continue;
        const auto port = objects_.port(ref);
        // dispose() removes the object before its seqPorts_ entry, so for a moment a sequencer
        // port can be without an object; its events are dropped.
        if (!port) return std::nullopt;
        if (port->kind == OwnPortKind::virtualDestination) {
            // Senders can interleave their events at one virtual destination, so each has its own
            // decoder, made at its first event.
            auto& decoder = virtualDecoders_[{seqPort, sender}];
            if (!decoder) decoder = std::make_shared<alsa::EventDecoder>();
            return Route{ref, std::nullopt, decoder};
        }
        for (const auto& [key, connection] : connections_) {
            if (key.first == ref && connection.address == sender) return Route{ref, connection.connection, connection.decoder};
        }
        return std::nullopt; // from a source that is not (or no longer) connected
    }
    return std::nullopt;
}

void AlsaMidiService::handleAnnouncement(const snd_seq_event_t& event) {
    // Our own ports are announced too when they come and go, but those are not passed on as
    // endpoint changes.
    if (event.data.addr.client == ownClient_) return;
    const auto type = static_cast<snd_seq_event_type_t>(event.type);
    if (type == SND_SEQ_EVENT_PORT_EXIT) {
        // The endpoint is gone: its reference no longer names anything.
        std::lock_guard lock(stateMutex_);
        const std::uint32_t address = alsa::addressKey(event.data.addr.client, event.data.addr.port);
        // Both directions of the mapping go together, so a port that later appears at this address
        // gets a new reference from endpointRef().
        if (const auto found = endpointRefs_.find(address); found != endpointRefs_.end()) {
            endpointAddresses_.erase(found->second);
            endpointRefs_.erase(found);
        }
        // A decoder carries state between events, so a later port at this address must start with
        // a fresh one.
        std::erase_if(virtualDecoders_, [&](const auto& entry) { return entry.first.second == address; });
    }
    // This comes after the maps are updated and stateMutex_ is released, because a callback may
    // call sources(), which locks it again.
    if (const auto notification = alsa::notificationForAnnouncement(type)) objects_.notifyAll(*notification);
}

// MARK: Ports of other clients

std::vector<PortInfo> AlsaMidiService::queryPorts() const {
    std::vector<PortInfo> ports;
    if (lost_) return ports;
    std::lock_guard lock(sequencerMutex_);
    snd_seq_client_info_t* client = nullptr;
    snd_seq_port_info_t* port = nullptr;
    snd_seq_client_info_alloca(&client);
    snd_seq_port_info_alloca(&port);
    // The query functions return the next number above the one set, so -1 starts before the first
    // client, and likewise before the first port of each client.
    snd_seq_client_info_set_client(client, -1);
    while (snd_seq_query_next_client(sequencer_, client) >= 0) {
        const int number = snd_seq_client_info_get_client(client);
        snd_seq_port_info_set_client(port, number);
        snd_seq_port_info_set_port(port, -1);
        while (snd_seq_query_next_port(sequencer_, port) >= 0) {
            ports.push_back({number, snd_seq_port_info_get_port(port), snd_seq_client_info_get_name(client),
                             snd_seq_port_info_get_name(port), snd_seq_port_info_get_capability(port)});
        }
    }
    return ports;
}

std::optional<std::string> AlsaMidiService::clientNameOf(int client) const {
    std::lock_guard lock(sequencerMutex_);
    snd_seq_client_info_t* info = nullptr;
    snd_seq_client_info_alloca(&info);
    if (snd_seq_get_any_client_info(sequencer_, client, info) < 0) return std::nullopt;
    return readableText(snd_seq_client_info_get_name(info));
}

std::optional<PortInfo> AlsaMidiService::portAt(std::uint32_t address) const {
    // An address holds the client above the low eight bits and the port in them: 0x8001 is client
    // 128, port 1.
    const int client = static_cast<int>(address >> 8);
    const int portNumber = static_cast<int>(address & 0xFF);
    // clientNameOf() locks sequencerMutex_ itself, so it has to run before the lock below.
    auto clientName = clientNameOf(client);
    std::lock_guard lock(sequencerMutex_);
    snd_seq_port_info_t* port = nullptr;
    snd_seq_port_info_alloca(&port);
    if (!clientName || snd_seq_get_any_port_info(sequencer_, client, portNumber, port) < 0) return std::nullopt;
    return PortInfo{client, portNumber, std::move(*clientName), snd_seq_port_info_get_name(port),
                    snd_seq_port_info_get_capability(port)};
}

// Returns the reference of an address and makes one at first sight, so repeated listings give the
// same reference until the port exits. A port that is both source and destination has a single
// reference.
MidiObjectRef AlsaMidiService::endpointRef(std::uint32_t address) const {
    std::lock_guard lock(stateMutex_);
    auto& ref = endpointRefs_[address];
    if (ref == noMidiObject) {
        ref = refs_.next();
        endpointAddresses_[ref] = address;
    }
    // The client gets its reference along with its first endpoint; entityOf() and deviceOf() rely
    // on this entry.
    auto& client = clientRefs_[static_cast<int>(address >> 8)];
    if (client == noMidiObject) client = refs_.next();
    return ref;
}

std::vector<MidiObjectRef> AlsaMidiService::sources() const {
    std::vector<MidiObjectRef> refs;
    for (const PortInfo& port : queryPorts()) {
        if (alsa::isListedSource(port, ownClient_)) refs.push_back(endpointRef(alsa::addressKey(port.client, port.port)));
    }
    return refs;
}

std::vector<MidiObjectRef> AlsaMidiService::destinations() const {
    std::vector<MidiObjectRef> refs;
    for (const PortInfo& port : queryPorts()) {
        if (alsa::isListedDestination(port, ownClient_)) refs.push_back(endpointRef(alsa::addressKey(port.client, port.port)));
    }
    return refs;
}

// Resolves a reference to the port's current details by asking the sequencer each time, so a
// renamed port shows its new name. Gives nothing after a loss, for a reference that is not an
// endpoint, or when the port no longer answers.
std::optional<PortInfo> AlsaMidiService::livePort(MidiObjectRef endpoint) const {
    if (lost_) return std::nullopt;
    std::uint32_t address = 0;
    {
        std::lock_guard lock(stateMutex_);
        const auto found = endpointAddresses_.find(endpoint);
        if (found == endpointAddresses_.end()) return std::nullopt;
        address = found->second;
    }
    return portAt(address);
}

MidiObjectRef AlsaMidiService::entityOf(MidiObjectRef endpoint) const {
    const auto port = livePort(endpoint);
    if (!port) return noMidiObject;
    std::lock_guard lock(stateMutex_);
    // livePort() succeeds only for addresses that endpointRef() has seen, so the client already
    // has its reference here.
    return clientRefs_[port->client];
}

MidiObjectRef AlsaMidiService::deviceOf(MidiObjectRef entity) const {
    std::lock_guard lock(stateMutex_);
    for (const auto& [client, ref] : clientRefs_) {
        // One sequencer client stands for both the entity and its device, so a known entity is its
        // own device.
        if (ref == entity) return entity;
    }
    return noMidiObject;
}

std::optional<std::int32_t> AlsaMidiService::integerProperty(MidiObjectRef object, MidiProperty property) const {
    if (const auto port = livePort(object)) return alsa::portIntegerProperty(*port, property);
    // For an own port the value is derived from the sequencer client's name and the port's name,
    // joined as in "App:In".
    if (const auto own = objects_.port(object)) return endpointIntegerProperty(clientName_ + ":" + own->name, property);
    return std::nullopt;
}

std::optional<std::string> AlsaMidiService::stringProperty(MidiObjectRef object, MidiProperty property) const {
    const bool isName = property == MidiProperty::name || property == MidiProperty::displayName;
    if (const auto port = livePort(object)) return alsa::portStringProperty(*port, property);
    if (const auto own = objects_.port(object)) return isName ? readableText(own->name) : std::nullopt;
    // What remains can only be the reference of another client, and of its properties just the
    // name can be answered.
    if (!isName || deviceOf(object) == noMidiObject) return std::nullopt;
    int client = -1;
    {
        std::lock_guard lock(stateMutex_);
        for (const auto& [number, ref] : clientRefs_) {
            if (ref == object) client = number;
        }
    }
    return clientNameOf(client);
}

// MARK: Own objects

MidiResult<MidiObjectRef> AlsaMidiService::createClient(std::string_view, MidiNotifyCallback notify) {
    // The sequencer client was named when the service opened; each client of the service shares it.
    if (lost_) return MidiError::serviceUnavailable;
    return objects_.addClient(std::move(notify));
}

// Works in three steps: the record in objects_, the sequencer port, and the seqPorts_ entry that
// links them. Until that entry exists, routeOf() finds no match and events for the port are
// dropped. If the second step fails, the first is undone.
MidiResult<MidiObjectRef> AlsaMidiService::createPort(MidiObjectRef client, std::string_view name, OwnPortKind kind,
                                                     unsigned capability, MidiReadCallback read) {
    if (lost_) return MidiError::serviceUnavailable;
    const MidiObjectRef port = objects_.addPort(client, kind, std::string(name), std::move(read));
    if (port == noMidiObject) return MidiError::invalidObject;
    int seqPort = -1;
    {
        std::lock_guard lock(sequencerMutex_);
        seqPort = snd_seq_create_simple_port(sequencer_, std::string(name).c_str(), capability, applicationPortType);
    }
    if (seqPort < 0) {
        (void)objects_.remove(port);
        return MidiError::refused;
    }
    std::lock_guard lock(stateMutex_);
    seqPorts_[port] = seqPort;
    // Each output port keeps its own encoder, because a message cut at the end of one send() is
    // completed by the next one on that port.
    if (kind == OwnPortKind::output) encoders_[port] = std::make_unique<alsa::EventEncoder>();
    return port;
}

MidiResult<MidiObjectRef> AlsaMidiService::createInputPort(MidiObjectRef client, std::string_view name, MidiReadCallback read) {
    // Writable, but not open to subscriptions: only we route sources to it.
    return createPort(client, name, OwnPortKind::input, SND_SEQ_PORT_CAP_WRITE, std::move(read));
}

MidiResult<MidiObjectRef> AlsaMidiService::createOutputPort(MidiObjectRef client, std::string_view name) {
    // Without SND_SEQ_PORT_CAP_SUBS_READ other clients cannot subscribe to this port; send()
    // addresses each destination itself.
    return createPort(client, name, OwnPortKind::output, SND_SEQ_PORT_CAP_READ, {});
}

MidiResult<MidiObjectRef> AlsaMidiService::createVirtualDestination(MidiObjectRef client, std::string_view name,
                                                                   MidiReadCallback read) {
    // SND_SEQ_PORT_CAP_SUBS_WRITE lets other clients connect their own ports to this one.
    return createPort(client, name, OwnPortKind::virtualDestination, SND_SEQ_PORT_CAP_WRITE | SND_SEQ_PORT_CAP_SUBS_WRITE,
                      std::move(read));
}

std::optional<int> AlsaMidiService::seqPortOf(MidiObjectRef port) const {
    std::lock_guard lock(stateMutex_);
    const auto found = seqPorts_.find(port);
    if (found == seqPorts_.end()) return std::nullopt;
    return found->second;
}

MidiResult<void> AlsaMidiService::dispose(MidiObjectRef object) {
    const OwnObjects::Removed removed = objects_.remove(object);
    if (!removed.found) return MidiError::invalidObject;
    // For a client, removed.ports lists all its ports. Their sequencer numbers are gathered under
    // stateMutex_ and deleted later under sequencerMutex_, so the two are not held together.
    std::vector<int> seqPorts;
    {
        std::lock_guard lock(stateMutex_);
        for (const auto& [ref, port] : removed.ports) {
            if (const auto found = seqPorts_.find(ref); found != seqPorts_.end()) {
                seqPorts.push_back(found->second);
                seqPorts_.erase(found);
            }
            std::erase_if(connections_, [&](const auto& entry) { return entry.first.first == ref; });
            encoders_.erase(ref);
        }
    }
    if (!lost_) {
        // Deleting a port also ends its subscriptions.
        std::lock_guard lock(sequencerMutex_);
        for (int seqPort : seqPorts) snd_seq_delete_simple_port(sequencer_, seqPort);
    }
    return {};
}

// MARK: Connections and sends

MidiResult<void> AlsaMidiService::connectSource(MidiObjectRef inputPort, MidiObjectRef source, MidiConnectionRef connection) {
    if (!objects_.port(inputPort, OwnPortKind::input)) return MidiError::invalidObject;
    const auto seqPort = seqPortOf(inputPort);
    const auto port = livePort(source);
    if (!seqPort || !port || !alsa::isListedSource(*port, ownClient_)) return MidiError::invalidObject;
    {
        std::lock_guard lock(stateMutex_);
        if (const auto found = connections_.find({inputPort, source}); found != connections_.end()) {
            // Connecting the same pair again replaces just the connection reference; the
            // subscription and the decoder, with any message in progress, stay.
            found->second.connection = connection;
            return {};
        }
    }
    int result = 0;
    {
        std::lock_guard lock(sequencerMutex_);
        result = snd_seq_connect_from(sequencer_, *seqPort, port->client, port->port);
    }
    // -EBUSY means that the subscription already exists, which is as good as having made it.
    if (result < 0 && result != -EBUSY) return MidiError::refused;
    std::lock_guard lock(stateMutex_);
    // Until this entry is stored, routeOf() takes the source as not connected and drops its
    // events.
    connections_[{inputPort, source}] = {alsa::addressKey(port->client, port->port), connection,
                                         std::make_shared<alsa::EventDecoder>()};
    return {};
}

MidiResult<void> AlsaMidiService::disconnectSource(MidiObjectRef inputPort, MidiObjectRef source) {
    const auto seqPort = seqPortOf(inputPort);
    Connection removed;
    {
        std::lock_guard lock(stateMutex_);
        const auto found = connections_.find({inputPort, source});
        if (!seqPort || found == connections_.end()) return MidiError::invalidObject;
        // The address is taken from the connection, since endpointRefs_ forgets the source once
        // its port has exited. With the entry erased first, events still pending from it find no
        // route.
        removed = found->second;
        connections_.erase(found);
    }
    if (!lost_) {
        // The source may be gone already, and its subscription with it.
        std::lock_guard lock(sequencerMutex_);
        snd_seq_disconnect_from(sequencer_, *seqPort, static_cast<int>(removed.address >> 8),
                                static_cast<int>(removed.address & 0xFF));
    }
    return {};
}

MidiResult<void> AlsaMidiService::send(MidiObjectRef outputPort, MidiObjectRef destination, const MIDIPacketList& packets) {
    if (!objects_.port(outputPort, OwnPortKind::output)) return MidiError::invalidObject;
    if (lost_) return MidiError::serviceUnavailable;
    const auto seqPort = seqPortOf(outputPort);
    const auto port = livePort(destination);
    if (!seqPort || !port || !alsa::isListedDestination(*port, ownClient_)) return MidiError::invalidObject;

    // Both locks last for the whole list, so sends from two threads cannot mix their bytes in one
    // encoder or interleave their events.
    std::lock_guard stateLock(stateMutex_);
    alsa::EventEncoder* encoder = encoders_.at(outputPort).get();
    std::lock_guard lock(sequencerMutex_);
    bool delivered = true;
    for (const MIDIPacket& packet : packets.packets) {
        encoder->encode(packet.bytes, [&](snd_seq_event_t& event) {
            snd_seq_ev_set_source(&event, *seqPort);
            snd_seq_ev_set_dest(&event, port->client, port->port);
            // Direct events bypass the queues and go out at once; the packets' time stamps play no
            // part.
            snd_seq_ev_set_direct(&event);
            // The output call stands before the && so that later events are still sent after one
            // has failed. The result is then refused, although some events may have arrived.
            delivered = snd_seq_event_output_direct(sequencer_, &event) >= 0 && delivered;
        });
    }
    if (!delivered) return MidiError::refused;
    return {};
}

} // namespace torvane
