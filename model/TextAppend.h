#pragma once

#include <charconv>
#include <cstdint>
#include <string>

// Small appenders for building texts without streams or printf, so no locale is consulted and
// nothing is allocated beyond the text itself.
namespace torvane::text {

// Plain decimal with a leading "-" when negative, no grouping.
inline void appendDecimal(std::string& out, std::int64_t value) {
    char buffer[24];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    out.append(buffer, result.ptr);
}

// As printf's "%02d": at least two characters, zero-padded, the sign counting as one (-5 -> "-5").
inline void appendTwoDigits(std::string& out, std::int64_t value) {
    if (value >= 0 && value < 10) out += '0';
    appendDecimal(out, value);
}

// As printf's "%02X" for one byte.
inline void appendHexByte(std::string& out, std::uint8_t byte) {
    constexpr char digits[] = "0123456789ABCDEF";
    out += digits[byte >> 4];
    out += digits[byte & 0x0F];
}

} // namespace torvane::text
