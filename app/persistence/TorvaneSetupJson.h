#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "app/persistence/JsonFields.h"
#include "app/persistence/TorvaneSetup.h"

// The stored JSON of user setups. Keys are written in field order; absent optional fields are
// left out; `id` is upper-case UUID text (either case is read); `createdAt` is seconds since
// 2001-01-01 UTC, written so that it reads back to the same value. Decoding never throws.
namespace torvane {

// Nothing when the setup cannot be written (a creation time that is not a finite number).
std::optional<json_fields::Json> toJson(const TorvaneSetup& setup);
std::optional<TorvaneSetup> setupFromJson(const json_fields::Json& json);

// A JSON array of setups as UTF-8 text; nothing when one of them cannot be written.
std::optional<std::string> encodeSetups(std::span<const TorvaneSetup> setups);
// The whole array, or nothing when the text is not an array or any record fails.
std::optional<std::vector<TorvaneSetup>> decodeSetups(std::string_view text);

} // namespace torvane
