#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace torvane {

// Standard base64 (RFC 4648, with padding).
std::string base64Encode(std::string_view bytes);
// Null when the text is not canonical padded base64.
std::optional<std::string> base64Decode(std::string_view text);

} // namespace torvane
