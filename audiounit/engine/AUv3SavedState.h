#pragma once

#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "audiounit/engine/AUv3MonitorSettings.h"
#include "audiounit/engine/AUv3ProductVariant.h"

namespace torvane {

// What the plugin saves with the host's project: the selected monitor channel, the all-channels
// mode (inspector build only) and the settings, as one UTF-8 JSON object. Reading a saved state is
// lenient: a missing key or a value of the wrong kind keeps what is held, numbers are clamped and
// settings are normalised for the running build; listeners hear only of values that changed.
//
// Any thread may save or restore (never the render thread): the values are guarded by a mutex, and
// listeners are called on the restoring or writing thread after it is released.
class AUv3SavedState {
public:
    struct Listeners {
        std::function<void(std::int64_t)> selectedMonitorChannelDidChange;
        std::function<void(bool)> allChannelsModeDidChange;
        std::function<void(const AUv3MonitorSettings&)> monitorSettingsDidChange;
    };

    explicit AUv3SavedState(AUv3ProductVariant variant);

    // Set once, before the host can restore anything.
    void setListeners(Listeners listeners) { listeners_ = std::move(listeners); }
    // Set once, before anything writes: called after a direct write changed what is saved (the
    // user's change, which the host must hear of to keep it), never for a restore.
    void setWriteListener(std::function<void()> listener) { writeListener_ = std::move(listener); }

    std::int64_t selectedMonitorChannel() const;
    bool allChannelsModeEnabled() const;
    AUv3MonitorSettings monitorSettings() const;

    // Direct writes (from the monitor's own changes): only the write listener hears of a change.
    void setSelectedMonitorChannel(std::int64_t channel);
    void setAllChannelsModeEnabled(bool enabled);
    // Normalised for the build and stored when different; a direct write unless `notify`, which
    // tells the restore listeners instead.
    void applyMonitorSettings(const AUv3MonitorSettings& settings, bool notify);

    // The saved state as JSON text.
    std::string save() const;
    // Restores from saved JSON text; text that is not a JSON object counts as an empty state.
    void restore(std::string_view text);

private:
    // After a direct write changed a value, with the mutex released.
    void wrote();

    struct Values {
        std::int64_t selectedMonitorChannel = 1;
        bool allChannelsModeEnabled = false;
        AUv3MonitorSettings monitorSettings;
    };

    const AUv3ProductVariant variant_;
    mutable std::mutex mutex_;
    Values values_;
    Listeners listeners_;
    std::function<void()> writeListener_;
};

// The lenient readers of a restored state, one per key. Nothing means "keep what is held".
namespace saved_state {
// An integer, a number (cut toward zero) or strict decimal text, clamped to 1...16.
std::optional<std::int64_t> restoredChannel(const nlohmann::json* value);
// A Boolean, a number (non-zero) or text by the platform's text-to-Boolean rule; false otherwise.
bool restoredAllChannelsMode(const nlohmann::json* value);
// A settings object, or text holding one.
std::optional<AUv3MonitorSettings> restoredSettings(const nlohmann::json* value);
} // namespace saved_state

} // namespace torvane
