/*
 * Turns the monitor settings into JSON and back, and fits them to what a build can show. One table
 * of fields drives both writing and reading, so a key cannot be written under one name and read
 * under another. Decoding starts from the defaults, lets the keys present replace their fields and
 * then cleans the lists. Fitting to a product variant is a separate step, since decoding is not
 * told which build is running.
 */
#include "audiounit/engine/AUv3MonitorSettings.h"

#include "audiounit/engine/DecimalText.h"
#include "model/RawValueLookup.h"
#include "platform/json/JsonRecord.h"

#include <array>
#include <cmath>
#include <string>
#include <tuple>

namespace torvane {

std::string_view rawValue(AUv3DisplayMode mode) {
    return mode == AUv3DisplayMode::single ? "single" : "multi";
}

std::string_view rawValue(AUv3ChannelOrder order) {
    return order == AUv3ChannelOrder::forward ? "forward" : "reverse";
}

std::string_view rawValue(MultiChannelMonitorLayout layout) {
    return layout == MultiChannelMonitorLayout::horizontal ? "horizontal" : "vertical";
}

std::string_view rawValue(MonitorWatchedCCLabelStyle style) {
    switch (style) {
    case MonitorWatchedCCLabelStyle::name:
        return "name";
    case MonitorWatchedCCLabelStyle::ccNumber:
        return "ccNumber";
    case MonitorWatchedCCLabelStyle::nameAndCCNumber:
        return "nameAndCCNumber";
    }
    // Reached only by a value that is none of the enumerators, which is then written as the
    // default style.
    return "nameAndCCNumber";
}

std::optional<MonitorWatchedCCLabelStyle> monitorWatchedCCLabelStyleFromRawValue(std::string_view raw) {
    // A new style has to be added here as well as to rawValue, or it would be saved but not
    // recognised on loading.
    constexpr std::array<MonitorWatchedCCLabelStyle, 3> allStyles = {
        MonitorWatchedCCLabelStyle::name, MonitorWatchedCCLabelStyle::ccNumber, MonitorWatchedCCLabelStyle::nameAndCCNumber};
    return caseWithRawValue(allStyles, raw);
}

PitchBendDisplayRange validatedSourcePitchBendRange(PitchBendDisplayRange range) {
    switch (range) {
    case PitchBendDisplayRange::semitones2:
    case PitchBendDisplayRange::semitones12:
    case PitchBendDisplayRange::semitones24:
    case PitchBendDisplayRange::semitones48:
        return range;
    default:
        return PitchBendDisplayRange::semitones2;
    }
}

std::optional<PitchBendDisplayRange> decodedSourcePitchBendRange(std::optional<std::string_view> text) {
    if (!text) {
        return std::nullopt;
    }
    const auto range = pitchBendDisplayRangeFromRawValue(*text);
    // Validation turns a range outside the four into semitones2, so a result that differs from its
    // input marks the text as unsupported. A stored semitones2 comes back unchanged and passes.
    if (!range || validatedSourcePitchBendRange(*range) != *range) {
        return std::nullopt;
    }
    return range;
}

const AUv3MonitorSettings& AUv3MonitorSettings::defaultSettings() {
    // Built once, on the first call. The member defaults run through the same rules as a decoded
    // record, so a record with no keys at all decodes to exactly these settings.
    static const AUv3MonitorSettings settings = [] {
        AUv3MonitorSettings made;
        made.visibleChannels = sanitizedVisibleChannels(made.visibleChannels);
        made.watchedCCNumbers = normalizedWatchedCCNumbers(made.watchedCCNumbers);
        made.sourcePitchBendRange = validatedSourcePitchBendRange(made.sourcePitchBendRange);
        made.pitchBendMeterDisplayRange = validatedSourcePitchBendRange(made.pitchBendMeterDisplayRange);
        return made;
    }();
    return settings;
}

ChannelList AUv3MonitorSettings::defaultVisibleChannels(AUv3ProductVariant variant) {
    return variant == AUv3ProductVariant::matrix16 ? allChannels() : ChannelList{1, 2, 3, 4, 5, 6, 7, 8};
}

ChannelList AUv3MonitorSettings::sanitizedVisibleChannels(const ChannelList& channels) {
    // The limit of 16 is the number of MIDI channels, so no valid channel is cut off here; a
    // build's own smaller limit is applied in normalized.
    ChannelList result = orderedChannelList(channels, 16);
    return result.empty() ? allChannels() : result;
}

AUv3MonitorSettings AUv3MonitorSettings::normalized(const AUv3MonitorSettings& settings, AUv3ProductVariant variant) {
    const AUv3ProductTraits build = traits(variant);
    AUv3MonitorSettings result = settings;
    // The build decides the display mode, whatever the record holds. Fields not assigned in this
    // function, the watched controllers among them, pass through as they are.
    result.displayMode = build.displayMode;
    result.visibleChannels = build.sortsVisibleChannels
                                 ? normalizedChannelList(settings.visibleChannels, build.maximumVisibleChannels)
                                 : orderedChannelList(settings.visibleChannels, build.maximumVisibleChannels);
    // An empty selection becomes the variant's own default, not the 16 channels that
    // sanitizedVisibleChannels would give: for a variant other than matrix16 that is channels 1 to
    // 8.
    if (result.visibleChannels.empty()) {
        result.visibleChannels = defaultVisibleChannels(variant);
    }
    result.channelLabels = normalizedChannelLabels(settings.channelLabels);
    // Ranges go through the same rule as decoding, so what is shown is what a reload gives.
    result.sourcePitchBendRange = validatedSourcePitchBendRange(settings.sourcePitchBendRange);
    result.pitchBendMeterDisplayRange = validatedSourcePitchBendRange(settings.pitchBendMeterDisplayRange);
    return result;
}

namespace {

// A JSON integer, or a number with no fraction, that fits in 64 bits.
std::optional<std::int64_t> wholeNumber(const nlohmann::json& value) {
    // The library counts unsigned numbers as integers too. They are kept out of this branch
    // because one above INT64_MAX would turn negative in the conversion.
    if (value.is_number_integer() && !value.is_number_unsigned()) {
        return value.get<std::int64_t>();
    }
    if (value.is_number_unsigned()) {
        const auto n = value.get<std::uint64_t>();
        // For example 9223372036854775807 is accepted and 9223372036854775808 gives nothing.
        return n <= static_cast<std::uint64_t>(INT64_MAX) ? std::optional<std::int64_t>(static_cast<std::int64_t>(n))
                                                          : std::nullopt;
    }
    if (value.is_number_float()) {
        const double d = value.get<double>();
        // The bounds lie just inside the 64-bit limits of about 9.223e18, so the cast cannot
        // overflow. 7.0 gives 7 and 7.5 gives nothing; NaN fails the comparison with itself, and
        // infinity passes that but fails the bounds.
        if (std::trunc(d) == d && d >= -9.2e18 && d <= 9.2e18) {
            return static_cast<std::int64_t>(d);
        }
    }
    return std::nullopt;
}

using json_record::decodeBool;
using json_record::field;
using Settings = AUv3MonitorSettings;

// A value stored as its name and read through `fromText`: a name it does not know keeps the value
// held (a newer version's name), a value that is not text fails the record.
template <typename Member, typename FromText>
constexpr auto nameField(const char* key, Member Settings::*member, FromText fromText) {
    // The outer optional tells whether the JSON kind was right, the inner one whether the name was
    // known. An empty result of fromText is wrapped in a filled outer optional, so an unknown name
    // is not mistaken for a failure.
    const auto decode = [fromText](const nlohmann::json& json) -> std::optional<std::optional<Member>> {
        if (!json.is_string()) {
            return std::nullopt;
        }
        return fromText(json.get_ref<const std::string&>());
    };
    return field(key, member, decode, [](Member value) { return rawValue(value); });
}

template <typename Enum, std::size_t N>
constexpr auto oneOf(std::array<Enum, N> cases) {
    // The cases are captured by value, because the lambda is stored in the field table and
    // outlives this call's parameter.
    return [cases](std::string_view raw) { return caseWithRawValue(cases, raw); };
}

nlohmann::ordered_json labelsToJson(const ChannelLabels& labels) {
    nlohmann::ordered_json json = nlohmann::ordered_json::object();
    // Labels are normalised before writing, so the text saved is what a reload would hold. JSON
    // keys are text, so channel 3 is stored under "3".
    for (const auto& [channel, label] : normalizedChannelLabels(labels)) {
        json[std::to_string(channel)] = label;
    }
    return json;
}

constexpr auto integers = json_record::arrayOf(wholeNumber);
constexpr auto bendRange = [](std::string_view raw) { return decodedSourcePitchBendRange(raw); };

// Every key but "version", which is written first and never read.
constexpr auto monitorSettingsFields = std::tuple{
    nameField("displayMode", &Settings::displayMode,
              oneOf(std::array{AUv3DisplayMode::single, AUv3DisplayMode::multi})),
    field("visibleChannels", &Settings::visibleChannels, integers, &Settings::sanitizedVisibleChannels),
    nameField("multiChannelLayout", &Settings::multiChannelLayout,
              oneOf(std::array{MultiChannelMonitorLayout::horizontal, MultiChannelMonitorLayout::vertical})),
    nameField("channelOrder", &Settings::channelOrder,
              oneOf(std::array{AUv3ChannelOrder::forward, AUv3ChannelOrder::reverse})),
    field("channelLabels", &Settings::channelLabels, json_record::objectOf(decimalInteger, json_record::decodeText),
          labelsToJson),
    field("showNoteEvents", &Settings::showNoteEvents, decodeBool),
    field("showControlChangeEvents", &Settings::showControlChangeEvents, decodeBool),
    field("showProgramChangeEvents", &Settings::showProgramChangeEvents, decodeBool),
    field("showPitchBendEvents", &Settings::showPitchBendEvents, decodeBool),
    field("showPressureEvents", &Settings::showPressureEvents, decodeBool),
    field("showSystemEvents", &Settings::showSystemEvents, decodeBool),
    field("showEmptyCCRows", &Settings::showEmptyCCRows, decodeBool),
    field("watchedCCNumbers", &Settings::watchedCCNumbers, integers,
          [](const std::vector<std::int64_t>& numbers) { return normalizedWatchedCCNumbers(numbers); }),
    nameField("watchedCCLabelStyle", &Settings::watchedCCLabelStyle, monitorWatchedCCLabelStyleFromRawValue),
    nameField("sourcePitchBendRange", &Settings::sourcePitchBendRange, bendRange),
    nameField("pitchBendMeterDisplayRange", &Settings::pitchBendMeterDisplayRange, bendRange),
    field("advancedPitchBendMeterScalingEnabled", &Settings::advancedPitchBendMeterScalingEnabled, decodeBool),
};

} // namespace

nlohmann::ordered_json encodeMonitorSettings(const AUv3MonitorSettings& settings) {
    // One key for the version and one for each of the 17 table entries, 18 in all.
    constexpr std::size_t keys = 1 + std::tuple_size_v<decltype(monitorSettingsFields)>;
    auto json = json_record::objectWithRoom<nlohmann::ordered_json>(keys);
    // Must come before writeFields: an ordered_json object keeps its keys in the order of
    // insertion.
    json["version"] = AUv3MonitorSettings::currentVersion;
    json_record::writeFields(json, settings, monitorSettingsFields);
    return json;
}

std::optional<AUv3MonitorSettings> decodeMonitorSettings(const nlohmann::json& json) {
    // Keys missing from the JSON leave these values in place, so a record saved before a field
    // existed still loads.
    AUv3MonitorSettings settings = AUv3MonitorSettings::defaultSettings();
    if (!json_record::readFields(json, settings, monitorSettingsFields, json_record::Missing::keepsValue)) {
        return std::nullopt;
    }
    // Whatever version the JSON names, the result carries the current one and is saved under it
    // next time.
    settings.version = AUv3MonitorSettings::currentVersion;
    // The table's cleaning functions for these three lists serve writing only, so what was read
    // has to be cleaned here. An empty channel list, for example, becomes channels 1 to 16.
    settings.visibleChannels = AUv3MonitorSettings::sanitizedVisibleChannels(settings.visibleChannels);
    settings.channelLabels = normalizedChannelLabels(settings.channelLabels);
    settings.watchedCCNumbers = normalizedWatchedCCNumbers(settings.watchedCCNumbers);
    return settings;
}

} // namespace torvane
