#include "app/persistence/TorvaneSetupJson.h"

#include <cmath>

#include "app/persistence/PersistedPartsJson.h"
#include "platform/defaults/BoundedJsonParse.h"

namespace torvane {

using namespace json_fields;

namespace {

template <typename Tag>
Json endpointToJson(const MonitorSetupEndpoint<Tag>& endpoint) {
    Json json = objectWithRoom(2);
    putOptional(json, "uniqueID", endpoint.uniqueID, [](std::int64_t id) { return id; });
    putOptional(json, "displayName", endpoint.displayName, [](const std::string& name) { return name; });
    return json;
}

template <typename Tag>
std::optional<MonitorSetupEndpoint<Tag>> decodeEndpoint(const Json& json) {
    FieldReader reader(json);
    MonitorSetupEndpoint<Tag> endpoint;
    reader.optional("uniqueID", endpoint.uniqueID, decodeInt64);
    reader.optional("displayName", endpoint.displayName, decodeText);
    return reader.result(std::move(endpoint));
}

Json inputToJson(const MonitorSetupMIDIInput& input) {
    Json json = objectWithRoom(3);
    putOptional(json, "uniqueID", input.uniqueID, [](std::int64_t id) { return id; });
    putOptional(json, "displayName", input.displayName, [](const std::string& name) { return name; });
    putOptional(json, "identity", input.identity,
                [](const PersistedMIDIInputIdentity& identity) { return toJson(identity); });
    return json;
}

std::optional<MonitorSetupMIDIInput> decodeInput(const Json& json) {
    FieldReader reader(json);
    MonitorSetupMIDIInput input;
    reader.optional("uniqueID", input.uniqueID, decodeInt64);
    reader.optional("displayName", input.displayName, decodeText);
    reader.optional("identity", input.identity, decodeMIDIInputIdentity);
    return reader.result(std::move(input));
}

Json channelSettingsToJson(const ChannelSetupSettings& settings) {
    Json json = objectWithRoom(7);
    json["visibleChannels"] = settings.visibleChannels;
    json["layoutModeRawValue"] = settings.layoutModeRawValue;
    json["channelOrderRawValue"] = settings.channelOrderRawValue;
    json["showChannelNumbers"] = settings.showChannelNumbers;
    json["watchedCCNumbers"] = settings.watchedCCNumbers;
    json["guitarMode"] = toJson(settings.guitarMode);
    putOptional(json, "channelLabels", settings.channelLabels, [](const TextMap& labels) { return Json(labels); });
    return json;
}

std::optional<ChannelSetupSettings> decodeChannelSettings(const Json& json) {
    FieldReader reader(json);
    ChannelSetupSettings settings;
    reader.required("visibleChannels", settings.visibleChannels, decodeInt64Array);
    reader.required("layoutModeRawValue", settings.layoutModeRawValue, decodeText);
    reader.required("channelOrderRawValue", settings.channelOrderRawValue, decodeText);
    reader.required("showChannelNumbers", settings.showChannelNumbers, decodeBool);
    reader.required("watchedCCNumbers", settings.watchedCCNumbers, decodeInt64Array);
    reader.required("guitarMode", settings.guitarMode, decodeGuitarMode);
    reader.optional("channelLabels", settings.channelLabels, decodeTextMap);
    return reader.result(std::move(settings));
}

Json globalSettingsToJson(const GlobalSetupSettings& settings) {
    Json json = objectWithRoom(7);
    json["showGlobalLog"] = settings.showGlobalLog;
    putOptional(json, "showChannelEventListsRawValue", settings.showChannelEventListsRawValue,
                [](bool on) { return on; });
    json["displayModeRawValue"] = settings.displayModeRawValue;
    json["globalFilters"] = toJson(settings.globalFilters);
    json["pitchBendDisplayRangeRawValue"] = settings.pitchBendDisplayRangeRawValue;
    putOptional(json, "advancedPitchBendMeterScalingEnabledRawValue",
                settings.advancedPitchBendMeterScalingEnabledRawValue, [](bool on) { return on; });
    putOptional(json, "pitchBendMeterDisplayRangeRawValue", settings.pitchBendMeterDisplayRangeRawValue,
                [](const std::string& raw) { return raw; });
    return json;
}

std::optional<GlobalSetupSettings> decodeGlobalSettings(const Json& json) {
    FieldReader reader(json);
    GlobalSetupSettings settings;
    reader.required("showGlobalLog", settings.showGlobalLog, decodeBool);
    reader.optional("showChannelEventListsRawValue", settings.showChannelEventListsRawValue, decodeBool);
    reader.required("displayModeRawValue", settings.displayModeRawValue, decodeText);
    reader.required("globalFilters", settings.globalFilters, decodeGlobalFilters);
    reader.required("pitchBendDisplayRangeRawValue", settings.pitchBendDisplayRangeRawValue, decodeText);
    reader.optional("advancedPitchBendMeterScalingEnabledRawValue",
                    settings.advancedPitchBendMeterScalingEnabledRawValue, decodeBool);
    reader.optional("pitchBendMeterDisplayRangeRawValue", settings.pitchBendMeterDisplayRangeRawValue, decodeText);
    return reader.result(std::move(settings));
}

std::string dumpText(const Json& json) { return json.dump(-1, ' ', false, Json::error_handler_t::replace); }

} // namespace

std::optional<Json> toJson(const TorvaneSetup& setup) {
    if (!std::isfinite(setup.createdAt.secondsSinceReferenceDate)) return std::nullopt;
    Json json = objectWithRoom(9);
    json["id"] = setup.id.text();
    json["name"] = setup.name;
    json["isBuiltIn"] = setup.isBuiltIn;
    json["createdAt"] = setup.createdAt.secondsSinceReferenceDate;
    putOptional(json, "midiInput", setup.midiInput, inputToJson);
    putOptional(json, "clockSource", setup.clockSource, endpointToJson<MonitorSetupClockSourceTag>);
    putOptional(json, "panicDestination", setup.panicDestination, endpointToJson<MonitorSetupPanicDestinationTag>);
    json["channelSettings"] = channelSettingsToJson(setup.channelSettings);
    json["globalSettings"] = globalSettingsToJson(setup.globalSettings);
    return json;
}

std::optional<TorvaneSetup> setupFromJson(const Json& json) {
    try {
        FieldReader reader(json);
        TorvaneSetup setup;
        reader.required("id", setup.id, decodeUuid);
        reader.required("name", setup.name, decodeText);
        reader.required("isBuiltIn", setup.isBuiltIn, decodeBool);
        reader.required("createdAt", setup.createdAt, decodeTime);
        reader.optional("midiInput", setup.midiInput, decodeInput);
        reader.optional("clockSource", setup.clockSource, decodeEndpoint<MonitorSetupClockSourceTag>);
        reader.optional("panicDestination", setup.panicDestination, decodeEndpoint<MonitorSetupPanicDestinationTag>);
        reader.required("channelSettings", setup.channelSettings, decodeChannelSettings);
        reader.required("globalSettings", setup.globalSettings, decodeGlobalSettings);
        return reader.result(std::move(setup));
    } catch (...) {
        // Only running out of memory gets here; a record that cannot be read is simply not there.
        return std::nullopt;
    }
}

std::optional<std::string> encodeSetups(std::span<const TorvaneSetup> setups) {
    Json array = Json::array();
    array.get_ref<Json::array_t&>().reserve(setups.size());
    for (const TorvaneSetup& setup : setups) {
        auto json = toJson(setup);
        if (!json) return std::nullopt;
        array.push_back(std::move(*json));
    }
    return dumpText(array);
}

std::optional<std::vector<TorvaneSetup>> decodeSetups(std::string_view text) {
    const Json json = parseBoundedJson<Json>(text);
    if (!json.is_array()) return std::nullopt;
    std::vector<TorvaneSetup> setups;
    setups.reserve(json.size());
    for (const Json& element : json) {
        auto setup = setupFromJson(element);
        if (!setup) return std::nullopt;
        setups.push_back(std::move(*setup));
    }
    return setups;
}

} // namespace torvane
