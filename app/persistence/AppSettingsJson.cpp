#include "app/persistence/AppSettingsJson.h"

#include "app/persistence/PersistedPartsJson.h"
#include "platform/defaults/BoundedJsonParse.h"

namespace torvane {

using namespace json_fields;

Json toJson(const AppSettings& settings) {
    Json json = objectWithRoom(14);
    putOptional(json, "selectedInputID", settings.selectedInputID, [](std::int64_t id) { return id; });
    putOptional(json, "selectedInputName", settings.selectedInputName, [](const std::string& name) { return name; });
    putOptional(json, "selectedInputIdentity", settings.selectedInputIdentity,
                [](const PersistedMIDIInputIdentity& identity) { return toJson(identity); });
    json["layoutModeRawValue"] = settings.layoutModeRawValue;
    putOptional(json, "channelOrderRawValue", settings.channelOrderRawValue,
                [](const std::string& raw) { return raw; });
    putOptional(json, "showChannelNumbersRawValue", settings.showChannelNumbersRawValue, [](bool on) { return on; });
    json["showGlobalLog"] = settings.showGlobalLog;
    putOptional(json, "showChannelEventListsRawValue", settings.showChannelEventListsRawValue,
                [](bool on) { return on; });
    json["displayModeRawValue"] = settings.displayModeRawValue;
    json["globalFilters"] = toJson(settings.globalFilters);
    json["guitarMode"] = toJson(settings.guitarMode);
    json["channelVisibility"] = settings.channelVisibility;
    json["channelLabels"] = settings.channelLabels;
    json["autoStartMonitoring"] = settings.autoStartMonitoring;
    return json;
}

std::optional<AppSettings> appSettingsFromJson(const Json& json) {
    try {
        FieldReader reader(json);
        AppSettings settings;
        reader.optional("selectedInputID", settings.selectedInputID, decodeInt64);
        reader.optional("selectedInputName", settings.selectedInputName, decodeText);
        reader.optional("selectedInputIdentity", settings.selectedInputIdentity, decodeMIDIInputIdentity);
        reader.required("layoutModeRawValue", settings.layoutModeRawValue, decodeText);
        reader.optional("channelOrderRawValue", settings.channelOrderRawValue, decodeText);
        reader.optional("showChannelNumbersRawValue", settings.showChannelNumbersRawValue, decodeBool);
        reader.required("showGlobalLog", settings.showGlobalLog, decodeBool);
        reader.optional("showChannelEventListsRawValue", settings.showChannelEventListsRawValue, decodeBool);
        reader.required("displayModeRawValue", settings.displayModeRawValue, decodeText);
        reader.required("globalFilters", settings.globalFilters, decodeGlobalFilters);
        reader.required("guitarMode", settings.guitarMode, decodeGuitarMode);
        reader.required("channelVisibility", settings.channelVisibility, decodeBoolMap);
        reader.required("channelLabels", settings.channelLabels, decodeTextMap);
        reader.required("autoStartMonitoring", settings.autoStartMonitoring, decodeBool);
        return reader.result(std::move(settings));
    } catch (...) {
        // Only running out of memory gets here; a record that cannot be read is simply not there.
        return std::nullopt;
    }
}

std::string encodeAppSettings(const AppSettings& settings) {
    return toJson(settings).dump(-1, ' ', false, Json::error_handler_t::replace);
}

std::optional<AppSettings> decodeAppSettings(std::string_view text) {
    const Json json = parseBoundedJson<Json>(text);
    if (json.is_discarded()) return std::nullopt;
    return appSettingsFromJson(json);
}

} // namespace torvane
