#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>

namespace torvane {

// The case among `cases` whose rawValue() is exactly `raw`.
template <typename Enum, std::size_t N>
constexpr std::optional<Enum> caseWithRawValue(const std::array<Enum, N>& cases, std::string_view raw) {
    for (const Enum candidate : cases) {
        if (rawValue(candidate) == raw) return candidate;
    }
    return std::nullopt;
}

} // namespace torvane
