#pragma once

#include <jack/jack.h>
#include <jack/metadata.h>

#include <array>
#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <optional>
#include <shared_mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "platform/midi/MidiService.h"
#include "platform/midi/OwnObjects.h"
#include "platform/midi/RecycledPacketList.h"
#include "platform/midi/jack/JackPortRegistry.h"
#include "platform/midi/jack/JackProcessBridge.h"

namespace torvane {

// The MIDI service on a JACK server (jackd2, or PipeWire's JACK library).
//
// One JACK client carries everything. Sources are the MIDI output ports of other clients,
// destinations their MIDI input ports; entity and device of an endpoint are its JACK client.
// Connecting a source to an input port gives it a monitor port of its own ("<port name> <n>"),
// so every event's sender is known; sending to a destination goes through an output port
// connected to that destination alone ("<port name>", then "<port name> <n>"). A virtual
// destination is an input port that others connect to, with its name as JACK pretty name.
//
// The process callback only copies events between the ports and lock-free ring buffers; a
// service thread turns input into packet lists stamped with the wall time of their frames, calls
// the read callbacks, and turns port registrations, renames and pretty-name changes into
// notifications. When the server goes away the clients are told serviceLost, the lists are empty
// and every operation on the server fails with serviceUnavailable; about once a second the
// service tries to join a server of the same name again. When that works it registers every port
// and virtual destination it had again, under the same object references, and tells the clients
// of the setup change (connections to sources and destinations are made anew by connecting and
// sending again).
class JackMidiService final : public MidiService {
public:
    // Opens a client of the running JACK server under clientName (JACK may add a suffix when the
    // name is taken). Never starts a server: nothing when none runs. An empty server name means
    // the default server ($JACK_DEFAULT_SERVER, else "default").
    static std::unique_ptr<JackMidiService> open(std::string_view clientName, std::string_view serverName = {});
    ~JackMidiService() override;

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

    // The service thread's name, as the system shows it.
    static constexpr const char* serviceThreadName = "torvane.jack";
    // While input keeps coming, the service thread hands it on at most this often: the service
    // thread, the engine's parser and its main thread then wake once an interval, not once a JACK
    // cycle (every wake-up of each costs more than the work it does). One display frame: what the
    // views show of a stream moves no later for it. Input after a quieter spell goes on at once.
    static constexpr std::chrono::milliseconds deliveryInterval{16};

    // The name JACK gave the client.
    std::string jackClientName() const;
    // Incoming events lost because the service thread fell behind (the ring buffer was full).
    std::uint64_t droppedInputEvents() const { return bridge_.droppedInputEvents(); }

private:
    struct InputSlot {
        MidiObjectRef owner = noMidiObject; // input port or virtual destination
        jack_port_t* port = nullptr;
        std::string fullName;
        MidiObjectRef source = noMidiObject;
        MidiConnectionRef connection;
        bool inUse = false;
    };
    struct OutputSlot {
        MidiObjectRef owner = noMidiObject;
        jack_port_t* port = nullptr;
        std::string fullName;
        MidiObjectRef destination = noMidiObject;
    };
    // What JACK reported on its notification thread, handled on the service thread.
    struct ServerEvent {
        enum class Kind { portsChanged, renamed, propertyChanged } kind = Kind::portsChanged;
        std::string oldName;
        std::string newName;
        jack_uuid_t subject = 0;
        std::string key;
    };

    JackMidiService(jack_client_t* client, std::string requestedName, std::string serverName);
    static jack_client_t* openClient(const std::string& name, const std::string& serverName);
    // Sets the callbacks of client_ and activates it.
    bool attachAndActivate();
    bool start();
    // Service thread, once a loss is noticed.
    void closeLostClient();
    // Service thread, after a loss: joins the server again if one runs; true when it did.
    bool rejoinServer();
    // With clientMutex_ held exclusively: our ports again on the new client_.
    void reregisterPorts();

    static void onPortRegistration(jack_port_id_t port, int registered, void* arg);
    static void onClientRegistration(const char* name, int registered, void* arg);
    static void onPortRename(jack_port_id_t port, const char* oldName, const char* newName, void* arg);
    static void onPropertyChange(jack_uuid_t subject, const char* key, jack_property_change_t change, void* arg);
    static void onShutdown(jack_status_t code, const char* reason, void* arg);
    void post(ServerEvent event);

    void serviceLoop();
    void handleServerEvents();
    // Hands what the process callback wrote on to the read callbacks; false when there was nothing.
    bool deliverInput();
    void releaseSlotsOfGoneDestinations();

    // The server's MIDI ports of other clients. A scan walks the server's whole port table (and each
    // port name looked up walks it again), so the last scan is kept until JACK tells of a port or
    // client that came, went or was renamed.
    std::vector<jack::SeenPort> scanPorts() const;
    std::vector<jack::SeenPort> scanServerPorts() const;
    // With scanMutex_ held: the kept scan, made anew when it may be out of date.
    const std::vector<jack::SeenPort>& currentScanLocked() const;
    // Whether the last scan found a port of that name.
    bool portListed(const std::string& fullName) const;
    void portsMayHaveChanged() { portsGeneration_.fetch_add(1, std::memory_order_release); }
    std::vector<MidiObjectRef> listEndpoints(bool listSources) const;
    std::optional<jack::ForeignPort> livePort(MidiObjectRef endpoint) const;
    std::optional<std::string> prettyName(jack_uuid_t subject) const;

    // With portsMutex_ held.
    jack_port_t* registerUniquePort(std::string_view baseName, bool numberFirst, unsigned long flags);
    std::optional<std::size_t> outputSlotFor(MidiObjectRef outputPort, const std::string& baseName,
                                             const jack::ForeignPort& destination, MidiObjectRef destinationRef);
    void waitUntilConnected(jack_port_t* ours, const std::string& other) const;
    // Ports already taken out of the bridge, once no cycle can touch them: disconnected at once, and
    // unregistered when the service's last client has gone and the service has left the graph.
    // libjack walks a client's port list on its notification thread, without a lock, whenever the
    // server has the latencies of a graph that reaches the client recomputed (another program's
    // connection made or broken), while unregistering a port takes it out of that list: a port
    // unregistered while the client is in the graph can crash the program. The next client brings
    // the service back into the graph.
    void retirePorts(const std::vector<jack_port_t*>& ports);

    // client_ and clientName_ change only when a lost server is rejoined: calls that use them hold
    // clientMutex_ shared, the service thread holds it exclusively while it replaces them.
    mutable std::shared_mutex clientMutex_;
    jack_client_t* client_;
    std::string clientName_;
    const std::string requestedName_;
    const std::string serverName_;
    MidiRefCounter refs_;
    OwnObjects objects_{refs_};
    mutable jack::PortRegistry registry_{refs_}; // listing hands out references
    jack::ProcessBridge bridge_;
    RecycledPacketList deliveryList_; // service thread only

    mutable std::mutex portsMutex_; // slots, our JACK ports and their connections
    std::array<InputSlot, jack::ProcessBridge::inputSlotCapacity> inputSlots_;
    std::array<OutputSlot, jack::ProcessBridge::outputSlotCapacity> outputSlots_;
    bool inGraph_ = false; // whether client_ is activated
    std::vector<jack_port_t*> retiredPorts_; // disposed, disconnected, still registered
    std::mutex sendMutex_; // the one producer of the output ring at a time

    std::atomic<std::uint64_t> portsGeneration_{0}; // bumped on JACK's notification thread
    mutable std::mutex scanMutex_;
    mutable std::optional<std::uint64_t> scannedGeneration_;
    mutable std::vector<jack::SeenPort> scanned_;

    std::mutex serverEventsMutex_;
    std::vector<ServerEvent> serverEvents_;
    std::atomic<bool> lost_{false};
    std::atomic<bool> stopping_{false};
    std::thread serviceThread_;
};

} // namespace torvane
