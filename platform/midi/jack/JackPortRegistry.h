#pragma once

#include <jack/uuid.h>

#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/midi/OwnObjects.h"

namespace torvane::jack {

// "client:port" → "client" and "port". A name without a colon is all port.
std::string_view clientNameOf(std::string_view fullName);
std::string_view shortNameOf(std::string_view fullName);

// A MIDI port of another JACK client as a scan of the server found it.
struct SeenPort {
    jack_uuid_t uuid = 0;
    std::string fullName;
    bool isSource = false; // an output port of its client, which we read from

    friend bool operator==(const SeenPort&, const SeenPort&) = default;
};

struct ForeignPort {
    SeenPort port;
    MidiObjectRef client = noMidiObject; // the owning JACK client, which is entity and device
    bool announced = false;              // objectAdded was notified, or it was there from the start
};

// The endpoint references the JACK backend hands out for other clients' MIDI ports and for the
// clients that own them. A port keeps its reference while it exists, across renames; a port that
// goes and comes back is a new endpoint. Thread-safe.
class PortRegistry {
public:
    explicit PortRegistry(MidiRefCounter& refs) : refs_(refs) {}

    // The reference of a port, added (not yet announced) when it is new.
    MidiObjectRef refFor(const SeenPort& port);
    std::optional<ForeignPort> find(MidiObjectRef endpoint) const;
    std::optional<std::string> clientName(MidiObjectRef client) const;
    // Whether a metadata subject is a known port.
    bool knowsPort(jack_uuid_t uuid) const;
    // Follows a rename; true when the port is known (a scan may have found its new name first: the
    // registry matches ports by their JACK uuid).
    bool rename(std::string_view oldName, std::string_view newName);

    struct Changes {
        std::size_t added = 0;
        std::size_t removed = 0;
    };
    // Brings the registry in line with the ports present now: ports no longer present are dropped,
    // present ones are added and marked announced. Counts what was dropped and what was announced.
    Changes reconcile(const std::vector<SeenPort>& present);
    void clear();

private:
    MidiObjectRef clientRefLocked(std::string_view clientName);
    void followNameLocked(ForeignPort& known, const SeenPort& seen);

    MidiRefCounter& refs_;
    mutable std::mutex mutex_;
    std::map<MidiObjectRef, ForeignPort> ports_;
    std::map<std::string, MidiObjectRef, std::less<>> clients_;
};

} // namespace torvane::jack
