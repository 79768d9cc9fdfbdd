#pragma once

#include <array>
#include <compare>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace torvane {

// A 128-bit identifier. random() makes a version-4 UUID from a fast per-thread generator;
// text is written in canonical upper-case form and read in either case.
class Uuid {
public:
    constexpr Uuid() = default;
    constexpr Uuid(std::uint64_t high, std::uint64_t low) : high_(high), low_(low) {}

    static Uuid random();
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
