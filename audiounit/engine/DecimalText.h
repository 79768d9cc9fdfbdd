#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace torvane {

// Decimal text as stored keys and restored values use it: an optional plus or minus sign, then one
// or more digits and nothing else (no spaces); nothing when the text is not that or does not fit
// in 64 bits.
std::optional<std::int64_t> decimalInteger(std::string_view text);

} // namespace torvane
