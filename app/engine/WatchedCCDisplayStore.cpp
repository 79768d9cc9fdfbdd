/*
 * Counts and lists the controllers that have a value, and moves raw values into the published
 * ones. Publishing and clearing both end in settle(), without which no later update could schedule
 * a publish.
 */
#include "app/engine/WatchedCCDisplayStore.h"

#include <algorithm>

namespace torvane {

std::size_t ControllerValues::size() const {
    // A value of 0 counts as present; only the marker -1 does not.
    return static_cast<std::size_t>(std::ranges::count_if(values_, [](std::int8_t v) { return v >= 0; }));
}

std::vector<std::pair<std::int64_t, std::int64_t>> ControllerValues::entries() const {
    std::vector<std::pair<std::int64_t, std::int64_t>> result;
    for (std::int64_t controller = 0; controller < controllerCount; ++controller) {
        if (const auto v = value(controller)) result.emplace_back(controller, *v);
    }
    return result;
}

void WatchedCCDisplayStore::publish() {
    for (auto& display : displays) display.values.setIfChanged(display.rawValues);
    settle();
}

void WatchedCCDisplayStore::clear() {
    for (auto& display : displays) {
        // The raw values have to go too, or the next publish would bring the old ones back.
        display.rawValues = {};
        display.values.setIfChanged({});
    }
    settle();
}

} // namespace torvane
