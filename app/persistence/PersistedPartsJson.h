#pragma once

#include <optional>

#include "app/persistence/JsonFields.h"
#include "app/persistence/PersistedGlobalFilters.h"
#include "app/persistence/PersistedGuitarModeSettings.h"
#include "app/persistence/PersistedMIDIInputIdentity.h"

// The JSON of the records that the startup state and the setups share. Every field is required.
namespace torvane {

json_fields::Json toJson(const PersistedMIDIInputIdentity& identity);
json_fields::Json toJson(const PersistedGlobalFilters& filters);
json_fields::Json toJson(const PersistedGuitarModeSettings& guitarMode);

std::optional<PersistedMIDIInputIdentity> decodeMIDIInputIdentity(const json_fields::Json& json);
std::optional<PersistedGlobalFilters> decodeGlobalFilters(const json_fields::Json& json);
std::optional<PersistedGuitarModeSettings> decodeGuitarMode(const json_fields::Json& json);

} // namespace torvane
