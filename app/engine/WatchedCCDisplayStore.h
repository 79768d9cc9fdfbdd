#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "app/engine/ThrottledStore.h"
#include "platform/reactive/Published.h"
#include "platform/time/Scheduler.h"

namespace torvane {

// The last value of each controller (0...127) of one channel, a value. Numbers or values outside
// 0...127 cannot come from MIDI bytes and are ignored.
class ControllerValues {
public:
    static constexpr std::int64_t controllerCount = 128;

    std::optional<std::int64_t> value(std::int64_t controller) const {
        if (!isMIDIDataValue(controller) || values_[static_cast<std::size_t>(controller)] < 0) return std::nullopt;
        return values_[static_cast<std::size_t>(controller)];
    }
    void set(std::int64_t controller, std::int64_t value) {
        if (isMIDIDataValue(controller) && isMIDIDataValue(value)) {
            values_[static_cast<std::size_t>(controller)] = static_cast<std::int8_t>(value);
        }
    }
    bool empty() const { return size() == 0; }
    std::size_t size() const;
    // (controller, value) for every controller that has one, lowest number first.
    std::vector<std::pair<std::int64_t, std::int64_t>> entries() const;

    friend bool operator==(const ControllerValues&, const ControllerValues&) = default;

private:
    static constexpr bool isMIDIDataValue(std::int64_t n) { return n >= 0 && n < controllerCount; }
    static constexpr std::array<std::int8_t, controllerCount> noValues() {
        std::array<std::int8_t, controllerCount> values{};
        values.fill(-1);
        return values;
    }

    std::array<std::int8_t, controllerCount> values_ = noValues();  // -1: none
};

// The controller meters of one channel: `values` is what they show, `rawValues` the latest values,
// copied into `values` by the store's publish.
struct WatchedCCChannelDisplay {
    Published<ControllerValues> values;
    ControllerValues rawValues;
};

// Controller values of all sixteen channels, written at full message rate and published to the
// meters at most once per interval (16 ms), per channel only where they changed. Main thread only.
// Made through create(): its pending publish holds it alive.
class WatchedCCDisplayStore : public ThrottledStore<WatchedCCDisplayStore> {
public:
    static constexpr std::size_t channelCount = 16;
    static constexpr Duration publishInterval = std::chrono::milliseconds(16);

    WatchedCCDisplayStore(Passkey, Scheduler& scheduler) : ThrottledStore(scheduler, publishInterval) {}

    // Element channel - 1 is that channel's display; never replaced.
    std::array<WatchedCCChannelDisplay, channelCount> displays;

    // Records the value of the controller on the channel (1...16) and schedules a publish; a
    // channel outside 1...16 changes nothing.
    void update(std::int64_t value, std::int64_t controllerNumber, std::int64_t channel) {
        if (channel < 1 || channel > static_cast<std::int64_t>(channelCount)) return;
        displays[static_cast<std::size_t>(channel - 1)].rawValues.set(controllerNumber, value);
        schedulePublish();
    }
    // Copies the raw values into each display whose published values differ.
    void publish();
    // Empties every display at once, raw and published; a pending publish is dropped.
    void clear();


};

} // namespace torvane
