#pragma once

#include <array>
#include <compare>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace torvane {

namespace detail {

// wyrand (a counter stepped by an odd constant, mixed by one 128-bit multiply) with one state per
// thread, seeded from the system's entropy source on first use. The state is constant-initialised
// (zero until seeded), so reaching it needs no guard; two draws are independent multiplies.
inline thread_local std::uint64_t randomState = 0;
void seedRandomState(std::uint64_t& state);

__extension__ using RandomProduct = unsigned __int128;

[[gnu::always_inline]] inline std::uint64_t mixRandom(std::uint64_t counter) {
    const RandomProduct product = static_cast<RandomProduct>(counter) * (counter ^ 0xe7037ed1a0b428dbull);
    return static_cast<std::uint64_t>(product >> 64) ^ static_cast<std::uint64_t>(product);
}

[[gnu::always_inline]] inline std::pair<std::uint64_t, std::uint64_t> nextRandomPair() {
    std::uint64_t& state = randomState;
    if (state == 0) [[unlikely]] seedRandomState(state);
    constexpr std::uint64_t step = 0xa0761d6478bd642full;
    const std::uint64_t first = state + step;
    const std::uint64_t second = first + step;
    state = second;
    return {mixRandom(first), mixRandom(second)};
}

} // namespace detail

// A 128-bit identifier. random() makes a version-4 UUID from a fast per-thread generator;
// text is written in canonical upper-case form and read in either case.
class Uuid {
public:
    constexpr Uuid() = default;
    constexpr Uuid(std::uint64_t high, std::uint64_t low) : high_(high), low_(low) {}

    [[gnu::always_inline]] static Uuid random() {
        const auto [high, low] = detail::nextRandomPair();
        return {(high & ~0xF000ull) | 0x4000ull,                   // version 4
                (low & ~(0xC0ull << 56)) | (0x80ull << 56)};        // RFC 4122 variant
    }
    static std::optional<Uuid> parse(std::string_view text);

    std::string text() const;
    constexpr std::uint64_t high() const { return high_; }
    constexpr std::uint64_t low() const { return low_; }
    constexpr bool isNil() const { return high_ == 0 && low_ == 0; }

    constexpr auto operator<=>(const Uuid&) const = default;

private:
    std::uint64_t high_ = 0;
    std::uint64_t low_ = 0;
};

} // namespace torvane

template <>
struct std::hash<torvane::Uuid> {
    std::size_t operator()(const torvane::Uuid& id) const noexcept {
        return static_cast<std::size_t>(id.high() ^ (id.low() * 0x9E3779B97F4A7C15ull));
    }
};
