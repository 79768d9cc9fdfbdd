/*
 * Converts bytes to base64 and back in groups of three bytes and four characters, packing each
 * group into the low 24 bits of an integer. Decoding looks characters up in a table built at
 * compile time, and gives up at the first group that the encoder could not have written.
 */
#include "platform/defaults/Base64.h"

#include <array>
#include <cstdint>

namespace torvane {
namespace {

constexpr char alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// Maps a character to its index in the alphabet; -1 marks the others, "=" among them.
constexpr std::array<std::int8_t, 256> decodeTable() {
    std::array<std::int8_t, 256> table{};
    for (auto& entry : table) entry = -1;
    for (int i = 0; i < 64; ++i) table[static_cast<unsigned char>(alphabet[i])] = static_cast<std::int8_t>(i);
    return table;
}

} // namespace

std::string base64Encode(std::string_view bytes) {
    // Rounds up to whole groups: 4 bytes give (4 + 2) / 3 * 4 = 8 characters. The "=" fill is the
    // padding, so the tail below writes only the characters before it.
    std::string out((bytes.size() + 2) / 3 * 4, '=');
    const auto byteAt = [&](std::size_t i) { return static_cast<std::uint32_t>(static_cast<unsigned char>(bytes[i])); };
    char* next = out.data();
    std::size_t i = 0;
    for (; i + 3 <= bytes.size(); i += 3) {
        const std::uint32_t n = byteAt(i) << 16 | byteAt(i + 1) << 8 | byteAt(i + 2);
        *next++ = alphabet[n >> 18];
        *next++ = alphabet[(n >> 12) & 63];
        *next++ = alphabet[(n >> 6) & 63];
        *next++ = alphabet[n & 63];
    }
    const std::size_t left = bytes.size() - i;
    if (left > 0) {
        const std::uint32_t n = byteAt(i) << 16 | (left == 2 ? byteAt(i + 1) << 8 : 0);
        *next++ = alphabet[n >> 18];
        *next++ = alphabet[(n >> 12) & 63];
        if (left == 2) *next = alphabet[(n >> 6) & 63];
    }
    return out;
}

std::optional<std::string> base64Decode(std::string_view text) {
    static constexpr auto table = decodeTable();
    if (text.size() % 4 != 0) return std::nullopt;
    std::string out;
    out.reserve(text.size() / 4 * 3);  // at most; padding makes it shorter
    for (std::size_t i = 0; i < text.size(); i += 4) {
        const bool last = i + 4 == text.size();
        // Padding counts in the last group only; an "=" anywhere earlier fails the table lookup.
        const std::size_t padding = last ? (text[i + 3] == '=') + (text[i + 2] == '=') : 0;
        // An "=" in third place needs another in fourth, so "QQ=A" is refused.
        if (padding == 1 && text[i + 2] == '=') return std::nullopt;
        std::uint32_t n = 0;
        for (std::size_t k = 0; k < 4 - padding; ++k) {
            const std::int8_t value = table[static_cast<unsigned char>(text[i + k])];
            if (value < 0) return std::nullopt;
            // The shifts run 18, 12, 6, 0. "QQ==" gives 16 << 18 | 16 << 12 = 0x410000, the byte
            // 0x41; "QR==" gives 0x411000, whose leftover bits get it refused below.
            n |= static_cast<std::uint32_t>(value) << (18 - 6 * k);
        }
        // Canonical form: bits below the last whole byte are zero.
        if ((padding == 1 && (n & 0xFF) != 0) || (padding == 2 && (n & 0xFFFF) != 0)) return std::nullopt;
        out += static_cast<char>(n >> 16);
        if (padding < 2) out += static_cast<char>((n >> 8) & 0xFF);
        if (padding < 1) out += static_cast<char>(n & 0xFF);
    }
    return out;
}

} // namespace torvane
