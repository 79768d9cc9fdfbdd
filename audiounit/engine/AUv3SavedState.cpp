/*
 * Holds the saved values behind one mutex and moves them between memory and the host's JSON text.
 * A direct write clamps or normalises its value, stores it only when it differs and then reports
 * to the write listener. A restore parses the text, passes each key through its lenient reader and
 * reports changes to the restore listeners instead. Both paths release the mutex before calling
 * out, so a listener may read or save again without deadlock.
 */
#include "audiounit/engine/AUv3SavedState.h"

#include "audiounit/engine/DecimalText.h"

#include <algorithm>
#include <cmath>

namespace torvane {

namespace saved_state {

std::optional<std::int64_t> restoredChannel(const nlohmann::json* value) {
    if (value == nullptr) {
        return std::nullopt;
    }
    const auto clamp = [](std::int64_t channel) { return std::clamp<std::int64_t>(channel, 1, 16); };
    // Tested before is_number_integer(), which is true for unsigned numbers as well. Cutting to 16
    // while still unsigned keeps a value above the signed 64-bit maximum from turning negative in
    // the cast and landing on channel 1.
    if (value->is_number_unsigned()) {
        return clamp(static_cast<std::int64_t>(std::min<std::uint64_t>(value->get<std::uint64_t>(), 16)));
    }
    if (value->is_number_integer()) {
        return clamp(value->get<std::int64_t>());
    }
    if (value->is_number_float()) {
        // The cut to -1...17 comes before the cast because converting a double outside the
        // integer's range is undefined: 1e300 becomes 17 and then 16, while 2.9 becomes 2.
        return clamp(static_cast<std::int64_t>(std::clamp(std::trunc(value->get<double>()), -1.0, 17.0)));
    }
    if (value->is_boolean()) {  // a Boolean is a number object: 1 or 0
        return clamp(value->get<bool>() ? 1 : 0);
    }
    if (value->is_string()) {
        const auto channel = decimalInteger(value->get_ref<const std::string&>());
        return channel ? std::optional<std::int64_t>(clamp(*channel)) : std::nullopt;
    }
    return std::nullopt;
}

namespace {

// True when, after leading white space, an optional sign and zeros, the text begins with Y, y, T,
// t or a digit 1-9.
bool textBooleanValue(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || (text[i] >= '\t' && text[i] <= '\r'))) {
        ++i;
    }
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        ++i;
    }
    // Zeros are skipped so that what follows decides: " +007" stops at 7 and is true, "-0" runs
    // out and is false, and "0.5" stops at the point and is false.
    while (i < text.size() && text[i] == '0') {
        ++i;
    }
    if (i == text.size()) {
        return false;
    }
    const char c = text[i];
    return c == 'Y' || c == 'y' || c == 'T' || c == 't' || (c >= '1' && c <= '9');
}

} // namespace

// There is no answer for "keep what is held" here: a missing key, null, an array or an object
// gives false, so a restore without the key switches the mode off.
bool restoredAllChannelsMode(const nlohmann::json* value) {
    if (value == nullptr) {
        return false;
    }
    if (value->is_boolean()) {
        return value->get<bool>();
    }
    if (value->is_number()) {
        return value->get<double>() != 0.0;
    }
    if (value->is_string()) {
        return textBooleanValue(value->get_ref<const std::string&>());
    }
    return false;
}

std::optional<AUv3MonitorSettings> restoredSettings(const nlohmann::json* value) {
    if (value == nullptr) {
        return std::nullopt;
    }
    if (value->is_object()) {
        return decodeMonitorSettings(*value);
    }
    if (value->is_string()) {
        // With exceptions off, malformed text comes back as a discarded value instead of throwing.
        // Well-formed text such as "5" still goes on to decodeMonitorSettings, which therefore
        // sees more than objects.
        const auto parsed = nlohmann::json::parse(value->get_ref<const std::string&>(), nullptr, false);
        return parsed.is_discarded() ? std::nullopt : decodeMonitorSettings(parsed);
    }
    return std::nullopt;
}

} // namespace saved_state

namespace {

constexpr const char* channelKey = "selectedMonitorChannel";
constexpr const char* allChannelsKey = "allChannelsModeEnabled";
constexpr const char* settingsKey = "monitorSettings";

// The pointer leads into `state` and is good only while that document lives unchanged.
const nlohmann::json* member(const nlohmann::json& state, const char* key) {
    if (!state.is_object()) {
        return nullptr;
    }
    const auto found = state.find(key);
    return found == state.end() ? nullptr : &*found;
}

} // namespace

AUv3SavedState::AUv3SavedState(AUv3ProductVariant variant) : variant_(variant) {
    // Normalised from the start, since applyMonitorSettings compares normalised settings with the
    // held ones to detect a change.
    values_.monitorSettings = AUv3MonitorSettings::normalized(AUv3MonitorSettings::defaultSettings(), variant);
}

std::int64_t AUv3SavedState::selectedMonitorChannel() const {
    const std::lock_guard lock(mutex_);
    return values_.selectedMonitorChannel;
}

bool AUv3SavedState::allChannelsModeEnabled() const {
    const std::lock_guard lock(mutex_);
    return values_.allChannelsModeEnabled;
}

AUv3MonitorSettings AUv3SavedState::monitorSettings() const {
    const std::lock_guard lock(mutex_);
    return values_.monitorSettings;
}

void AUv3SavedState::setSelectedMonitorChannel(std::int64_t channel) {
    {
        const std::lock_guard lock(mutex_);
        // Clamping comes before the comparison: 20 while 16 is held changes nothing and tells
        // nobody.
        const std::int64_t clamped = std::clamp<std::int64_t>(channel, 1, 16);
        if (clamped == values_.selectedMonitorChannel) return;
        values_.selectedMonitorChannel = clamped;
    }
    wrote();
}

void AUv3SavedState::setAllChannelsModeEnabled(bool enabled) {
    {
        const std::lock_guard lock(mutex_);
        // Asking for the mode in a build without it stores false, so there the call ends as no
        // change.
        const bool stored = enabled && traits(variant_).allChannelsModeAvailable;
        if (stored == values_.allChannelsModeEnabled) return;
        values_.allChannelsModeEnabled = stored;
    }
    wrote();
}

void AUv3SavedState::applyMonitorSettings(const AUv3MonitorSettings& settings, bool notify) {
    const AUv3MonitorSettings normalized = AUv3MonitorSettings::normalized(settings, variant_);
    {
        const std::lock_guard lock(mutex_);
        if (normalized == values_.monitorSettings) {
            return;
        }
        values_.monitorSettings = normalized;
    }
    // One side hears of a change, never both: the write listener for a direct write, the settings
    // listener for a restore, so restored values are not reported back as the user's edits.
    if (!notify) {
        wrote();
    } else if (listeners_.monitorSettingsDidChange) {
        listeners_.monitorSettingsDidChange(normalized);
    }
}

void AUv3SavedState::wrote() {
    if (writeListener_) writeListener_();
}

std::string AUv3SavedState::save() const {
    Values values;
    {
        // Copied under the lock so that the three values belong together, while the encoding runs
        // without holding up other threads.
        const std::lock_guard lock(mutex_);
        values = values_;
    }
    nlohmann::ordered_json state = nlohmann::ordered_json::object();
    state[channelKey] = values.selectedMonitorChannel;
    if (traits(variant_).allChannelsModeAvailable) {
        state[allChannelsKey] = values.allChannelsModeEnabled;
    }
    state[settingsKey] = encodeMonitorSettings(AUv3MonitorSettings::normalized(values.monitorSettings, variant_));
    // Names typed by the user are UTF-8; should one not be, it is written with replacement
    // characters rather than losing the state.
    return state.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

void AUv3SavedState::restore(std::string_view text) {
    const auto state = nlohmann::json::parse(text, nullptr, false);
    const nlohmann::json empty = nlohmann::json::object();
    const nlohmann::json& dictionary = !state.is_discarded() && state.is_object() ? state : empty;

    std::optional<std::int64_t> changedChannel;
    std::optional<bool> changedAllChannels;
    if (const auto channel = saved_state::restoredChannel(member(dictionary, channelKey))) {
        const std::lock_guard lock(mutex_);
        if (*channel != values_.selectedMonitorChannel) {
            values_.selectedMonitorChannel = *channel;
            changedChannel = *channel;
        }
    }
    {
        // The matrix builds never read the mode: it is always off there.
        const bool enabled = traits(variant_).allChannelsModeAvailable &&
                             saved_state::restoredAllChannelsMode(member(dictionary, allChannelsKey));
        const std::lock_guard lock(mutex_);
        if (enabled != values_.allChannelsModeEnabled) {
            values_.allChannelsModeEnabled = enabled;
            changedAllChannels = enabled;
        }
    }
    // Both values are stored before either listener runs, so a listener that reads the channel and
    // the mode back finds both already restored; the settings follow only afterwards.
    if (changedChannel && listeners_.selectedMonitorChannelDidChange) {
        listeners_.selectedMonitorChannelDidChange(*changedChannel);
    }
    if (changedAllChannels && listeners_.allChannelsModeDidChange) {
        listeners_.allChannelsModeDidChange(*changedAllChannels);
    }
    if (const auto settings = saved_state::restoredSettings(member(dictionary, settingsKey))) {
        applyMonitorSettings(*settings, true);
    }
}

} // namespace torvane
