/*
 * Parses with std::from_chars and accepts the result only when the whole text was consumed.
 */
#include "audiounit/engine/DecimalText.h"

#include <charconv>

namespace torvane {

std::optional<std::int64_t> decimalInteger(std::string_view text) {
    std::string_view digits = text;
    // std::from_chars takes a minus but no plus, so the plus is removed here; "+-5" is refused, as
    // the rest would read as -5.
    if (!digits.empty() && digits.front() == '+') {
        digits.remove_prefix(1);
        if (!digits.empty() && digits.front() == '-') {
            return std::nullopt;
        }
    }
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (digits.empty() || error != std::errc() || end != digits.data() + digits.size()) {
        return std::nullopt;
    }
    return value;
}

} // namespace torvane
