#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/engine/EngineProperty.h"

namespace torvane {
namespace {

TEST(EngineProperty, AListenerThatDestroysThePropertyEndsTheAssignmentWithoutItsStep) {
    // The property lives on the heap and its step holds a heap string, so a step run on the
    // destroyed property is a use after free that the address sanitizer reports.
    for (const bool nested : {false, true}) {
        SCOPED_TRACE(nested ? "destroyed in a nested assignment" : "destroyed in the assignment");
        auto owner = std::make_unique<EngineProperty<std::string>>(std::string(64, 'a'));
        int steps = 0;
        owner->setAfterAssign([&steps, held = std::string(64, 's')](const std::string&) {
            steps += static_cast<int>(held.size() / 64);
        });
        const Subscription listening = owner->subscribe([&](const std::string& value) {
            if (nested && value.size() == 64) {
                *owner = std::string(80, 'b');
            } else {
                owner.reset();
            }
        });
        owner->set(std::string(64, 'a'));
        EXPECT_EQ(owner, nullptr);
        EXPECT_EQ(steps, 0);
    }
}

} // namespace
} // namespace torvane
