#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "app/persistence/PersistedMIDIInputIdentity.h"

namespace torvane {

// The monitored input of a setup. Every field may be absent.
struct MonitorSetupMIDIInput {
    // -1 none, -2 all sources, -3 the virtual destination, else one source's unique identifier.
    std::optional<std::int64_t> uniqueID;
    std::optional<std::string> displayName;
    std::optional<PersistedMIDIInputIdentity> identity;

    bool operator==(const MonitorSetupMIDIInput&) const = default;

    // From the engine's 32-bit identifier, widened with its sign.
    static MonitorSetupMIDIInput make(std::optional<std::int32_t> uniqueID, std::optional<std::string> displayName,
                                      std::optional<PersistedMIDIInputIdentity> identity) {
        MonitorSetupMIDIInput input;
        if (uniqueID) input.uniqueID = static_cast<std::int64_t>(*uniqueID);
        input.displayName = std::move(displayName);
        input.identity = std::move(identity);
        return input;
    }
};

// An endpoint a setup remembers by identifier and name. The tag keeps the clock source and the
// panic destination distinct types with one form.
template <typename Tag>
struct MonitorSetupEndpoint {
    std::optional<std::int64_t> uniqueID;
    std::optional<std::string> displayName;

    bool operator==(const MonitorSetupEndpoint&) const = default;
};

struct MonitorSetupClockSourceTag {};
struct MonitorSetupPanicDestinationTag {};
using MonitorSetupClockSource = MonitorSetupEndpoint<MonitorSetupClockSourceTag>;
using MonitorSetupPanicDestination = MonitorSetupEndpoint<MonitorSetupPanicDestinationTag>;

} // namespace torvane
