#pragma once

#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>

namespace torvane::testing {

// What the current thread did while a RealtimeScope was open: heap allocations (malloc and its
// relatives, so also every operator new), frees, and mutex locks (pthread_mutex_lock, which
// std::mutex and juce::CriticalSection use). Linking this file replaces the allocation functions
// and pthread_mutex_lock of the whole process; the test executable must export its symbols
// (ENABLE_EXPORTS) so that code in loaded plugins is counted too.
struct RealtimeCounts {
    std::uint64_t allocations = 0;
    std::uint64_t frees = 0;
    std::uint64_t mutexLocks = 0;

    friend bool operator==(const RealtimeCounts&, const RealtimeCounts&) = default;
    friend std::ostream& operator<<(std::ostream& out, const RealtimeCounts& counts) {
        return out << counts.allocations << " allocations, " << counts.frees << " frees, " << counts.mutexLocks
                   << " mutex locks";
    }
};

// Nothing happened that a real-time thread must not do.
inline constexpr RealtimeCounts realtimeSafe{};

// The code of one function as loaded in memory.
struct CodeRange {
    std::uintptr_t begin = 0;
    std::uintptr_t end = 0;
};

// The loaded code of the first function whose mangled name starts with `mangledPrefix` in the
// shared library at `libraryPath` (read from the library's symbol table, so hidden functions are
// found too). Nothing when the library is not loaded or has no such function.
std::optional<CodeRange> loadedFunction(const std::string& libraryPath, std::string_view mangledPrefix);

class RealtimeScope {
public:
    RealtimeScope();
    // Counts only what happens inside `function` or what it calls (found on the call stack), so a
    // plugin's own render code can be told apart from the host's and the format wrapper's.
    explicit RealtimeScope(CodeRange function);
    ~RealtimeScope();
    RealtimeScope(const RealtimeScope&) = delete;
    RealtimeScope& operator=(const RealtimeScope&) = delete;

    RealtimeCounts counts() const;
};

// Whether counting works in this build (not under sanitizers, which replace the same functions).
bool realtimeCountingAvailable();

} // namespace torvane::testing
