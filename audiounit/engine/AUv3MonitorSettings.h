#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "audiounit/engine/AUv3ProductVariant.h"
#include "audiounit/engine/MonitorSelectionRules.h"
#include "model/PitchBendDisplayRange.h"

namespace torvane {

enum class AUv3ChannelOrder : std::uint8_t { forward, reverse };

// How the matrix panel lays out its channels.
enum class MultiChannelMonitorLayout : std::uint8_t { horizontal, vertical };

std::string_view rawValue(AUv3DisplayMode mode);
std::string_view rawValue(AUv3ChannelOrder order);
std::string_view rawValue(MultiChannelMonitorLayout layout);
std::string_view rawValue(MonitorWatchedCCLabelStyle style);
// Exact matches of the stored texts only.
std::optional<MonitorWatchedCCLabelStyle> monitorWatchedCCLabelStyleFromRawValue(std::string_view raw);

// The plugin's one settings record: what the monitor shows and how. Saved with the host's project
// as a JSON object whose keys are the field names, in this order.
struct AUv3MonitorSettings {
    static constexpr std::int64_t currentVersion = 3;

    std::int64_t version = currentVersion;
    AUv3DisplayMode displayMode = AUv3DisplayMode::single;
    ChannelList visibleChannels = allChannels();
    MultiChannelMonitorLayout multiChannelLayout = MultiChannelMonitorLayout::horizontal;
    AUv3ChannelOrder channelOrder = AUv3ChannelOrder::forward;
    ChannelLabels channelLabels;
    bool showNoteEvents = true;
    bool showControlChangeEvents = true;
    bool showProgramChangeEvents = true;
    bool showPitchBendEvents = true;
    bool showPressureEvents = true;
    bool showSystemEvents = true;
    bool showEmptyCCRows = true;
    std::vector<std::int64_t> watchedCCNumbers = defaultWatchedCCNumbers();
    MonitorWatchedCCLabelStyle watchedCCLabelStyle = MonitorWatchedCCLabelStyle::nameAndCCNumber;
    PitchBendDisplayRange sourcePitchBendRange = PitchBendDisplayRange::semitones2;
    PitchBendDisplayRange pitchBendMeterDisplayRange = PitchBendDisplayRange::semitones2;
    bool advancedPitchBendMeterScalingEnabled = false;

    friend bool operator==(const AUv3MonitorSettings&, const AUv3MonitorSettings&) = default;

    static const AUv3MonitorSettings& defaultSettings();

    // The settings as the running build uses them: its display mode, its channel limits and order,
    // valid names, and bend ranges the plugin knows.
    static AUv3MonitorSettings normalized(const AUv3MonitorSettings& settings, AUv3ProductVariant variant);
    static ChannelList defaultVisibleChannels(AUv3ProductVariant variant);
    // Channels 1...16, each once, in the given order, any number of them; 1...16 when none is left.
    static ChannelList sanitizedVisibleChannels(const ChannelList& channels);

    static ChannelList allChannels() { return {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16}; }
};

// The plugin knows four bend ranges: 2, 12, 24 and 48 semitones. Any other becomes 2.
PitchBendDisplayRange validatedSourcePitchBendRange(PitchBendDisplayRange range);
// A stored range text naming one of the four, else nothing.
std::optional<PitchBendDisplayRange> decodedSourcePitchBendRange(std::optional<std::string_view> text);

// The JSON object of the settings, the 18 keys in field order.
nlohmann::ordered_json encodeMonitorSettings(const AUv3MonitorSettings& settings);
// Every key is optional and unknown texts are repaired; a value of the wrong JSON kind fails the
// whole decode. Not normalised for a build.
std::optional<AUv3MonitorSettings> decodeMonitorSettings(const nlohmann::json& json);

} // namespace torvane
