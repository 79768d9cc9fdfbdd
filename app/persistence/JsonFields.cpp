#include "app/persistence/JsonFields.h"

#include <cmath>
#include <limits>

namespace torvane::json_fields {

std::optional<std::int64_t> decodeInt64(const Json& json) {
    if (json.is_number_integer() && !json.is_number_unsigned()) return json.get<std::int64_t>();
    if (json.is_number_unsigned()) {
        const auto value = json.get<std::uint64_t>();
        if (value > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())) return std::nullopt;
        return static_cast<std::int64_t>(value);
    }
    if (json.is_number_float()) {
        // A number written with a fraction or exponent, or an integer too long for 64 bits, which
        // the parser keeps as a double. Only doubles that stand for one exact integer are taken:
        // beyond 2^53 the text may have named a different, out-of-range number.
        const double value = json.get<double>();
        constexpr double exactLimit = 9'007'199'254'740'992.0;
        if (!(std::fabs(value) <= exactLimit) || std::trunc(value) != value) return std::nullopt;
        return static_cast<std::int64_t>(value);
    }
    return std::nullopt;
}

std::optional<WallTime> decodeTime(const Json& json) {
    if (!json.is_number()) return std::nullopt;
    const double seconds = json.get<double>();
    if (!std::isfinite(seconds)) return std::nullopt;
    return WallTime{seconds};
}

std::optional<Uuid> decodeUuid(const Json& json) {
    if (!json.is_string()) return std::nullopt;
    return Uuid::parse(json.get_ref<const std::string&>());
}

} // namespace torvane::json_fields
