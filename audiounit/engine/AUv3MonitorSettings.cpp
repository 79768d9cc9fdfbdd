#include "audiounit/engine/AUv3MonitorSettings.h"

#include "audiounit/engine/DecimalText.h"
#include "model/RawValueLookup.h"

#include <array>
#include <cmath>
#include <string>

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
    return "nameAndCCNumber";
}

std::optional<MonitorWatchedCCLabelStyle> monitorWatchedCCLabelStyleFromRawValue(std::string_view raw) {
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
    if (!range || validatedSourcePitchBendRange(*range) != *range) {
        return std::nullopt;
    }
    return range;
}

const AUv3MonitorSettings& AUv3MonitorSettings::defaultSettings() {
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
    ChannelList result = orderedChannelList(channels, 16);
    return result.empty() ? allChannels() : result;
}

AUv3MonitorSettings AUv3MonitorSettings::normalized(const AUv3MonitorSettings& settings, AUv3ProductVariant variant) {
    const AUv3ProductTraits build = traits(variant);
    AUv3MonitorSettings result = settings;
    result.displayMode = build.displayMode;
    result.visibleChannels = build.sortsVisibleChannels
                                 ? normalizedChannelList(settings.visibleChannels, build.maximumVisibleChannels)
                                 : orderedChannelList(settings.visibleChannels, build.maximumVisibleChannels);
    if (result.visibleChannels.empty()) {
        result.visibleChannels = defaultVisibleChannels(variant);
    }
    result.channelLabels = normalizedChannelLabels(settings.channelLabels);
    // Ranges go through the same rule as decoding, so what is shown is what a reload gives.
    result.sourcePitchBendRange = validatedSourcePitchBendRange(settings.sourcePitchBendRange);
    result.pitchBendMeterDisplayRange = validatedSourcePitchBendRange(settings.pitchBendMeterDisplayRange);
    return result;
}

nlohmann::ordered_json encodeMonitorSettings(const AUv3MonitorSettings& settings) {
    nlohmann::ordered_json labels = nlohmann::ordered_json::object();
    for (const auto& [channel, label] : normalizedChannelLabels(settings.channelLabels)) {
        labels[std::to_string(channel)] = label;
    }
    nlohmann::ordered_json json = nlohmann::ordered_json::object();
    json["version"] = AUv3MonitorSettings::currentVersion;
    json["displayMode"] = rawValue(settings.displayMode);
    json["visibleChannels"] = AUv3MonitorSettings::sanitizedVisibleChannels(settings.visibleChannels);
    json["multiChannelLayout"] = rawValue(settings.multiChannelLayout);
    json["channelOrder"] = rawValue(settings.channelOrder);
    json["channelLabels"] = std::move(labels);
    json["showNoteEvents"] = settings.showNoteEvents;
    json["showControlChangeEvents"] = settings.showControlChangeEvents;
    json["showProgramChangeEvents"] = settings.showProgramChangeEvents;
    json["showPitchBendEvents"] = settings.showPitchBendEvents;
    json["showPressureEvents"] = settings.showPressureEvents;
    json["showSystemEvents"] = settings.showSystemEvents;
    json["showEmptyCCRows"] = settings.showEmptyCCRows;
    json["watchedCCNumbers"] = normalizedWatchedCCNumbers(settings.watchedCCNumbers);
    json["watchedCCLabelStyle"] = rawValue(settings.watchedCCLabelStyle);
    json["sourcePitchBendRange"] = rawValue(settings.sourcePitchBendRange);
    json["pitchBendMeterDisplayRange"] = rawValue(settings.pitchBendMeterDisplayRange);
    json["advancedPitchBendMeterScalingEnabled"] = settings.advancedPitchBendMeterScalingEnabled;
    return json;
}

namespace {

using Json = nlohmann::json;

// A JSON integer, or a number with no fraction, that fits in 64 bits.
std::optional<std::int64_t> integerValue(const Json& value) {
    if (value.is_number_integer() && !value.is_number_unsigned()) {
        return value.get<std::int64_t>();
    }
    if (value.is_number_unsigned()) {
        const auto n = value.get<std::uint64_t>();
        return n <= static_cast<std::uint64_t>(INT64_MAX) ? std::optional<std::int64_t>(static_cast<std::int64_t>(n))
                                                          : std::nullopt;
    }
    if (value.is_number_float()) {
        const double d = value.get<double>();
        if (std::trunc(d) == d && d >= -9.2e18 && d <= 9.2e18) {
            return static_cast<std::int64_t>(d);
        }
    }
    return std::nullopt;
}

// Reads the keys of one settings object; the first value of a wrong kind fails the whole record.
class SettingsReader {
public:
    explicit SettingsReader(const Json& object) : object_(object) {}
    bool ok() const { return ok_; }

    // The value under the key, or null when the key is missing or null.
    const Json* find(const char* key) const {
        const auto found = object_.find(key);
        return found == object_.end() || found->is_null() ? nullptr : &*found;
    }

    void flag(const char* key, bool& out) {
        if (const Json* value = find(key)) {
            value->is_boolean() ? void(out = value->get<bool>()) : fail();
        }
    }

    std::optional<std::string> text(const char* key) {
        if (const Json* value = find(key)) {
            if (value->is_string()) {
                return value->get<std::string>();
            }
            fail();
        }
        return std::nullopt;
    }

    template <class Enum, class FromText>
    void choice(const char* key, Enum& out, FromText fromText) {
        if (const auto raw = text(key)) {
            if (const auto chosen = fromText(*raw)) {
                out = *chosen;
            }
        }
    }

    std::optional<std::vector<std::int64_t>> integers(const char* key) {
        const Json* value = find(key);
        if (value == nullptr) {
            return std::nullopt;
        }
        if (!value->is_array()) {
            fail();
            return std::nullopt;
        }
        std::vector<std::int64_t> result;
        for (const Json& element : *value) {
            const auto n = integerValue(element);
            if (!n) {
                fail();
                return std::nullopt;
            }
            result.push_back(*n);
        }
        return result;
    }

    std::optional<ChannelLabels> labels(const char* key) {
        const Json* value = find(key);
        if (value == nullptr) {
            return std::nullopt;
        }
        if (!value->is_object()) {
            fail();
            return std::nullopt;
        }
        ChannelLabels result;
        for (const auto& [name, label] : value->items()) {
            const auto channel = decimalInteger(name);
            if (!channel || !label.is_string()) {
                fail();
                return std::nullopt;
            }
            result[*channel] = label.get<std::string>();
        }
        return result;
    }

private:
    void fail() { ok_ = false; }

    const Json& object_;
    bool ok_ = true;
};

template <class Enum, std::size_t N>
auto fromCases(const std::array<Enum, N>& cases) {
    return [cases](std::string_view raw) -> std::optional<Enum> {
        for (const Enum value : cases) {
            if (rawValue(value) == raw) {
                return value;
            }
        }
        return std::nullopt;
    };
}

} // namespace

std::optional<AUv3MonitorSettings> decodeMonitorSettings(const nlohmann::json& json) {
    if (!json.is_object()) {
        return std::nullopt;
    }
    AUv3MonitorSettings settings = AUv3MonitorSettings::defaultSettings();
    SettingsReader read(json);
    read.choice("displayMode", settings.displayMode,
                fromCases(std::array{AUv3DisplayMode::single, AUv3DisplayMode::multi}));
    if (auto channels = read.integers("visibleChannels")) {
        settings.visibleChannels = std::move(*channels);
    }
    read.choice("multiChannelLayout", settings.multiChannelLayout,
                fromCases(std::array{MultiChannelMonitorLayout::horizontal, MultiChannelMonitorLayout::vertical}));
    read.choice("channelOrder", settings.channelOrder,
                fromCases(std::array{AUv3ChannelOrder::forward, AUv3ChannelOrder::reverse}));
    if (auto labels = read.labels("channelLabels")) {
        settings.channelLabels = std::move(*labels);
    }
    read.flag("showNoteEvents", settings.showNoteEvents);
    read.flag("showControlChangeEvents", settings.showControlChangeEvents);
    read.flag("showProgramChangeEvents", settings.showProgramChangeEvents);
    read.flag("showPitchBendEvents", settings.showPitchBendEvents);
    read.flag("showPressureEvents", settings.showPressureEvents);
    read.flag("showSystemEvents", settings.showSystemEvents);
    read.flag("showEmptyCCRows", settings.showEmptyCCRows);
    const auto watched = read.integers("watchedCCNumbers");
    read.choice("watchedCCLabelStyle", settings.watchedCCLabelStyle, monitorWatchedCCLabelStyleFromRawValue);
    const auto bendRange = [](std::string_view raw) { return decodedSourcePitchBendRange(raw); };
    read.choice("sourcePitchBendRange", settings.sourcePitchBendRange, bendRange);
    read.choice("pitchBendMeterDisplayRange", settings.pitchBendMeterDisplayRange, bendRange);
    read.flag("advancedPitchBendMeterScalingEnabled", settings.advancedPitchBendMeterScalingEnabled);
    if (!read.ok()) {
        return std::nullopt;
    }
    settings.version = AUv3MonitorSettings::currentVersion;
    settings.visibleChannels = AUv3MonitorSettings::sanitizedVisibleChannels(settings.visibleChannels);
    settings.channelLabels = normalizedChannelLabels(settings.channelLabels);
    settings.watchedCCNumbers = normalizedWatchedCCNumbers(watched ? *watched : settings.watchedCCNumbers);
    return settings;
}

} // namespace torvane
