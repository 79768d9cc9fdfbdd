/*
 * Converts channel numbers to the text keys of stored maps and back, giving nothing for a key that
 * isn't a channel.
 */
#include "app/persistence/ChannelKey.h"

#include <charconv>

namespace torvane {

std::string channelKey(std::int64_t channel) { return std::to_string(channel); }

std::optional<std::int64_t> channelFromKey(std::string_view key) {
    // from_chars takes a leading "-" but no "+", so the sign is read here.
    bool negative = false;
    if (!key.empty() && (key.front() == '+' || key.front() == '-')) {
        negative = key.front() == '-';
        key.remove_prefix(1);
    }
    // Requires a digit right after the optional sign, so "+", "+-5" and " 5" give nothing.
    if (key.empty() || key.front() < '0' || key.front() > '9') return std::nullopt;
    std::uint64_t magnitude = 0;
    const auto [end, error] = std::from_chars(key.data(), key.data() + key.size(), magnitude);
    // A number too big for 64 bits sets the error; trailing text as in "5a" leaves `end` short of
    // the key's end.
    if (error != std::errc() || end != key.data() + key.size()) return std::nullopt;
    if (negative || magnitude < 1 || magnitude > 16) return std::nullopt;
    return static_cast<std::int64_t>(magnitude);
}

} // namespace torvane
