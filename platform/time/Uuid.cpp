#include "platform/time/Uuid.h"

#include <random>

namespace torvane {
namespace {

// xoshiro256** seeded once per thread from the system's entropy source.
class FastRandom {
public:
    FastRandom() {
        std::random_device device;
        for (auto& word : state_) {
            word = (static_cast<std::uint64_t>(device()) << 32) ^ device();
        }
        if ((state_[0] | state_[1] | state_[2] | state_[3]) == 0) state_[0] = 1;
    }

    std::uint64_t next() {
        const std::uint64_t result = rotl(state_[1] * 5, 7) * 9;
        const std::uint64_t t = state_[1] << 17;
        state_[2] ^= state_[0];
        state_[3] ^= state_[1];
        state_[1] ^= state_[2];
        state_[0] ^= state_[3];
        state_[2] ^= t;
        state_[3] = rotl(state_[3], 45);
        return result;
    }

private:
    static std::uint64_t rotl(std::uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }
    std::uint64_t state_[4];
};

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

} // namespace

Uuid Uuid::random() {
    thread_local FastRandom generator;
    std::uint64_t high = generator.next();
    std::uint64_t low = generator.next();
    high = (high & ~0xF000ull) | 0x4000ull;                  // version 4
    low = (low & ~(0xC0ull << 56)) | (0x80ull << 56);         // RFC 4122 variant
    return {high, low};
}

std::string Uuid::text() const {
    static constexpr char digits[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(36);
    for (int i = 0; i < 32; ++i) {
        if (i == 8 || i == 12 || i == 16 || i == 20) out.push_back('-');
        const std::uint64_t word = i < 16 ? high_ : low_;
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
