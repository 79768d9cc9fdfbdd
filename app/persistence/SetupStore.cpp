/*
 * Loads and saves the user's setups as one JSON array under a single key. Loading skips records
 * that do not decode, and saving carries those same records over, so they are not lost when the
 * list is rewritten. The last written text is remembered with its unreadable records, which spares
 * the next save from decoding the list again.
 */
#include "app/persistence/SetupStore.h"

#include <algorithm>
#include <cerrno>

#include "app/persistence/SettingsKeys.h"
#include "app/persistence/TorvaneSetupJson.h"
#include "platform/defaults/BoundedJsonParse.h"

namespace torvane {
namespace {

using json_fields::Json;

// The stored array, or nothing when the key holds no data or the data is not a JSON array.
std::optional<Json> storedArray(const UserDefaults& defaults) {
    const DefaultsValue* value = defaults.find(settings_keys::userMonitorSetups);
    const DefaultsValue::Data* data = value != nullptr ? value->data() : nullptr;
    if (data == nullptr) return std::nullopt;
    Json json = parseBoundedJson<Json>(data->bytes);
    if (!json.is_array()) return std::nullopt;
    return json;
}

void dropBuiltInAndSort(std::vector<TorvaneSetup>& setups) {
    // Applied on both load and save. A stored built-in record that decodes does not count as
    // unreadable, so a save does not carry it over.
    std::erase_if(setups, [](const TorvaneSetup& setup) { return setup.isBuiltIn; });
    TorvaneSetup::sortedByName(setups);
}

} // namespace

std::vector<TorvaneSetup> SetupStore::loadUserSetups() const {
    std::vector<TorvaneSetup> setups;
    const std::optional<Json> stored = storedArray(defaults_);
    if (!stored) return setups;
    setups.reserve(stored->size());
    for (const Json& element : *stored) {
        if (auto setup = setupFromJson(element)) setups.push_back(std::move(*setup));
    }
    dropBuiltInAndSort(setups);
    return setups;
}

std::vector<Json> SetupStore::unreadableStoredRecords(std::optional<IoError>& error) {
    const DefaultsValue* value = defaults_.find(settings_keys::userMonitorSetups);
    // Returns early because storedArray gives nothing for a missing key too, and then there is no
    // value to set aside.
    if (value == nullptr) return {};
    const DefaultsValue::Data* data = value->data();
    // Comparing the full bytes makes the remembered records count only while the stored list is
    // unchanged.
    if (data != nullptr && lastWritten_ && data->bytes == lastWritten_->bytes) return lastWritten_->unreadableRecords;

    std::vector<Json> unreadable;
    if (std::optional<Json> stored = storedArray(defaults_)) {
        for (Json& element : *stored) {
            if (!setupFromJson(element)) unreadable.push_back(std::move(element));
        }
    } else {
        error = defaults_.set(settings_keys::unreadableUserMonitorSetups, *value);
    }
    return unreadable;
}

std::optional<IoError> SetupStore::saveUserSetups(std::vector<TorvaneSetup> setups) {
    dropBuiltInAndSort(setups);
    Json array = Json::array();
    array.get_ref<Json::array_t&>().reserve(setups.size());
    for (const TorvaneSetup& setup : setups) {
        auto json = toJson(setup);
        // Returns before the store is touched, so one setup that cannot be encoded leaves the
        // stored list as it was.
        if (!json) return IoError{"encode", std::string(settings_keys::userMonitorSetups), EINVAL};
        array.push_back(std::move(*json));
    }

    std::optional<IoError> firstError;
    std::vector<Json> unreadable = unreadableStoredRecords(firstError);
    // Copied, not moved, because lastWritten_ takes the records below. With [A, bad, B] stored,
    // saving only C writes [C, bad].
    for (const Json& record : unreadable) array.push_back(record);

    // Invalid UTF-8 is written as the replacement character; the default handler would throw.
    std::string text = array.dump(-1, ' ', false, Json::error_handler_t::replace);
    auto error = defaults_.set(settings_keys::userMonitorSetups, DefaultsValue::Data{text});
    lastWritten_ = WrittenList{std::move(text), std::move(unreadable)};
    return firstError ? firstError : error;
}

} // namespace torvane
