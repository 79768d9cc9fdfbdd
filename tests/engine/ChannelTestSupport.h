#pragma once

#include <chrono>
#include <cstdint>
#include <vector>

#include "model/ChannelState.h"
#include "platform/time/ManualScheduler.h"
#include "platform/time/WallClock.h"

namespace torvane {

// Fresh states of channels 1 to 16, as the engine starts with them.
inline std::vector<ChannelState> sixteenChannels() {
    std::vector<ChannelState> states;
    for (std::int64_t channel = 1; channel <= 16; ++channel) states.emplace_back(channel);
    return states;
}

// Wall time that moves with a manual scheduler, as the engine's clock moves with the main thread:
// `start` at the scheduler's zero.
class SchedulerWallClock final : public WallClock {
public:
    SchedulerWallClock(const ManualScheduler& scheduler, WallTime start) : scheduler_(scheduler), start_(start) {}
    WallTime now() const override {
        return start_ + std::chrono::duration<double>(scheduler_.now() - MonotonicTime{}).count();
    }

private:
    const ManualScheduler& scheduler_;
    WallTime start_;
};

} // namespace torvane
