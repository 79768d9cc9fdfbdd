/*
 * Converts setups to JSON and back through constexpr field tables, each entry tying a key to a
 * member and a decoder, so that one table serves both reading and writing. The smaller tables
 * describe nested records and are pulled into setupFields. toJson and setupFromJson handle one
 * record with that table; encodeSetups and decodeSetups loop over them and give all of the list or
 * nothing.
 */
#include "app/persistence/TorvaneSetupJson.h"

#include <cmath>

#include "app/persistence/PersistedPartsJson.h"
#include "platform/defaults/BoundedJsonParse.h"

namespace torvane {

using namespace json_fields;

namespace {

// One template covers the clock source and the panic destination, whose endpoint types differ only
// in their tag.
template <typename Tag>
constexpr auto endpointFields = std::tuple{
    field("uniqueID", &MonitorSetupEndpoint<Tag>::uniqueID, decodeInt64),
    field("displayName", &MonitorSetupEndpoint<Tag>::displayName, decodeText),
};

constexpr auto inputFields = std::tuple{
    field("uniqueID", &MonitorSetupMIDIInput::uniqueID, decodeInt64),
    field("displayName", &MonitorSetupMIDIInput::displayName, decodeText),
    recordField("identity", &MonitorSetupMIDIInput::identity, midiInputIdentityFields),
};

using ChannelSettings = ChannelSetupSettings;
// Layout mode and channel order are read as text, not as enum cases, so this table does not check
// them against known names.
constexpr auto channelSettingsFields = std::tuple{
    field("visibleChannels", &ChannelSettings::visibleChannels, decodeInt64Array),
    field("layoutModeRawValue", &ChannelSettings::layoutModeRawValue, decodeText),
    field("channelOrderRawValue", &ChannelSettings::channelOrderRawValue, decodeText),
    field("showChannelNumbers", &ChannelSettings::showChannelNumbers, decodeBool),
    field("watchedCCNumbers", &ChannelSettings::watchedCCNumbers, decodeInt64Array),
    recordField("guitarMode", &ChannelSettings::guitarMode, guitarModeFields),
    field("channelLabels", &ChannelSettings::channelLabels, decodeTextMap),
};

using GlobalSettings = GlobalSetupSettings;
// Two of the RawValue members are booleans, unlike the texts beside them, so they take decodeBool.
constexpr auto globalSettingsFields = std::tuple{
    field("showGlobalLog", &GlobalSettings::showGlobalLog, decodeBool),
    field("showChannelEventListsRawValue", &GlobalSettings::showChannelEventListsRawValue, decodeBool),
    field("displayModeRawValue", &GlobalSettings::displayModeRawValue, decodeText),
    recordField("globalFilters", &GlobalSettings::globalFilters, globalFiltersFields),
    field("pitchBendDisplayRangeRawValue", &GlobalSettings::pitchBendDisplayRangeRawValue, decodeText),
    field("advancedPitchBendMeterScalingEnabledRawValue",
          &GlobalSettings::advancedPitchBendMeterScalingEnabledRawValue, decodeBool),
    field("pitchBendMeterDisplayRangeRawValue", &GlobalSettings::pitchBendMeterDisplayRangeRawValue, decodeText),
};

// The order here is the order of the written keys. `id` and `createdAt` carry an extra function
// that turns the member into what is written, text and a number of seconds; the other fields need
// none.
constexpr auto setupFields = std::tuple{
    field("id", &TorvaneSetup::id, decodeUuid, [](const Uuid& id) { return id.text(); }),
    field("name", &TorvaneSetup::name, decodeText),
    field("isBuiltIn", &TorvaneSetup::isBuiltIn, decodeBool),
    field("createdAt", &TorvaneSetup::createdAt, decodeTime,
          [](WallTime time) { return time.secondsSinceReferenceDate; }),
    recordField("midiInput", &TorvaneSetup::midiInput, inputFields),
    recordField("clockSource", &TorvaneSetup::clockSource, endpointFields<MonitorSetupClockSourceTag>),
    recordField("panicDestination", &TorvaneSetup::panicDestination, endpointFields<MonitorSetupPanicDestinationTag>),
    recordField("channelSettings", &TorvaneSetup::channelSettings, channelSettingsFields),
    recordField("globalSettings", &TorvaneSetup::globalSettings, globalSettingsFields),
};

// An indent of -1 gives compact text on one line. The replace handler writes U+FFFD for bytes that
// are not valid UTF-8, where the default handler would throw, so a name with a stray byte still
// saves.
std::string dumpText(const Json& json) { return json.dump(-1, ' ', false, Json::error_handler_t::replace); }

} // namespace

std::optional<Json> toJson(const TorvaneSetup& setup) {
    // JSON has no NaN or infinity, and the library would write null in their place, losing the
    // time.
    if (!std::isfinite(setup.createdAt.secondsSinceReferenceDate)) return std::nullopt;
    return recordToJson(setup, setupFields);
}

std::optional<TorvaneSetup> setupFromJson(const Json& json) {
    try {
        return recordFromJson<TorvaneSetup>(json, setupFields);
    } catch (...) {
        // Only running out of memory gets here; a record that cannot be read is simply not there.
        return std::nullopt;
    }
}

std::optional<std::string> encodeSetups(std::span<const TorvaneSetup> setups) {
    Json array = Json::array();
    // The JSON type has no reserve of its own, so the underlying array is reached to avoid
    // regrowing it.
    array.get_ref<Json::array_t&>().reserve(setups.size());
    for (const TorvaneSetup& setup : setups) {
        auto json = toJson(setup);
        // Stopping here means the caller never gets a list that silently lacks a setup.
        if (!json) return std::nullopt;
        array.push_back(std::move(*json));
    }
    return dumpText(array);
}

std::optional<std::vector<TorvaneSetup>> decodeSetups(std::string_view text) {
    const Json json = parseBoundedJson<Json>(text);
    // An object or a number gives nothing, whereas "[]" gives an empty vector; callers can tell
    // the two apart.
    if (!json.is_array()) return std::nullopt;
    std::vector<TorvaneSetup> setups;
    setups.reserve(json.size());
    for (const Json& element : json) {
        auto setup = setupFromJson(element);
        // One bad record fails the whole list. To keep the good ones, call setupFromJson on each
        // record instead.
        if (!setup) return std::nullopt;
        setups.push_back(std::move(*setup));
    }
    return setups;
}

} // namespace torvane
