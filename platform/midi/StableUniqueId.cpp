#include "platform/midi/StableUniqueId.h"

namespace torvane {

std::uint32_t fnv1a32(std::string_view text) {
    std::uint32_t hash = 2166136261u;
    for (unsigned char byte : text) {
        hash ^= byte;
        hash *= 16777619u;
    }
    return hash;
}

std::int32_t stableUniqueId(std::string_view stableName) {
    std::uint32_t id = fnv1a32(stableName) & 0x7FFF'FFFFu;
    // Fold the engine's substitute range onto 0x70000000–0x7FFFFFFF and zero onto one.
    if ((id >> 28) == 0x6u) {
        id ^= 0x1000'0000u;
    }
    if (id == 0) {
        id = 1;
    }
    return static_cast<std::int32_t>(id);
}

} // namespace torvane
