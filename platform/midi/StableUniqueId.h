#pragma once

#include <cstdint>
#include <string_view>

namespace torvane {

// The unique id a backend gives an endpoint: a hash of the endpoint's stable name (for example
// "client:port"), so the same endpoint keeps its id across runs and replugs. The result is always
// positive and lies outside the ids the engine reserves for itself: −3…0 (its input selections)
// and 0x60000000–0x6FFFFFFF (its substitutes for endpoints without an id).
std::int32_t stableUniqueId(std::string_view stableName);

// 32-bit FNV-1a of the bytes of text.
std::uint32_t fnv1a32(std::string_view text);

} // namespace torvane
