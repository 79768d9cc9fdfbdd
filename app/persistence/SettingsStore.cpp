/*
 * Maps each application setting to one key of the user defaults. A load finds the value, asks for
 * it as the expected kind, and falls back to a default when either step gives null. Saves convert
 * to the stored kind first and return the error of the store. Values that can be out of range are
 * filtered or normalised on reading too, because the store may hold something these saves did not
 * write.
 */
#include "app/persistence/SettingsStore.h"

#include <limits>

#include "app/persistence/AppSettingsJson.h"
#include "app/persistence/ChannelKey.h"
#include "app/persistence/SettingsKeys.h"
#include "app/persistence/StoredBendRanges.h"
#include "model/MIDIControllerDefinition.h"
#include "platform/text/UnicodeText.h"

namespace torvane {
namespace {

// The view points into the string held by the store, so use it before that key is written or
// removed.
std::optional<std::string_view> textAt(const UserDefaults& defaults, std::string_view key) {
    const DefaultsValue* value = defaults.find(key);
    const std::string* text = value != nullptr ? value->text() : nullptr;
    if (text == nullptr) return std::nullopt;
    return std::string_view(*text);
}

// A missing key, a value of another kind and a stored false all give false.
bool boolAt(const UserDefaults& defaults, std::string_view key) {
    const DefaultsValue* value = defaults.find(key);
    const bool* flag = value != nullptr ? value->boolean() : nullptr;
    return flag != nullptr && *flag;
}

// The stored dictionary when every value in it is of the kind `isKind` accepts.
template <typename IsKind>
const DefaultsValue::Dictionary* uniformDictionaryAt(const UserDefaults& defaults, std::string_view key,
                                                     IsKind isKind) {
    const DefaultsValue* value = defaults.find(key);
    const DefaultsValue::Dictionary* dictionary = value != nullptr ? value->dictionary() : nullptr;
    if (dictionary == nullptr) return nullptr;
    for (const auto& [entryKey, entry] : *dictionary) {
        // One entry of the wrong kind rejects the whole dictionary, even under a key that names no
        // channel. An empty dictionary passes and is returned as a non-null pointer.
        if (!isKind(entry)) return nullptr;
    }
    return dictionary;
}

// Shared by loadChannelVisibility and hasHiddenChannels so that both ignore the same malformed
// dictionaries. A non-null result also lets them dereference boolean() on each entry without a
// check.
const DefaultsValue::Dictionary* visibilityDictionary(const UserDefaults& defaults) {
    return uniformDictionaryAt(defaults, settings_keys::channelVisibility,
                               [](const DefaultsValue& entry) { return entry.boolean() != nullptr; });
}

std::vector<std::int64_t> defaultWatchedList() {
    return {defaultWatchedCCNumbers.begin(), defaultWatchedCCNumbers.end()};
}

} // namespace

std::optional<IoError> SettingsStore::saveDefaultSettings(const AppSettings& settings) {
    return defaults_.set(settings_keys::savedDefaultSettings, DefaultsValue::Data{encodeAppSettings(settings)});
}

AppSettings SettingsStore::loadDefaultSettings() const {
    const DefaultsValue* value = defaults_.find(settings_keys::savedDefaultSettings);
    const DefaultsValue::Data* data = value != nullptr ? value->data() : nullptr;
    if (data == nullptr) return AppSettings::factoryDefault();
    // Data that is present but does not decode ends in the same factory record as a missing key.
    return decodeAppSettings(data->bytes).value_or(AppSettings::factoryDefault());
}

// Looks only at the kind of the value, so it can be true while loadDefaultSettings returns the
// factory record.
bool SettingsStore::hasSavedDefaultSettings() const {
    const DefaultsValue* value = defaults_.find(settings_keys::savedDefaultSettings);
    return value != nullptr && value->data() != nullptr;
}

std::optional<IoError> SettingsStore::savePitchBendDisplayRange(PitchBendDisplayRange range) {
    return defaults_.set(settings_keys::pitchBendDisplayRange, std::string(rawValue(range)));
}

PitchBendDisplayRange SettingsStore::loadPitchBendDisplayRange() const {
    // A missing key and a value that is not text both arrive here as nullopt, so one fallback
    // serves both.
    return sourceRangeFromStored(textAt(defaults_, settings_keys::pitchBendDisplayRange));
}

std::optional<IoError> SettingsStore::savePitchBendMeterDisplayRange(PitchBendDisplayRange range) {
    // The range is converted before its text is taken, so the text noBends is not written under
    // this key. The load converts again for text that got there another way.
    return defaults_.set(settings_keys::pitchBendMeterDisplayRange, std::string(rawValue(meterRangeToStore(range))));
}

PitchBendDisplayRange SettingsStore::loadPitchBendMeterDisplayRange() const {
    return meterRangeFromStored(textAt(defaults_, settings_keys::pitchBendMeterDisplayRange));
}

std::optional<IoError> SettingsStore::saveAdvancedPitchBendMeterScalingEnabled(bool enabled) {
    return defaults_.set(settings_keys::advancedPitchBendMeterScalingEnabled, enabled);
}

bool SettingsStore::loadAdvancedPitchBendMeterScalingEnabled() const {
    return boolAt(defaults_, settings_keys::advancedPitchBendMeterScalingEnabled);
}

std::optional<IoError> SettingsStore::saveWatchedCCNumbers(std::span<const std::int64_t> numbers) {
    DefaultsValue::Array array(numbers.begin(), numbers.end());
    return defaults_.set(settings_keys::watchedCCNumbers, std::move(array));
}

std::vector<std::int64_t> SettingsStore::loadWatchedCCNumbers() const {
    const DefaultsValue* value = defaults_.find(settings_keys::watchedCCNumbers);
    const DefaultsValue::Array* array = value != nullptr ? value->array() : nullptr;
    if (array == nullptr) return defaultWatchedList();
    std::vector<std::int64_t> numbers;
    numbers.reserve(array->size());
    for (const DefaultsValue& element : *array) {
        const std::int64_t* number = element.integer();
        // A single non-integer gives up the whole list rather than keeping the numbers read so
        // far.
        if (number == nullptr) return defaultWatchedList();
        numbers.push_back(*number);
    }
    numbers = MIDIControllerDefinition::normalizedNumbers(numbers, watchedControllerLimit);
    // Tested after normalising, so a list with nothing usable, such as one holding only 200, also
    // gives the defaults. For the same reason a saved empty list reads back as the default eight.
    return numbers.empty() ? defaultWatchedList() : numbers;
}

std::optional<IoError> SettingsStore::saveWatchedCCLabelStyle(WatchedCCLabelStyle style) {
    return defaults_.set(settings_keys::watchedCCLabelStyle, std::string(rawValue(style)));
}

WatchedCCLabelStyle SettingsStore::loadWatchedCCLabelStyle() const {
    // An empty optional compares unequal to any text, so a missing value falls through to
    // namesAndCCNumbers.
    return textAt(defaults_, settings_keys::watchedCCLabelStyle) == rawValue(WatchedCCLabelStyle::ccNumbersOnly)
               ? WatchedCCLabelStyle::ccNumbersOnly
               : WatchedCCLabelStyle::namesAndCCNumbers;
}

std::optional<IoError> SettingsStore::saveChannelLabels(const std::map<std::int64_t, std::string>& labels) {
    DefaultsValue::Dictionary stored;
    for (const auto& [channel, name] : labels) {
        if (!isChannelNumber(channel)) continue;
        std::string trimmed = trimmingWhitespaceAndNewlines(name);
        // The test follows the trimming, so a name of spaces alone is left out. The dictionary
        // replaces the stored one as a whole, which means a channel left out here loses its
        // earlier name.
        if (!trimmed.empty()) stored.emplace(channelKey(channel), std::move(trimmed));
    }
    return defaults_.set(settings_keys::channelLabels, std::move(stored));
}

std::map<std::int64_t, std::string> SettingsStore::loadChannelLabels() const {
    std::map<std::int64_t, std::string> labels;
    const DefaultsValue::Dictionary* stored = uniformDictionaryAt(
        defaults_, settings_keys::channelLabels, [](const DefaultsValue& entry) { return entry.text() != nullptr; });
    if (stored == nullptr) return labels;
    for (const auto& [key, entry] : *stored) {
        const auto channel = channelFromKey(key);
        // Names are not trimmed again on reading; only empty ones are dropped. text() needs no
        // null check because uniformDictionaryAt has accepted every entry.
        if (channel && !entry.text()->empty()) labels.insert_or_assign(*channel, *entry.text());
    }
    return labels;
}

std::optional<IoError> SettingsStore::saveChannelVisibility(const std::map<std::int64_t, ChannelFilter>& filters) {
    DefaultsValue::Dictionary stored;
    for (const auto& [channel, filter] : filters) {
        // Only the visibility is stored. The rest of a ChannelFilter does not survive a save and a
        // load.
        if (isChannelNumber(channel)) stored.emplace(channelKey(channel), filter.isVisible);
    }
    return defaults_.set(settings_keys::channelVisibility, std::move(stored));
}

std::map<std::int64_t, ChannelFilter> SettingsStore::loadChannelVisibility() const {
    std::map<std::int64_t, ChannelFilter> filters;
    // Filling in all sixteen channels first means a stored dictionary with only some of them still
    // gives a full map. With "3" stored as false, channel 3 is hidden and the other fifteen keep
    // their defaults.
    for (std::int64_t channel = 1; channel <= 16; ++channel) filters.emplace(channel, ChannelFilter{});
    if (const DefaultsValue::Dictionary* stored = visibilityDictionary(defaults_)) {
        for (const auto& [key, entry] : *stored) {
            if (const auto channel = channelFromKey(key)) filters[*channel].isVisible = *entry.boolean();
        }
    }
    return filters;
}

bool SettingsStore::hasHiddenChannels() const {
    const DefaultsValue::Dictionary* stored = visibilityDictionary(defaults_);
    if (stored == nullptr) return false;
    for (const auto& [key, entry] : *stored) {
        // Applies the same key test as the load, so a false under a key that names no channel does
        // not count as hidden.
        if (channelFromKey(key) && !*entry.boolean()) return true;
    }
    return false;
}

std::optional<IoError> SettingsStore::saveSelectedPanicDestinationID(std::int32_t id) {
    return defaults_.set(settings_keys::selectedPanicDestinationID, static_cast<std::int64_t>(id));
}

std::int32_t SettingsStore::loadSelectedPanicDestinationID() const {
    const DefaultsValue* value = defaults_.find(settings_keys::selectedPanicDestinationID);
    const std::int64_t* id = value != nullptr ? value->integer() : nullptr;
    // The range has to be checked before the narrowing cast: 2147483648 would otherwise turn into
    // the negative identifier -2147483648. Here it gives noPanicDestinationID.
    if (id == nullptr || *id < std::numeric_limits<std::int32_t>::min() ||
        *id > std::numeric_limits<std::int32_t>::max()) {
        return noPanicDestinationID;
    }
    return static_cast<std::int32_t>(*id);
}

std::optional<IoError> SettingsStore::savePinWindow(bool pinned) {
    return defaults_.set(settings_keys::pinWindow, pinned);
}

bool SettingsStore::loadPinWindow() const { return boolAt(defaults_, settings_keys::pinWindow); }

std::optional<IoError> SettingsStore::removeResettableSettings() {
    std::optional<IoError> firstError;
    for (const std::string_view key : settings_keys::removedByFullReset) {
        auto error = defaults_.remove(key);
        // A failed removal does not stop the loop, so the remaining keys are still tried. Only the
        // first error is returned; later ones are dropped.
        if (error && !firstError) firstError = std::move(error);
    }
    return firstError;
}

} // namespace torvane
