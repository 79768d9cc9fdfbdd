/*
 * Describes three shared records as constant tables, each entry tying a JSON key to a member and
 * to the decoder for its value. The tables are inline constexpr, so every file that includes them
 * uses the same objects. A new member of a record needs its own entry here to be part of its
 * table.
 */
#pragma once

#include <tuple>

#include "app/persistence/JsonFields.h"
#include "app/persistence/PersistedGlobalFilters.h"
#include "app/persistence/PersistedGuitarModeSettings.h"
#include "app/persistence/PersistedMIDIInputIdentity.h"

// The JSON of the records that the startup state and the setups share. Every field is required.
namespace torvane::json_fields {

// All six members are strings, so the compiler does not notice a key paired with the wrong member.
inline constexpr auto midiInputIdentityFields = std::tuple{
    field("displayName", &PersistedMIDIInputIdentity::displayName, decodeText),
    field("endpointName", &PersistedMIDIInputIdentity::endpointName, decodeText),
    field("manufacturer", &PersistedMIDIInputIdentity::manufacturer, decodeText),
    field("model", &PersistedMIDIInputIdentity::model, decodeText),
    field("entityName", &PersistedMIDIInputIdentity::entityName, decodeText),
    field("deviceName", &PersistedMIDIInputIdentity::deviceName, decodeText),
};

inline constexpr auto globalFiltersFields = std::tuple{
    field("notes", &PersistedGlobalFilters::notes, decodeBool),
    field("controlChange", &PersistedGlobalFilters::controlChange, decodeBool),
    field("pitchBend", &PersistedGlobalFilters::pitchBend, decodeBool),
    field("pressure", &PersistedGlobalFilters::pressure, decodeBool),
    field("programChange", &PersistedGlobalFilters::programChange, decodeBool),
    field("realtime", &PersistedGlobalFilters::realtime, decodeBool),
    field("sysex", &PersistedGlobalFilters::sysex, decodeBool),
};

// The two decoders with conditions of their own are decodeInt64, which takes only whole numbers
// within 64 bits, and decodeTextMap, which takes an object of texts.
inline constexpr auto guitarModeFields = std::tuple{
    field("isEnabled", &PersistedGuitarModeSettings::isEnabled, decodeBool),
    field("reverseStringOrder", &PersistedGuitarModeSettings::reverseStringOrder, decodeBool),
    field("highestStringChannel", &PersistedGuitarModeSettings::highestStringChannel, decodeInt64),
    field("customStringLabels", &PersistedGuitarModeSettings::customStringLabels, decodeTextMap),
};

} // namespace torvane::json_fields
