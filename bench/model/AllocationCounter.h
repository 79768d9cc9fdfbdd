#pragma once

#include <cstdint>

namespace torvane::bench {

// Heap allocations made through operator new in this process so far.
std::uint64_t allocationCount();

} // namespace torvane::bench
