#pragma once

namespace torvane {

// The stored form of GlobalFilters, field for field.
struct PersistedGlobalFilters {
    bool notes = true;
    bool controlChange = true;
    bool pitchBend = true;
    bool pressure = true;
    bool programChange = true;
    bool realtime = true;
    bool sysex = true;

    bool operator==(const PersistedGlobalFilters&) const = default;
};

} // namespace torvane
