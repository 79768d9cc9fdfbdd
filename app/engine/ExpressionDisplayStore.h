#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <optional>

#include "app/engine/ThrottledStore.h"
#include "platform/reactive/Published.h"
#include "platform/time/Scheduler.h"

namespace torvane {

// The pitch-bend and pressure meters of one channel: the published values are what they show, the
// raw ones the latest received, copied over by the store's publish. All start absent.
struct ExpressionChannelDisplay {
    Published<std::optional<std::int64_t>> pitchBend;  // centred: -8192...8191
    Published<std::optional<std::int64_t>> pressure;   // channel or polyphonic, whichever came last
    std::optional<std::int64_t> rawPitchBend;
    std::optional<std::int64_t> rawPressure;
};

// Pitch bend and pressure of all sixteen channels, written at full message rate and published to
// the meters at most once per interval (16 ms), per value only where it changed. Main thread only.
// Made through create(): its pending publish holds it alive.
class ExpressionDisplayStore : public ThrottledStore<ExpressionDisplayStore> {
public:
    static constexpr std::size_t channelCount = 16;
    static constexpr Duration publishInterval = std::chrono::milliseconds(16);

    enum class Field { pitchBend, pressure };

    ExpressionDisplayStore(Passkey, Scheduler& scheduler) : ThrottledStore(scheduler, publishInterval) {}

    // Element channel - 1 is that channel's display; never replaced.
    std::array<ExpressionChannelDisplay, channelCount> displays;

    // Records the raw field of the channel (1...16) and schedules a publish; a channel outside
    // 1...16 changes nothing.
    void update(std::int64_t value, std::int64_t channel, Field field) {
        if (channel < 1 || channel > static_cast<std::int64_t>(channelCount)) return;
        auto& display = displays[static_cast<std::size_t>(channel - 1)];
        (field == Field::pitchBend ? display.rawPitchBend : display.rawPressure) = value;
        schedulePublish();
    }
    // Copies each raw value whose published value differs.
    void publish();
    // Makes every value absent at once, raw and published; a pending publish is dropped.
    void clear();


};

} // namespace torvane
