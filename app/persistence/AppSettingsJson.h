#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "app/persistence/AppSettings.h"
#include "app/persistence/JsonFields.h"

// The stored JSON of the startup state. Keys are written in field order; absent optional fields
// are left out. Decoding never throws: a record that does not decode gives nothing.
namespace torvane {

json_fields::Json toJson(const AppSettings& settings);
std::optional<AppSettings> appSettingsFromJson(const json_fields::Json& json);

// As UTF-8 text.
std::string encodeAppSettings(const AppSettings& settings);
std::optional<AppSettings> decodeAppSettings(std::string_view text);

} // namespace torvane
