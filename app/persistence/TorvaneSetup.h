#pragma once

#include <optional>
#include <string>
#include <vector>

#include "app/persistence/ChannelSetupSettings.h"
#include "app/persistence/GlobalSetupSettings.h"
#include "app/persistence/MonitorSetupEndpoints.h"
#include "platform/time/Uuid.h"
#include "platform/time/WallTime.h"

namespace torvane {

// A named user setup: a snapshot of the monitor's configuration that can be recalled. Its
// identity in lists is `id`. The input, clock source and panic destination are absent when
// recalling the setup should leave them as they are.
struct TorvaneSetup {
    Uuid id;
    std::string name;
    // Built-in setups are never stored with the user's.
    bool isBuiltIn = false;
    WallTime createdAt;
    std::optional<MonitorSetupMIDIInput> midiInput;
    std::optional<MonitorSetupClockSource> clockSource;
    std::optional<MonitorSetupPanicDestination> panicDestination;
    ChannelSetupSettings channelSettings;
    GlobalSetupSettings globalSettings;

    bool operator==(const TorvaneSetup&) const = default;

    // Sorts by name as the user's language does, ignoring letter case; setups whose names
    // compare equal keep their order.
    static void sortedByName(std::vector<TorvaneSetup>& setups);
};

} // namespace torvane
