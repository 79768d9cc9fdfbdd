#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/reactive/Published.h"

namespace torvane {
namespace {

TEST(Published, EveryAssignmentCountsAndNotifiesWithTheNewValue) {
    Published<int> value(1);
    std::vector<int> heard;
    Subscription subscription = value.subscribe([&](const int& v) { heard.push_back(v); });

    value = 2;
    value.set(2); // the same value still counts
    EXPECT_EQ(value.changeCount(), 2u);
    EXPECT_EQ(heard, (std::vector<int>{2, 2}));

    EXPECT_FALSE(value.setIfChanged(2));
    EXPECT_TRUE(value.setIfChanged(3));
    EXPECT_EQ(value.changeCount(), 3u);
    EXPECT_EQ(*value, 3);
}

TEST(Published, ModifyingInPlaceIsExactlyOneChange) {
    Published<std::vector<int>> list;
    int notified = 0;
    Subscription subscription = list.subscribe([&](const std::vector<int>&) { ++notified; });
    list.modify([](std::vector<int>& v) {
        v.push_back(1);
        v.push_back(2);
    });
    EXPECT_EQ(list.changeCount(), 1u);
    EXPECT_EQ(notified, 1);
    EXPECT_EQ(list->size(), 2u);
}

TEST(Published, UnsubscribedListenersAreNotCalledEvenMidNotification) {
    Published<std::string> text;
    std::vector<std::string> heard;
    std::optional<Subscription> second;
    Subscription first = text.subscribe([&](const std::string& v) {
        heard.push_back("first " + v);
        second.reset(); // drops the later listener before it is reached
    });
    second = text.subscribe([&](const std::string& v) { heard.push_back("second " + v); });

    text = "a";
    first.reset();
    text = "b";
    EXPECT_EQ(heard, (std::vector<std::string>{"first a"}));
    EXPECT_EQ(text.changeCount(), 2u);
}

TEST(Published, ListenersJoiningOrLeavingMidNotificationChangeOnlyLaterOnes) {
    Published<int> value;
    std::vector<std::string> heard;
    std::vector<Subscription> subscriptions;
    std::optional<Subscription> late;
    std::optional<Subscription> self;
    subscriptions.push_back(value.subscribe([&](const int& v) {
        heard.push_back("first " + std::to_string(v));
        if (!late) late = value.subscribe([&](const int& w) { heard.push_back("late " + std::to_string(w)); });
    }));
    self = value.subscribe([&](const int& v) {
        heard.push_back("self " + std::to_string(v));
        self.reset();  // leaves while being called
    });
    subscriptions.push_back(value.subscribe([&](const int& v) { heard.push_back("third " + std::to_string(v)); }));
    EXPECT_EQ(value.listenerCount(), 3u);

    value = 1;
    EXPECT_EQ(heard, (std::vector<std::string>{"first 1", "self 1", "third 1"})) << "the late one waits for the next";
    EXPECT_EQ(value.listenerCount(), 3u);
    heard.clear();
    value = 2;
    EXPECT_EQ(heard, (std::vector<std::string>{"first 2", "third 2", "late 2"}));
}

TEST(Published, ListenersMayAssignAgainAndSubscriptionsMayOutliveTheValue) {
    Subscription keep;
    {
        Published<int> value;
        std::vector<int> heard;
        keep = value.subscribe([&](const int& v) {
            heard.push_back(v);
            if (v < 3) {
                value = v + 1;
            }
        });
        value = 1;
        EXPECT_EQ(heard, (std::vector<int>{1, 2, 3}));
        EXPECT_EQ(value.changeCount(), 3u);
    }
    keep.reset(); // the value is gone; unsubscribing is still safe
}

TEST(Published, AListenerThatDestroysTheValueEndsItsNotificationsOuterOnesIncluded) {
    // The value lives on the heap and holds a heap string, so a later listener handed the destroyed
    // value is a use after free that the address sanitizer reports.
    for (const bool nested : {false, true}) {
        SCOPED_TRACE(nested ? "destroyed in a nested notification" : "destroyed in the notification");
        auto owner = std::make_unique<Published<std::string>>(std::string(64, 'a'));
        std::vector<std::string> heard;
        const Subscription first = owner->subscribe([&](const std::string& v) {
            heard.push_back(v);
            if (nested && v.size() == 64) {
                *owner = std::string(80, 'b');
            } else {
                owner.reset();
            }
        });
        const Subscription second = owner->subscribe([&](const std::string& v) { heard.push_back(v); });
        owner->set(std::string(64, 'a'));
        EXPECT_EQ(owner, nullptr);
        const std::vector<std::string> expected = nested
            ? std::vector<std::string>{std::string(64, 'a'), std::string(80, 'b')}
            : std::vector<std::string>{std::string(64, 'a')};
        EXPECT_EQ(heard, expected);
    }
}

} // namespace
} // namespace torvane
