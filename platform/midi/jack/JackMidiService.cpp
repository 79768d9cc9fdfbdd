/*
 * Runs MIDI endpoints over one JACK client. JACK's notification callbacks only mark the port scan
 * stale, post events and wake the service thread, which delivers input, tells port changes, and
 * closes and reopens the client after a loss. Calls from outside hold clientMutex_ shared while
 * they use client_, and take portsMutex_ after it for the slots that tie service ports to JACK
 * ports. Input passes from the process callback through the bridge's ring, each record tagged with
 * slot and generation, so that what a former user of a slot left behind is dropped.
 */
#include "platform/midi/jack/JackMidiService.h"

#include <jack/midiport.h>
#include <pthread.h>

#include <algorithm>
#include <cerrno>
#include <chrono>

#include "platform/midi/EndpointProperties.h"
#include "platform/midi/ServicePackets.h"
#include "platform/midi/jack/JackPrettyName.h"
#include "platform/midi/jack/JackWallTime.h"

namespace torvane {

using namespace std::chrono_literals;
using jack::ForeignPort;
using jack::SeenPort;

namespace {

// 1,048,576 bytes for input and 262,144 for output. When the output ring is full, send waits for
// room.
constexpr std::size_t inputRingBytes = 1 << 20;
constexpr std::size_t outputRingBytes = 1 << 18;
// Packets handed to one read callback at most.
constexpr std::size_t packetsPerList = 1024;
// How long a send waits for room in the output ring, and a new output connection to take effect.
constexpr auto sendPatience = 1s;
constexpr auto connectionPatience = 250ms;

} // namespace

// How often a lost server is looked for again.
constexpr auto rejoinInterval = 1s;

// JackNoStartServer makes this fail when no server runs instead of launching one. The server name
// is a variadic argument that JACK reads only when JackServerName is set, hence the two calls.
// JACK may alter a client name that is taken, so callers read the real one back.
jack_client_t* JackMidiService::openClient(const std::string& name, const std::string& serverName) {
    jack_status_t status{};
    return serverName.empty()
               ? jack_client_open(name.c_str(), JackNoStartServer, &status)
               : jack_client_open(name.c_str(), static_cast<jack_options_t>(JackNoStartServer | JackServerName), &status,
                                  serverName.c_str());
}

// Returns nothing when there is no server or activation fails. In the second case the half-started
// service is destroyed here, and its destructor closes the client without having a thread to join.
std::unique_ptr<JackMidiService> JackMidiService::open(std::string_view clientName, std::string_view serverName) {
    const std::string name(clientName);
    const std::string server(serverName);
    jack_client_t* client = openClient(name, server);
    if (client == nullptr) return nullptr;
    std::unique_ptr<JackMidiService> service(new JackMidiService(client, name, server));
    if (!service->start()) return nullptr;
    return service;
}

// Keeps the name asked for beside the name given. If "App" was asked for and JACK gave "App-01",
// ports are looked up under "App-01", while rejoinServer asks for "App" again.
JackMidiService::JackMidiService(jack_client_t* client, std::string requestedName, std::string serverName)
    : client_(client), clientName_(jack_get_client_name(client)), requestedName_(std::move(requestedName)),
      serverName_(std::move(serverName)), bridge_(inputRingBytes, outputRingBytes) {}

// Used for the first client and for each one opened after a loss. The callbacks have to be set
// before jack_activate, since JACK does not take them on an active client, and the bridge needs
// its client first because process cycles can start as soon as activation succeeds.
bool JackMidiService::attachAndActivate() {
    bridge_.setClient(client_);
    if (jack_set_process_callback(client_, &jack::ProcessBridge::process, &bridge_) != 0) return false;
    jack_set_port_registration_callback(client_, &onPortRegistration, this);
    // A client that closes may take its ports along without a notification for each.
    jack_set_client_registration_callback(client_, &onClientRegistration, this);
    jack_set_port_rename_callback(client_, &onPortRename, this);
    jack_set_property_change_callback(client_, &onPropertyChange, this);
    jack_on_info_shutdown(client_, &onShutdown, this);
    inGraph_ = jack_activate(client_) == 0;
    return inGraph_;
}

// Activates before the first scan, so a port that appears while the scan runs still posts an
// event. The thread starts last and finds such events waiting.
bool JackMidiService::start() {
    if (!attachAndActivate()) return false;
    // What is there at the start is known, not new.
    (void)registry_.reconcile(scanPorts());
    serviceThread_ = std::thread([this] { serviceLoop(); });
    return true;
}

// The flag is set before the wake, so the woken loop sees it and ends. After the join nothing else
// replaces client_. It is null here if the service thread has already closed a lost client and not
// joined again.
JackMidiService::~JackMidiService() {
    stopping_ = true;
    bridge_.wake();
    if (serviceThread_.joinable()) serviceThread_.join();
    if (!lost_) {
        // The server does not reliably forget the names we gave our ports when we close; a port
        // of another program that gets one of their ids later would show our name.
        for (const InputSlot& slot : inputSlots_) {
            if (slot.port != nullptr) jack::forgetPrettyName(client_, slot.port);
        }
        jack_deactivate(client_);
    }
    if (client_ != nullptr) jack_client_close(client_);
}

std::string JackMidiService::jackClientName() const {
    std::shared_lock clientLock(clientMutex_);
    return clientName_;
}

// MARK: JACK notifications (JACK's notification thread)

void JackMidiService::onPortRegistration(jack_port_id_t, int, void* arg) {
    // The scan is marked stale before the event is posted: in the other order the service thread
    // could take the event, get the old cached list and miss the change.
    static_cast<JackMidiService*>(arg)->portsMayHaveChanged();
    static_cast<JackMidiService*>(arg)->post({ServerEvent::Kind::portsChanged, {}, {}, 0, {}});
}

void JackMidiService::onClientRegistration(const char*, int, void* arg) {
    static_cast<JackMidiService*>(arg)->portsMayHaveChanged();
    static_cast<JackMidiService*>(arg)->post({ServerEvent::Kind::portsChanged, {}, {}, 0, {}});
}

// JACK may pass null names, which become empty strings. The names are copied into the event
// because the service thread reads them after this callback has returned.
void JackMidiService::onPortRename(jack_port_id_t, const char* oldName, const char* newName, void* arg) {
    static_cast<JackMidiService*>(arg)->portsMayHaveChanged();
    static_cast<JackMidiService*>(arg)->post({ServerEvent::Kind::renamed, oldName ? oldName : "", newName ? newName : "", 0, {}});
}

// Properties are not part of a port scan, so the cached list stays valid. A null key, which JACK
// uses when all properties of a subject are removed, is carried as an empty one.
void JackMidiService::onPropertyChange(jack_uuid_t subject, const char* key, jack_property_change_t, void* arg) {
    static_cast<JackMidiService*>(arg)->post({ServerEvent::Kind::propertyChanged, {}, {}, subject, key ? key : ""});
}

// Only flags the loss. The client cannot be closed from inside its own shutdown callback, so the
// service thread does it in closeLostClient.
void JackMidiService::onShutdown(jack_status_t, const char*, void* arg) {
    auto* service = static_cast<JackMidiService*>(arg);
    service->lost_ = true;
    service->bridge_.wake();
}

// The mutex is released before the wake, so the service thread does not wake up only to wait for
// it.
void JackMidiService::post(ServerEvent event) {
    {
        std::lock_guard lock(serverEventsMutex_);
        serverEvents_.push_back(std::move(event));
    }
    bridge_.wake();
}

// MARK: Service thread

void JackMidiService::serviceLoop() {
#if defined(__linux__)
    pthread_setname_np(pthread_self(), serviceThreadName);
#endif
    // Set once a loss has been cleaned up and told, so that this happens once per loss however
    // often the loop turns before the server is back.
    bool lostReported = false;
    auto nextRejoin = std::chrono::steady_clock::now();
    auto nextDelivery = std::chrono::steady_clock::now();
    while (!stopping_) {
        if (std::chrono::steady_clock::now() < nextDelivery) {
            // Right after a delivery the stream is likely to go on: the interval is waited out in
            // one sleep, not in a wake-up at the next cycle's post followed by a sleep.
            std::this_thread::sleep_until(nextDelivery);
        } else if (lost_) {
            // Input, server events, a loss and a stop all post the semaphore: the thread sleeps until
            // one of them comes, or until the next attempt to join a lost server again.
            (void)bridge_.waitForInput(std::chrono::ceil<std::chrono::milliseconds>(
                std::max(nextRejoin - std::chrono::steady_clock::now(), std::chrono::steady_clock::duration::zero())));
        } else {
            bridge_.waitForInput();
        }
        // The cycles that posted meanwhile are all delivered below.
        bridge_.clearPosts();
        // Only a pass that drained something moves nextDelivery. After a quiet spell the first
        // input is therefore delivered at once, and what follows is gathered for one interval.
        if (deliverInput()) nextDelivery = std::chrono::steady_clock::now() + deliveryInterval;
        handleServerEvents();
        // Comes after deliverInput, so input that reached the ring before the loss is still handed
        // out while its slots are valid.
        if (lost_ && !lostReported) {
            lostReported = true;
            {
                // These events speak of ports on the lost server and would otherwise be applied to
                // the ports of the next one.
                std::lock_guard lock(serverEventsMutex_);
                serverEvents_.clear();
            }
            closeLostClient();
            // Comparing with an empty list takes out each port the registry still knew: with five
            // known ports, five objectRemoved come before the one serviceLost.
            const auto changes = registry_.reconcile({});
            for (std::size_t i = 0; i < changes.removed; ++i) objects_.notifyAll(MidiNotification::objectRemoved);
            objects_.notifyAll(MidiNotification::serviceLost);
            nextRejoin = std::chrono::steady_clock::now() + rejoinInterval;
        }
        if (lost_ && !stopping_ && std::chrono::steady_clock::now() >= nextRejoin) {
            // Set before the attempt, so a failed one is followed by a full interval rather than
            // by another try at once.
            nextRejoin = std::chrono::steady_clock::now() + rejoinInterval;
            if (rejoinServer()) {
                lostReported = false;
                // The registry was emptied at the loss, so the ports found now count as added.
                const auto changes = registry_.reconcile(scanPorts());
                for (std::size_t i = 0; i < changes.added; ++i) objects_.notifyAll(MidiNotification::objectAdded);
                objects_.notifyAll(MidiNotification::setupChanged);
            }
        }
    }
}

// The exclusive lock waits for calls that are still using the client under the shared lock. Calls
// that get the lock afterwards find lost_ set and leave client_, now null, alone.
void JackMidiService::closeLostClient() {
    // Closed before any new client opens: JACK's client library does not survive closing a lost
    // client after it has opened another.
    std::unique_lock clientLock(clientMutex_);
    if (client_ != nullptr) jack_client_close(client_);
    client_ = nullptr;
    std::lock_guard lock(portsMutex_);
    retiredPorts_.clear(); // gone with the client
}

bool JackMidiService::rejoinServer() {
    // Opened before the locks are taken, so other calls are not held up while the server is looked
    // for. The names are the ones given to open.
    jack_client_t* fresh = openClient(requestedName_, serverName_);
    if (fresh == nullptr) return false;
    std::unique_lock clientLock(clientMutex_);
    std::lock_guard ports(portsMutex_);
    client_ = fresh;
    clientName_ = jack_get_client_name(fresh);
    // The cached scan describes the old server, so the next scanPorts has to ask the new one.
    portsMayHaveChanged();
    // Registered before activation, so the first process cycle already finds the ports in the
    // bridge.
    reregisterPorts();
    if (!attachAndActivate()) {
        // Lost again at once: the next attempt starts over.
        jack_client_close(client_);
        client_ = nullptr;
        return false;
    }
    lost_ = false;
    return true;
}

// Needs both locks held by the caller. The old port pointers died with the old client and are only
// tested for null here, never passed to JACK.
void JackMidiService::reregisterPorts() {
    // JACK puts the client name in front itself, and that name may differ now: "App:Keys 1" is
    // registered as "Keys 1" and may come back as "App-01:Keys 1".
    const auto shortName = [](const std::string& fullName) { return std::string(jack::shortNameOf(fullName)); };
    for (std::size_t slot = 0; slot < inputSlots_.size(); ++slot) {
        InputSlot& entry = inputSlots_[slot];
        if (entry.port == nullptr) continue;
        // The slot's fields tell three uses apart: in use without a source is a virtual
        // destination, in use with a source is a connected monitor port, and not in use but owned
        // is a monitor port kept for the next connection.
        const bool isVirtualDestination = entry.inUse && entry.source == noMidiObject;
        jack_port_t* port =
            jack_port_register(client_, shortName(entry.fullName).c_str(), JACK_DEFAULT_MIDI_TYPE, JackPortIsInput, 0);
        // A monitor port's source was on the lost server: it is connected again when asked.
        if (!isVirtualDestination) {
            entry.inUse = false;
            entry.source = noMidiObject;
            entry.connection.reset();
        }
        // Records of the old port may still lie in the ring. With the generation moved on,
        // deliverInput no longer matches them to this slot.
        bridge_.advanceGeneration(slot);
        entry.port = port;
        if (port == nullptr) {
            bridge_.setInputPort(slot, nullptr);
            // A monitor port that cannot be registered gives its slot back; connectSource
            // registers a new one when a source is connected.
            if (!isVirtualDestination) entry = {};
            continue;
        }
        entry.fullName = jack_port_name(port);
        if (isVirtualDestination) {
            // The pretty name hangs on the port's uuid, and the new port has another uuid than the
            // old one.
            if (const auto own = objects_.port(entry.owner)) {
                jack_set_property(client_, jack_port_uuid(port), JACK_METADATA_PRETTY_NAME, own->name.c_str(),
                                  "text/plain");
            }
        }
        bridge_.setInputPort(slot, port);
    }
    for (std::size_t slot = 0; slot < outputSlots_.size(); ++slot) {
        OutputSlot& entry = outputSlots_[slot];
        if (entry.port == nullptr) continue;
        jack_port_t* port =
            jack_port_register(client_, shortName(entry.fullName).c_str(), JACK_DEFAULT_MIDI_TYPE, JackPortIsOutput, 0);
        entry.port = port;
        // The connection went with the old server. Without a destination the slot is open to
        // outputSlotFor, which connects it on the next send.
        entry.destination = noMidiObject;
        if (port != nullptr) entry.fullName = jack_port_name(port);
        bridge_.setOutputPort(slot, port);
    }
}

// Gathers consecutive records of one slot and generation into a list and flushes it when either
// changes or the list is full. Records from slots A, A, B, A make three lists; 1500 from one slot
// make lists of 1024 and 476. Returns whether anything was drained, even if it was then dropped.
bool JackMidiService::deliverInput() {
    // One pair of clock readings serves the whole pass, so the spacing of the packets follows
    // JACK's frame times and not the moments at which they are drained.
    const jack::JackWallTime now = jack::readJackAndWallTime();
    RecycledPacketList& list = deliveryList_;
    std::uint32_t listSlot = 0;
    std::uint32_t listGeneration = 0;

    const auto flush = [&] {
        if (list.empty()) return;
        MidiObjectRef target = noMidiObject;
        MidiConnectionRef connection;
        {
            std::lock_guard lock(portsMutex_);
            const InputSlot& slot = inputSlots_[listSlot];
            // Checks the slot as it is now, not as it was when the data came. If a slot was
            // disconnected and went from generation 7 to 8, a list gathered under 7 finds no
            // target and is dropped.
            if (slot.inUse && bridge_.generation(listSlot) == listGeneration) {
                target = slot.owner;
                connection = slot.connection;
            }
        }
        // Called with portsMutex_ released: a read callback that calls send or connectSource would
        // otherwise wait for a mutex its own thread holds.
        if (target != noMidiObject) objects_.deliver(target, list.list(), connection);
        list.recycle();
    };

    bool delivered = false;
    bridge_.drainInput([&](const jack::InputRecord& record, std::span<const std::uint8_t> bytes) {
        delivered = true;
        if (!list.empty() &&
            (record.slot != listSlot || record.generation != listGeneration || list.size() >= packetsPerList)) {
            flush();
        }
        // Updated only after the flush above, which still has to look up the slot of the list it
        // hands out.
        listSlot = record.slot;
        listGeneration = record.generation;
        list.add(bytes, packetTimestamp(now.wallTimeOf(record.frameMicros)));
    });
    // No further record comes to push out the last list.
    flush();
    return delivered;
}

// Takes the whole queue in one swap and works on it unlocked, so JACK's callbacks can go on
// posting. Events taken after a loss are dropped, as serviceLoop empties the registry itself.
void JackMidiService::handleServerEvents() {
    std::vector<ServerEvent> events;
    {
        std::lock_guard lock(serverEventsMutex_);
        events.swap(serverEvents_);
    }
    if (events.empty() || lost_) return;

    bool portsChanged = false;
    std::size_t propertyChanges = 0;
    for (const ServerEvent& event : events) {
        switch (event.kind) {
        case ServerEvent::Kind::portsChanged:
            portsChanged = true;
            break;
        case ServerEvent::Kind::renamed:
            // A rename alone needs no scan and is told as a property change, not as one port gone
            // and another come.
            if (registry_.rename(event.oldName, event.newName)) ++propertyChanges;
            break;
        case ServerEvent::Kind::propertyChanged:
            // An empty key stands for any property, so it may concern the pretty name too.
            // Subjects the registry does not know, such as our own ports, are not told.
            if ((event.key.empty() || event.key == JACK_METADATA_PRETTY_NAME) && registry_.knowsPort(event.subject)) {
                ++propertyChanges;
            }
            break;
        }
    }
    jack::PortRegistry::Changes changes;
    if (portsChanged) {
        // Any number of portsChanged events cost one scan. clientMutex_ is not needed on this
        // thread, because client_ is replaced nowhere else once the service runs.
        changes = registry_.reconcile(scanPorts());
        if (changes.removed > 0) releaseSlotsOfGoneDestinations();
    }
    for (std::size_t i = 0; i < changes.removed; ++i) objects_.notifyAll(MidiNotification::objectRemoved);
    for (std::size_t i = 0; i < changes.added; ++i) objects_.notifyAll(MidiNotification::objectAdded);
    for (std::size_t i = 0; i < propertyChanges; ++i) objects_.notifyAll(MidiNotification::propertyChanged);
}

// Runs after reconcile, since a destination counts as gone when the registry no longer finds it.
// The slot keeps its owner and JACK port, so outputSlotFor can connect it to another destination
// instead of registering one more port.
void JackMidiService::releaseSlotsOfGoneDestinations() {
    std::lock_guard lock(portsMutex_);
    for (OutputSlot& slot : outputSlots_) {
        if (slot.destination != noMidiObject && !registry_.find(slot.destination)) {
            jack_port_disconnect(client_, slot.port);
            slot.destination = noMidiObject;
        }
    }
}

// MARK: Ports of other clients

std::vector<SeenPort> JackMidiService::scanPorts() const {
    // After a loss client_ may be null, so JACK must not be asked.
    if (lost_) return {};
    std::lock_guard lock(scanMutex_);
    return currentScanLocked();
}

bool JackMidiService::portListed(const std::string& fullName) const {
    if (lost_) return false;
    std::lock_guard lock(scanMutex_);
    return std::ranges::any_of(currentScanLocked(), [&](const SeenPort& port) { return port.fullName == fullName; });
}

// The caller holds scanMutex_ for as long as it uses the returned reference, since another call
// may replace the list. scanPorts therefore returns a copy, while portListed searches it in place.
const std::vector<SeenPort>& JackMidiService::currentScanLocked() const {
    // Read before the scan: a change JACK tells of while it runs makes the next call scan again.
    const std::uint64_t generation = portsGeneration_.load(std::memory_order_acquire);
    if (scannedGeneration_ != generation) {
        scanned_ = scanServerPorts();
        // Stores the value read before the scan. If that was 5 and a change made it 6 meanwhile,
        // the next call finds 5 and 6 unequal and scans again.
        scannedGeneration_ = generation;
    }
    return scanned_;
}

std::vector<SeenPort> JackMidiService::scanServerPorts() const {
    std::vector<SeenPort> seen;
    // No flags are given, so inputs and outputs both come. JACK returns null, not an empty array,
    // when nothing matches.
    const char** names = jack_get_ports(client_, nullptr, JACK_DEFAULT_MIDI_TYPE, 0);
    if (names == nullptr) return seen;
    for (const char** name = names; *name != nullptr; ++name) {
        jack_port_t* port = jack_port_by_name(client_, *name);
        // A port can vanish between the listing and this lookup. Our own ports are left out, so
        // the service never offers its monitor and output ports as endpoints.
        if (port == nullptr || jack_port_is_mine(client_, port)) continue;
        // Directions are seen from the port's owner: an output port puts data into the graph and
        // is therefore a source for us.
        seen.push_back({jack_port_uuid(port), *name, (jack_port_flags(port) & JackPortIsOutput) != 0});
    }
    jack_free(static_cast<void*>(names));
    return seen;
}

std::vector<MidiObjectRef> JackMidiService::listEndpoints(bool listSources) const {
    std::shared_lock clientLock(clientMutex_);
    std::vector<MidiObjectRef> refs;
    for (const SeenPort& port : scanPorts()) {
        if (port.isSource == listSources) refs.push_back(registry_.refFor(port));
    }
    return refs;
}

std::vector<MidiObjectRef> JackMidiService::sources() const { return listEndpoints(true); }
std::vector<MidiObjectRef> JackMidiService::destinations() const { return listEndpoints(false); }

// Asks the registry and the current scan, because the registry still knows a vanished port until
// the service thread has handled the event. Callers hold clientMutex_, as the scan may use
// client_.
std::optional<ForeignPort> JackMidiService::livePort(MidiObjectRef endpoint) const {
    if (lost_) return std::nullopt;
    auto known = registry_.find(endpoint);
    if (!known || !portListed(known->port.fullName)) return std::nullopt;
    return known;
}

// Empty when the port has no pretty name. JACK allocates both strings and leaves them to the
// caller, so they are freed once the text is copied.
std::optional<std::string> JackMidiService::prettyName(jack_uuid_t subject) const {
    char* value = nullptr;
    char* type = nullptr;
    if (jack_get_property(subject, JACK_METADATA_PRETTY_NAME, &value, &type) != 0) return std::nullopt;
    std::string text = value ? value : "";
    jack_free(value);
    jack_free(type);
    return readableText(std::move(text));
}

MidiObjectRef JackMidiService::entityOf(MidiObjectRef endpoint) const {
    std::shared_lock clientLock(clientMutex_);
    const auto port = livePort(endpoint);
    return port ? port->client : noMidiObject;
}

// Entity and device are both the JACK client, so a known client's reference is returned unchanged.
// This needs the registry alone, not the server.
MidiObjectRef JackMidiService::deviceOf(MidiObjectRef entity) const {
    return registry_.clientName(entity) ? entity : noMidiObject;
}

std::optional<std::int32_t> JackMidiService::integerProperty(MidiObjectRef object, MidiProperty property) const {
    std::shared_lock clientLock(clientMutex_);
    // Uses the name the port was created with, not those of the JACK ports behind it: an input
    // port "In" with monitor ports "In 1" and "In 2" has one identity, "App:In".
    if (const auto own = objects_.port(object)) return endpointIntegerProperty(clientName_ + ":" + own->name, property);
    if (const auto port = livePort(object)) return endpointIntegerProperty(port->port.fullName, property);
    if (const auto client = registry_.clientName(object)) return endpointIntegerProperty(*client, property);
    return std::nullopt;
}

// Tries own ports, own clients, ports of others and then their clients. Only for ports of others
// do the two names differ: "Synth:out" has the name "out", and as display name its pretty name or
// else "Synth:out".
std::optional<std::string> JackMidiService::stringProperty(MidiObjectRef object, MidiProperty property) const {
    std::shared_lock clientLock(clientMutex_);
    const bool isName = property == MidiProperty::name || property == MidiProperty::displayName;
    if (const auto own = objects_.port(object)) {
        return isName ? readableText(own->name) : std::nullopt;
    }
    if (objects_.isClient(object)) {
        return isName ? readableText(clientName_) : std::nullopt;
    }
    if (const auto port = livePort(object)) {
        if (property == MidiProperty::name) return readableText(std::string(jack::shortNameOf(port->port.fullName)));
        if (property == MidiProperty::displayName) {
            if (auto pretty = prettyName(port->port.uuid)) return pretty;
            return readableText(port->port.fullName);
        }
        return std::nullopt;
    }
    if (auto client = registry_.clientName(object)) {
        return isName ? readableText(std::move(*client)) : std::nullopt;
    }
    return std::nullopt;
}

// MARK: Own objects

MidiResult<MidiObjectRef> JackMidiService::createClient(std::string_view, MidiNotifyCallback notify) {
    // The JACK client was named when the service opened; each client of the service shares it.
    std::shared_lock clientLock(clientMutex_);
    if (lost_) return MidiError::serviceUnavailable;
    std::lock_guard lock(portsMutex_);
    // retirePorts takes the service out of the graph when its last client is disposed of; the next
    // client brings it back here.
    if (!inGraph_) {
        if (jack_activate(client_) != 0) return MidiError::serviceUnavailable;
        inGraph_ = true;
        // Ports that came and went while the service was out of the graph are looked at anew.
        portsMayHaveChanged();
        post({ServerEvent::Kind::portsChanged, {}, {}, 0, {}});
    }
    return objects_.addClient(std::move(notify));
}

MidiResult<MidiObjectRef> JackMidiService::createInputPort(MidiObjectRef client, std::string_view name,
                                                          MidiReadCallback read) {
    if (lost_) return MidiError::serviceUnavailable;
    // Its JACK ports come with the sources connected to it.
    const MidiObjectRef port = objects_.addPort(client, OwnPortKind::input, std::string(name), std::move(read));
    if (port == noMidiObject) return MidiError::invalidObject;
    return port;
}

// Registers one JACK port at once, so the output port can be seen in the graph before anything is
// sent. Further ones come from outputSlotFor when it sends to more destinations.
MidiResult<MidiObjectRef> JackMidiService::createOutputPort(MidiObjectRef client, std::string_view name) {
    std::shared_lock clientLock(clientMutex_);
    if (lost_) return MidiError::serviceUnavailable;
    const MidiObjectRef port = objects_.addPort(client, OwnPortKind::output, std::string(name));
    if (port == noMidiObject) return MidiError::invalidObject;
    std::lock_guard lock(portsMutex_);
    const auto free = std::find_if(outputSlots_.begin(), outputSlots_.end(),
                                   [](const OutputSlot& slot) { return slot.owner == noMidiObject; });
    jack_port_t* jackPort =
        free == outputSlots_.end() ? nullptr : registerUniquePort(name, false, JackPortIsOutput);
    // The object was added before the slot was looked for, so it is removed again; otherwise an
    // output port would exist with no JACK port behind it.
    if (jackPort == nullptr) {
        (void)objects_.remove(port);
        return MidiError::refused;
    }
    *free = {port, jackPort, jack_port_name(jackPort), noMidiObject};
    bridge_.setOutputPort(static_cast<std::size_t>(free - outputSlots_.begin()), jackPort);
    return port;
}

MidiResult<MidiObjectRef> JackMidiService::createVirtualDestination(MidiObjectRef client, std::string_view name,
                                                                   MidiReadCallback read) {
    std::shared_lock clientLock(clientMutex_);
    if (lost_) return MidiError::serviceUnavailable;
    const MidiObjectRef port = objects_.addPort(client, OwnPortKind::virtualDestination, std::string(name), std::move(read));
    if (port == noMidiObject) return MidiError::invalidObject;
    std::lock_guard lock(portsMutex_);
    const auto free = std::find_if(inputSlots_.begin(), inputSlots_.end(),
                                   [](const InputSlot& slot) { return slot.owner == noMidiObject; });
    // Registered under the exact name, without the numbering of registerUniquePort. JACK refuses a
    // name this client already uses, which ends in the error below.
    jack_port_t* jackPort = free == inputSlots_.end()
                                ? nullptr
                                : jack_port_register(client_, std::string(name).c_str(), JACK_DEFAULT_MIDI_TYPE, JackPortIsInput, 0);
    if (jackPort == nullptr) {
        (void)objects_.remove(port);
        return MidiError::refused;
    }
    const std::string nameText(name);
    jack_set_property(client_, jack_port_uuid(jackPort), JACK_METADATA_PRETTY_NAME, nameText.c_str(), "text/plain");
    const auto slot = static_cast<std::size_t>(free - inputSlots_.begin());
    *free = {port, jackPort, jack_port_name(jackPort), noMidiObject, std::nullopt, true};
    // Advanced before the bridge gets the port, so that records of the slot's former user cannot
    // reach the new owner.
    bridge_.advanceGeneration(slot);
    bridge_.setInputPort(slot, jackPort);
    return port;
}

// Takes the first free name: "In 1", "In 2" with numberFirst, else "Out", "Out 2", "Out 3".
// Callers hold portsMutex_, so two of them cannot settle on the same name. Returns null when JACK
// refuses the port or the numbers up to 9,999 are used up.
jack_port_t* JackMidiService::registerUniquePort(std::string_view baseName, bool numberFirst, unsigned long flags) {
    for (int number = numberFirst ? 1 : 0; number < 10'000; ++number) {
        std::string name(baseName);
        if (number > 0) name += " " + std::to_string(number);
        if (number == 1 && !numberFirst) continue; // "<name>", then "<name> 2"
        // jack_port_by_name wants the full name with the client in front, whereas
        // jack_port_register below takes only the part after the colon.
        if (jack_port_by_name(client_, (clientName_ + ":" + name).c_str()) != nullptr) continue;
        return jack_port_register(client_, name.c_str(), JACK_DEFAULT_MIDI_TYPE, flags, 0);
    }
    return nullptr;
}

// Removes the object, then takes its ports out of the bridge, and only then lets retirePorts touch
// them in JACK. One service port can own several slots, so both loops run to the end. Disposing of
// a client handles the ports that went with it in the same way.
MidiResult<void> JackMidiService::dispose(MidiObjectRef object) {
    std::shared_lock clientLock(clientMutex_);
    const OwnObjects::Removed removed = objects_.remove(object);
    if (!removed.found) return MidiError::invalidObject;
    std::vector<jack_port_t*> released;
    {
        std::lock_guard lock(portsMutex_);
        for (const auto& [ref, port] : removed.ports) {
            for (std::size_t slot = 0; slot < inputSlots_.size(); ++slot) {
                if (inputSlots_[slot].owner != ref) continue;
                bridge_.setInputPort(slot, nullptr);
                bridge_.advanceGeneration(slot);
                released.push_back(inputSlots_[slot].port);
                // The slot is free for a new owner at once. The JACK port lives on in the released
                // list.
                inputSlots_[slot] = {};
            }
            for (std::size_t slot = 0; slot < outputSlots_.size(); ++slot) {
                if (outputSlots_[slot].owner != ref) continue;
                bridge_.setOutputPort(slot, nullptr);
                released.push_back(outputSlots_[slot].port);
                outputSlots_[slot] = {};
            }
        }
    }
    // Called outside the block above because retirePorts locks portsMutex_ itself.
    retirePorts(released);
    return {};
}

void JackMidiService::retirePorts(const std::vector<jack_port_t*>& ports) {
    if (lost_) return;
    // A cycle that began before the ports left the bridge may still be using them.
    if (!ports.empty() && !bridge_.waitForCyclesToEnd(1s)) return;
    std::lock_guard lock(portsMutex_);
    for (jack_port_t* port : ports) {
        jack::forgetPrettyName(client_, port);
        jack_port_disconnect(client_, port);
        // The port is disconnected but stays registered while the service is in the graph. Its
        // name remains taken, so registerUniquePort passes it over.
        retiredPorts_.push_back(port);
    }
    // Ports are unregistered only once no client is left and jack_deactivate has ended the process
    // cycles.
    if (!inGraph_ || !objects_.clients().empty()) return;
    jack_deactivate(client_);
    inGraph_ = false;
    for (jack_port_t* port : retiredPorts_) jack_port_unregister(client_, port);
    retiredPorts_.clear();
}

// MARK: Connections and sends

MidiResult<void> JackMidiService::connectSource(MidiObjectRef inputPort, MidiObjectRef source,
                                                MidiConnectionRef connection) {
    // Each source gets a monitor port of its own, because JACK mixes whatever is connected to one
    // input port and the connection could not be told from the data.
    std::shared_lock clientLock(clientMutex_);
    const auto port = objects_.port(inputPort, OwnPortKind::input);
    if (!port) return MidiError::invalidObject;
    if (lost_) return MidiError::serviceUnavailable;
    const auto sourcePort = livePort(source);
    if (!sourcePort || !sourcePort->port.isSource) return MidiError::invalidObject;

    std::lock_guard lock(portsMutex_);
    for (InputSlot& slot : inputSlots_) {
        // Connecting the same source again only exchanges the connection value; the JACK
        // connection stays as it is.
        if (slot.owner == inputPort && slot.inUse && slot.source == source) {
            slot.connection = connection;
            return {};
        }
    }
    // A monitor port this input port no longer uses, else a new one.
    auto free = std::find_if(inputSlots_.begin(), inputSlots_.end(), [&](const InputSlot& slot) {
        return slot.owner == inputPort && !slot.inUse;
    });
    if (free == inputSlots_.end()) {
        free = std::find_if(inputSlots_.begin(), inputSlots_.end(),
                            [](const InputSlot& slot) { return slot.owner == noMidiObject; });
        if (free == inputSlots_.end()) return MidiError::refused;
        jack_port_t* jackPort = registerUniquePort(port->name, true, JackPortIsInput);
        if (jackPort == nullptr) return MidiError::refused;
        *free = {inputPort, jackPort, jack_port_name(jackPort), noMidiObject, std::nullopt, false};
        bridge_.setInputPort(static_cast<std::size_t>(free - inputSlots_.begin()), jackPort);
    }
    const auto slot = static_cast<std::size_t>(free - inputSlots_.begin());
    // A reused monitor port may have records of its former source in the ring. They must not be
    // delivered with the new connection.
    bridge_.advanceGeneration(slot);
    free->source = source;
    free->connection = connection;
    free->inUse = true;
    const int result = jack_connect(client_, sourcePort->port.fullName.c_str(), free->fullName.c_str());
    // EEXIST means the two ports are connected already, which is what was wanted.
    if (result != 0 && result != EEXIST) {
        // The JACK port stays registered and owned, so the next connectSource on this input port
        // can use it.
        free->inUse = false;
        free->source = noMidiObject;
        bridge_.advanceGeneration(slot);
        return MidiError::refused;
    }
    waitUntilConnected(free->port, sourcePort->port.fullName);
    return {};
}

void JackMidiService::waitUntilConnected(jack_port_t* ours, const std::string& other) const {
    // jack_connect may return before the graph that the process cycles use holds the connection;
    // what flows before that is lost.
    const auto deadline = std::chrono::steady_clock::now() + connectionPatience;
    // Looks about once per millisecond for at most 250 ms. Running out of time is no error: the
    // caller goes on as if connected.
    while (!jack_port_connected_to(ours, other.c_str()) && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(1ms);
    }
}

// Does not ask whether the source is still there, so a connection to a vanished source, or one on
// a lost server, can still be ended. The monitor port is kept for connectSource to use again.
MidiResult<void> JackMidiService::disconnectSource(MidiObjectRef inputPort, MidiObjectRef source) {
    std::shared_lock clientLock(clientMutex_);
    if (!objects_.port(inputPort, OwnPortKind::input)) return MidiError::invalidObject;
    std::lock_guard lock(portsMutex_);
    for (std::size_t slot = 0; slot < inputSlots_.size(); ++slot) {
        InputSlot& entry = inputSlots_[slot];
        if (entry.owner != inputPort || !entry.inUse || entry.source != source) continue;
        // Whatever the monitor port is connected to now (the source may have been renamed).
        if (!lost_) jack_port_disconnect(client_, entry.port);
        entry.inUse = false;
        entry.source = noMidiObject;
        entry.connection.reset();
        bridge_.advanceGeneration(slot);
        return {};
    }
    return MidiError::invalidObject;
}

// Tries the slot already connected to the destination, then one of this port without a
// destination, then a new JACK port. If "Out" sends to A and then to B, "Out" goes to A and "Out
// 2" to B, and later sends switch between them without reconnecting. The caller holds portsMutex_.
std::optional<std::size_t> JackMidiService::outputSlotFor(MidiObjectRef outputPort, const std::string& baseName,
                                                         const ForeignPort& destination, MidiObjectRef destinationRef) {
    const auto slotOf = [&](auto predicate) -> std::optional<std::size_t> {
        const auto found = std::find_if(outputSlots_.begin(), outputSlots_.end(), predicate);
        if (found == outputSlots_.end()) return std::nullopt;
        return static_cast<std::size_t>(found - outputSlots_.begin());
    };
    if (auto slot = slotOf([&](const OutputSlot& s) { return s.owner == outputPort && s.destination == destinationRef; })) {
        return slot;
    }
    auto slot = slotOf([&](const OutputSlot& s) { return s.owner == outputPort && s.destination == noMidiObject; });
    if (!slot) {
        slot = slotOf([](const OutputSlot& s) { return s.owner == noMidiObject; });
        if (!slot) return std::nullopt;
        jack_port_t* jackPort = registerUniquePort(baseName, false, JackPortIsOutput);
        if (jackPort == nullptr) return std::nullopt;
        outputSlots_[*slot] = {outputPort, jackPort, jack_port_name(jackPort), noMidiObject};
        bridge_.setOutputPort(*slot, jackPort);
    }
    OutputSlot& entry = outputSlots_[*slot];
    const int result = jack_connect(client_, entry.fullName.c_str(), destination.port.fullName.c_str());
    // The slot is left without a destination, so a later send can try it again.
    if (result != 0 && result != EEXIST) return std::nullopt;
    entry.destination = destinationRef;
    waitUntilConnected(entry.port, destination.port.fullName);
    return slot;
}

MidiResult<void> JackMidiService::send(MidiObjectRef outputPort, MidiObjectRef destination, const MIDIPacketList& packets) {
    std::shared_lock clientLock(clientMutex_);
    const auto port = objects_.port(outputPort, OwnPortKind::output);
    if (!port) return MidiError::invalidObject;
    if (lost_) return MidiError::serviceUnavailable;
    const auto destinationPort = livePort(destination);
    if (!destinationPort || destinationPort->port.isSource) return MidiError::invalidObject;

    std::optional<std::size_t> slot;
    {
        std::lock_guard lock(portsMutex_);
        // portsMutex_ is held only for this step. Waiting for room in the ring with it held would
        // stall deliverInput.
        slot = outputSlotFor(outputPort, port->name, *destinationPort, destination);
    }
    if (!slot) return MidiError::refused;

    // Keeps the packets of one call together when several threads send.
    std::lock_guard lock(sendMutex_);
    for (const MIDIPacket& packet : packets.packets) {
        if (packet.bytes.empty()) continue;
        // The second counts anew for each packet. If the third of three finds no room in time, the
        // call is refused although the first two are already queued.
        const auto deadline = std::chrono::steady_clock::now() + sendPatience;
        while (!bridge_.queueOutput(*slot, packet.bytes)) {
            if (lost_ || std::chrono::steady_clock::now() >= deadline) return MidiError::refused;
            std::this_thread::sleep_for(1ms);
        }
    }
    return {};
}

} // namespace torvane
