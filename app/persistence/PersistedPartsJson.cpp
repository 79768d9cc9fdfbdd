/*
 * Converts three small records to JSON objects and back, one toJson and one decode function for
 * each. The keys are spelled out in both directions, so a renamed or added field has to change in
 * both or a written record no longer reads back. Values are checked here for their JSON kind only;
 * limits such as the channel range are applied later, by the types built from these records.
 */
#include "app/persistence/PersistedPartsJson.h"

namespace torvane {

using namespace json_fields;

// The object keeps insertion order, so the order of these assignments is the order of the keys in
// the written text.
Json toJson(const PersistedMIDIInputIdentity& identity) {
    Json json = objectWithRoom(6);
    json["displayName"] = identity.displayName;
    json["endpointName"] = identity.endpointName;
    json["manufacturer"] = identity.manufacturer;
    json["model"] = identity.model;
    json["entityName"] = identity.entityName;
    json["deviceName"] = identity.deviceName;
    return json;
}

Json toJson(const PersistedGlobalFilters& filters) {
    Json json = objectWithRoom(7);
    json["notes"] = filters.notes;
    json["controlChange"] = filters.controlChange;
    json["pitchBend"] = filters.pitchBend;
    json["pressure"] = filters.pressure;
    json["programChange"] = filters.programChange;
    json["realtime"] = filters.realtime;
    json["sysex"] = filters.sysex;
    return json;
}

// The labels become a nested object whose keys follow the map's text order, so "10" comes before
// "2".
Json toJson(const PersistedGuitarModeSettings& guitarMode) {
    Json json = objectWithRoom(4);
    json["isEnabled"] = guitarMode.isEnabled;
    json["reverseStringOrder"] = guitarMode.reverseStringOrder;
    json["highestStringChannel"] = guitarMode.highestStringChannel;
    json["customStringLabels"] = guitarMode.customStringLabels;
    return json;
}

// The record is moved into result, so every field has to be read before that call.
std::optional<PersistedMIDIInputIdentity> decodeMIDIInputIdentity(const Json& json) {
    FieldReader reader(json);
    PersistedMIDIInputIdentity identity;
    reader.required("displayName", identity.displayName, decodeText);
    reader.required("endpointName", identity.endpointName, decodeText);
    reader.required("manufacturer", identity.manufacturer, decodeText);
    reader.required("model", identity.model, decodeText);
    reader.required("entityName", identity.entityName, decodeText);
    reader.required("deviceName", identity.deviceName, decodeText);
    return reader.result(std::move(identity));
}

std::optional<PersistedGlobalFilters> decodeGlobalFilters(const Json& json) {
    FieldReader reader(json);
    PersistedGlobalFilters filters;
    reader.required("notes", filters.notes, decodeBool);
    reader.required("controlChange", filters.controlChange, decodeBool);
    reader.required("pitchBend", filters.pitchBend, decodeBool);
    reader.required("pressure", filters.pressure, decodeBool);
    reader.required("programChange", filters.programChange, decodeBool);
    reader.required("realtime", filters.realtime, decodeBool);
    reader.required("sysex", filters.sysex, decodeBool);
    return reader.result(std::move(filters));
}

std::optional<PersistedGuitarModeSettings> decodeGuitarMode(const Json& json) {
    FieldReader reader(json);
    PersistedGuitarModeSettings guitarMode;
    reader.required("isEnabled", guitarMode.isEnabled, decodeBool);
    reader.required("reverseStringOrder", guitarMode.reverseStringOrder, decodeBool);
    // Accepts 3 and 3.0 but not 3.5. A value such as 40 passes unchanged and becomes 11 only in
    // GuitarModeSettings::fromPersisted.
    reader.required("highestStringChannel", guitarMode.highestStringChannel, decodeInt64);
    reader.required("customStringLabels", guitarMode.customStringLabels, decodeTextMap);
    return reader.result(std::move(guitarMode));
}

} // namespace torvane
