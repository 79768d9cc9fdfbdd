/*
 * Converts UUIDs to and from text and seeds the per-thread random state. Both directions treat the
 * value as 32 hex digits, 16 per word, highest first.
 */
#include "platform/time/Uuid.h"

#include <random>

namespace torvane {
namespace {

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

} // namespace

namespace detail {

void seedRandomState(std::uint64_t& state) {
    std::random_device device;
    // Zero marks an unseeded state, so a zero draw is repeated.
    do {
        state = (static_cast<std::uint64_t>(device()) << 32) ^ device();
    } while (state == 0);
}

} // namespace detail

std::string Uuid::text() const {
    static constexpr char digits[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(36);
    for (int i = 0; i < 32; ++i) {
        // Counted in digits, not characters: dashes before digits 8, 12, 16 and 20 land at
        // positions 8, 13, 18 and 23, where parse() expects them.
        if (i == 8 || i == 12 || i == 16 || i == 20) out.push_back('-');
        const std::uint64_t word = i < 16 ? high_ : low_;
        // Digit 0 is the top four bits (shift 60), digit 15 the lowest (shift 0).
        const int shift = 60 - 4 * (i % 16);
        out.push_back(digits[(word >> shift) & 0xF]);
    }
    return out;
}

std::optional<Uuid> Uuid::parse(std::string_view text) {
    if (text.size() != 36) return std::nullopt;
    std::uint64_t words[2] = {0, 0};
    int digit = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (i == 8 || i == 13 || i == 18 || i == 23) {
            if (text[i] != '-') return std::nullopt;
            continue;
        }
        const int value = hexValue(text[i]);
        if (value < 0) return std::nullopt;
        words[digit / 16] = (words[digit / 16] << 4) | static_cast<std::uint64_t>(value);
        ++digit;
    }
    return Uuid(words[0], words[1]);
}

} // namespace torvane
