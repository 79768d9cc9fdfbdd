#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>

#include "audiounit/engine/AUv3MonitorStore.h"
#include "platform/time/ManualScheduler.h"

namespace torvane {
namespace {

class Unit final : public AUv3MonitorUnit {
public:
    AUv3ProductVariant productVariant() const override { return AUv3ProductVariant::inspector; }
    AUv3SavedState& savedState() override { return saved_; }
    bool requestMIDIPanic() override { return false; }

private:
    AUv3SavedState saved_{AUv3ProductVariant::inspector};
};

// The host restores on a thread of its own while the user works the store on the scheduler's
// thread; the store takes each restore there, and in the end it and the unit agree on the channel.
TEST(MonitorStoreThreads, RestoresFromAnotherThreadMeetTheUsersChanges) {
    ManualScheduler scheduler;
    ManualWallClock clock;
    Unit unit;
    AUv3MonitorStore store(AUv3ProductVariant::inspector, scheduler, clock);
    store.connect(unit);

    std::atomic<bool> done = false;
    std::thread host([&] {
        for (int i = 0; i < 2000; ++i) {
            const std::string state = "{\"selectedMonitorChannel\": " + std::to_string(1 + i % 16) +
                                      ", \"allChannelsModeEnabled\": " + (i % 2 ? "true" : "false") + "}";
            unit.savedState().restore(state);
        }
        done = true;
    });
    for (std::int64_t i = 0; !done; ++i) {
        store.selectMonitorChannel(1 + i % 16);
        store.toggleAllChannelsMode();
        scheduler.runUntilIdle();
    }
    host.join();
    scheduler.runUntilIdle();
    EXPECT_EQ(store.core().selectedChannelNumber, unit.savedState().selectedMonitorChannel());
}

} // namespace
} // namespace torvane
