#pragma once

#include <functional>

#include "audiounit/engine/AUv3MonitorSettings.h"

namespace torvane {

// The settings sheet's two-way binding: the getter reads the store's settings each time, the setter
// hands a whole new value to the store, which normalises, publishes and saves it.
struct SettingsBinding {
    std::function<const AUv3MonitorSettings&()> get;
    std::function<void(const AUv3MonitorSettings&)> set;

    // Reads the current settings, changes them and writes them back in one step.
    template <typename Change>
    void change(Change&& apply) const {
        auto settings = get();
        apply(settings);
        set(settings);
    }
};

} // namespace torvane
