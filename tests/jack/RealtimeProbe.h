#pragma once

#include <atomic>
#include <cstdint>

namespace torvane::testing {

// What threads did inside real-time sections since the program started.
struct RealtimeCounts {
    std::uint64_t allocations = 0; // malloc, calloc, realloc, aligned allocations, free
    std::uint64_t locks = 0;       // mutex lock and trylock, read-write locks
    std::uint64_t waits = 0;       // condition and semaphore waits, sleeps
    std::uint64_t sections = 0;    // real-time sections entered
};

// Marks the calling thread as inside or outside a real-time section.
void enterRealtimeSection();
void leaveRealtimeSection();
RealtimeCounts realtimeCounts();

} // namespace torvane::testing
