/*
 * Converts the startup state to and from JSON text, with one field table driving both directions.
 * Encoding goes from record to Json to text; decoding parses the text first and hands the value to
 * appSettingsFromJson only if the parse succeeded.
 */
#include "app/persistence/AppSettingsJson.h"

#include "app/persistence/PersistedPartsJson.h"
#include "platform/defaults/BoundedJsonParse.h"

namespace torvane {

using namespace json_fields;

namespace {

// Each entry ties a key to a member and its decoder; recordField entries use the nested record's
// own table. A new setting needs an entry here to be written and read back. Renaming a key makes
// records already stored under the old one lose that value.
constexpr auto appSettingsFields = std::tuple{
    field("selectedInputID", &AppSettings::selectedInputID, decodeInt64),
    field("selectedInputName", &AppSettings::selectedInputName, decodeText),
    recordField("selectedInputIdentity", &AppSettings::selectedInputIdentity, midiInputIdentityFields),
    field("layoutModeRawValue", &AppSettings::layoutModeRawValue, decodeText),
    field("channelOrderRawValue", &AppSettings::channelOrderRawValue, decodeText),
    field("showChannelNumbersRawValue", &AppSettings::showChannelNumbersRawValue, decodeBool),
    field("showGlobalLog", &AppSettings::showGlobalLog, decodeBool),
    field("showChannelEventListsRawValue", &AppSettings::showChannelEventListsRawValue, decodeBool),
    field("displayModeRawValue", &AppSettings::displayModeRawValue, decodeText),
    recordField("globalFilters", &AppSettings::globalFilters, globalFiltersFields),
    recordField("guitarMode", &AppSettings::guitarMode, guitarModeFields),
    field("channelVisibility", &AppSettings::channelVisibility, decodeBoolMap),
    field("channelLabels", &AppSettings::channelLabels, decodeTextMap),
    field("autoStartMonitoring", &AppSettings::autoStartMonitoring, decodeBool),
};

} // namespace

Json toJson(const AppSettings& settings) { return recordToJson(settings, appSettingsFields); }

std::optional<AppSettings> appSettingsFromJson(const Json& json) {
    try {
        return recordFromJson<AppSettings>(json, appSettingsFields);
    } catch (...) {
        // Only running out of memory gets here; a record that cannot be read is simply not there.
        return std::nullopt;
    }
}

std::string encodeAppSettings(const AppSettings& settings) {
    // Written compactly, with no indentation, and non-ASCII characters are kept as UTF-8. Bytes
    // that aren't valid UTF-8, in a channel name for instance, become the replacement character;
    // the default handler would throw.
    return toJson(settings).dump(-1, ' ', false, Json::error_handler_t::replace);
}

std::optional<AppSettings> decodeAppSettings(std::string_view text) {
    const Json json = parseBoundedJson<Json>(text);
    // A failed parse is reported as a discarded value, not as an exception, so it has to be tested
    // before the fields are read.
    if (json.is_discarded()) return std::nullopt;
    return appSettingsFromJson(json);
}

} // namespace torvane
