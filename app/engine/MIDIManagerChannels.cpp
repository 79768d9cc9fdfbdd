// Channel names and visibility, and the watched controllers.
#include <algorithm>

#include "app/engine/MIDIManager.h"
#include "model/MIDIControllerDefinition.h"
#include "app/persistence/SettingsKeys.h"
#include "platform/text/UnicodeText.h"

namespace torvane {

namespace {

bool isChannel(std::int64_t channel) { return channel >= 1 && channel <= 16; }

} // namespace

// The guitar mode's label wins, then a non-empty label set by the user, then the channel state's
// own custom label. A channel that none of the three knows gives no value, so callers need their
// own default.
std::optional<std::string> MIDIManager::channelLabel(std::int64_t channel) const {
    if (auto guitar = guitarMode->stringLabel(channel)) return guitar;
    if (const auto found = channelLabels->find(channel); found != channelLabels->end() && !found->second.empty()) {
        return found->second;
    }
    for (const ChannelState& state : channels.get()) {
        if (state.id == channel) return state.customLabel;
    }
    return std::nullopt;
}

// Works on a copy of the label map and sets it back whole, so a change is published once. Text
// that is blank after trimming removes the entry, and channelLabel then falls through to the
// channel state.
void MIDIManager::setChannelLabel(std::string_view text, std::int64_t channel) {
    const std::string trimmed = trimmingWhitespaceAndNewlines(text);
    auto labels = channelLabels.get();
    if (trimmed.empty()) {
        labels.erase(channel);
    } else {
        // Trimming comes before the cut, so leading blanks do not use up the length limit.
        labels.insert_or_assign(channel, prefixCharacters(trimmed, channelLabelLimit));
    }
    channelLabels.set(std::move(labels));
}

void MIDIManager::toggleChannelVisibility(std::int64_t channel) {
    const auto found = channelFilters->find(channel);
    // A channel without a filter entry counts as visible, so its first toggle hides it.
    setChannelVisible(channel, found != channelFilters->end() ? !found->second.isVisible : false);
}

void MIDIManager::setChannelVisible(std::int64_t channel, bool visible) {
    if (!isChannel(channel)) return;
    auto filters = channelFilters.get();
    filters[channel].isVisible = visible;  // a new entry allows every event type
    channelFilters.set(std::move(filters));
}

void MIDIManager::setVisibleChannels(const std::set<std::int64_t>& visible) {
    auto filters = channelFilters.get();
    // Writes an entry for each of the 16 channels: with {1, 10}, those two become visible and the
    // other 14 hidden. Numbers outside 1 to 16 in the set are ignored.
    for (std::int64_t channel = 1; channel <= 16; ++channel) filters[channel].isVisible = visible.contains(channel);
    channelFilters.set(std::move(filters));
}

void MIDIManager::setAdvancedPitchBendMeterScalingEnabled(bool enabled) {
    advancedPitchBendMeterScalingEnabled.set(enabled);
}

bool MIDIManager::isWatchedCC(std::int64_t controller) const {
    const auto& watched = watchedCCNumbers.get();
    return std::find(watched.begin(), watched.end(), controller) != watched.end();
}

void MIDIManager::toggleWatchedCC(std::int64_t controller) {
    // Out-of-range numbers are clamped rather than refused, so 200 toggles controller 127.
    const std::int64_t number = std::clamp<std::int64_t>(controller, 0, 127);
    std::vector<std::int64_t> watched = watchedCCNumbers.get();
    if (const auto found = std::find(watched.begin(), watched.end(), number); found != watched.end()) {
        // Removal is tested before the limit, so a full list can still be shortened. Only adding
        // is refused when the list is full.
        watched.erase(found);
    } else if (watched.size() >= watchedControllerLimit) {
        return;
    } else {
        watched.push_back(number);
    }
    setWatchedCCNumbers(watched);
}

void MIDIManager::setWatchedCCNumbers(std::span<const std::int64_t> numbers) {
    std::vector<std::int64_t> normalized = MIDIControllerDefinition::normalizedNumbers(numbers, watchedControllerLimit);
    // An empty result is replaced with the defaults. The list is saved as it stands after this
    // step, so the settings match what is being watched.
    if (normalized.empty()) normalized.assign(defaultWatchedCCNumbers.begin(), defaultWatchedCCNumbers.end());
    watchedCCNumbers.set(normalized);
    (void)settingsStore_.saveWatchedCCNumbers(watchedCCNumbers.get());
}

} // namespace torvane
