/*
 * Checks which events share a coalescing key and how a bounded, newest-first event list uses that
 * key. An event whose key is already listed replaces the listed one, takes over its id and moves
 * to the front; an event without a key is simply put in front. The list is run beside a deque that
 * follows the same rules by plain searching, and both must agree after each step.
 */
#include <gtest/gtest.h>

#include <deque>
#include <random>

#include "EventFromBytes.h"
#include "TruncatedEvent.h"
#include "model/CoalescingKey.h"
#include "model/RecentEventList.h"

namespace torvane {
namespace {

using testing::message;

TEST(CoalescingKey, KeysByTypeChannelAndNumber) {
    struct Case {
        MIDIEvent event;
        std::optional<std::string> text;
    };
    // Two cuts leave only the status byte, so the type still says control change but there is no
    // number to build a key from.
    const MIDIEvent ccWithoutNumber = testing::withoutLastByte(testing::withoutLastByte(message({0xB0, 7, 1})));
    const MIDIEvent polyWithoutNote = testing::withoutLastByte(testing::withoutLastByte(message({0xA0, 60, 1})));
    MIDIEvent withoutChannel;  // no bytes
    withoutChannel.type = MIDIEventType::pitchBend;
    // Channels count from 1 in the key text, so status 0xBF gives cc_16. Pitch bend and channel
    // pressure are keyed by channel alone, while notes and program changes get no key and so do
    // not replace one another.
    const Case cases[] = {
        {message({0xB0, 7, 1}), "cc_1_7"},
        {message({0xBF, 127, 1}), "cc_16_127"},
        {message({0xE2, 0, 0}), "pitchBend_3"},
        {message({0xA0, 60, 1}), "polyPressure_1_60"},
        {message({0xD9, 1}), "channelPressure_10"},
        {message({0x90, 60, 1}), std::nullopt},
        {message({0xC0, 1}), std::nullopt},
        {ccWithoutNumber, std::nullopt},
        {polyWithoutNote, std::nullopt},
        {withoutChannel, std::nullopt},
    };
    for (const auto& c : cases) {
        const auto key = coalescingKey(c.event);
        SCOPED_TRACE(c.text.value_or("absent"));
        ASSERT_EQ(key.has_value(), c.text.has_value());
        if (key) {
            EXPECT_EQ(key->text(), *c.text);
        }
    }
    EXPECT_NE(coalescingKey(message({0xB0, 7, 1})), coalescingKey(message({0xB1, 7, 1})));
    // Number 60 on the same channel: only the type keeps these two keys apart.
    EXPECT_NE(coalescingKey(message({0xB0, 60, 1})), coalescingKey(message({0xA0, 60, 1})));
}

// The lists' rules written the plain way, to check the slot bookkeeping against.
struct ReferenceList {
    std::deque<MIDIEvent> events;

    void insertFront(const MIDIEvent& event) {
        events.push_front(event);
        if (events.size() > RecentEventList::capacity) events.pop_back();
    }
    void insertCoalescing(const MIDIEvent& event) {
        if (const auto key = coalescingKey(event)) {
            for (auto it = events.begin(); it != events.end(); ++it) {
                // The search runs from the newest event and stops at the first match. Older events
                // with the same key can exist, since insertFront does not look for them, and they
                // stay where they are.
                if (coalescingKey(*it) != key) continue;
                MIDIEvent replacement = event;
                // The id has to be read before the erase, which invalidates the iterator.
                replacement.id = it->id;
                events.erase(it);
                events.push_front(replacement);
                return;
            }
        }
        insertFront(event);
    }
};

TEST(RecentEventList, MatchesThePlainRulesOverARandomStream) {
    // The fixed seed gives the same stream on every run, so a failing step can be reproduced.
    std::mt19937 random(7);
    auto byte = [&random](int below) { return static_cast<std::uint8_t>(random() % static_cast<unsigned>(below)); };
    RecentEventList list;
    ReferenceList reference;
    for (int step = 0; step < 5000; ++step) {
        // Few channels and numbers, so that keys repeat at every depth of the list.
        const std::uint8_t channel = byte(2);
        MIDIEvent event;
        switch (byte(5)) {
        case 0: event = message({static_cast<std::uint8_t>(0x90 | channel), byte(60), 1}); break;
        case 1: event = message({static_cast<std::uint8_t>(0xB0 | channel), byte(40), byte(128)}); break;
        case 2: event = message({static_cast<std::uint8_t>(0xE0 | channel), byte(128), byte(128)}); break;
        case 3: event = message({static_cast<std::uint8_t>(0xA0 | channel), byte(20), byte(128)}); break;
        default: event = message({static_cast<std::uint8_t>(0xD0 | channel), byte(128)}); break;
        }
        // About one event in ten skips coalescing, which puts several events with one key into the
        // list. Both lists get the same event object, so their ids can be compared.
        if (byte(10) == 0) {
            list.insertFront(event);
            reference.insertFront(event);
        } else {
            list.insertCoalescing(event);
            reference.insertCoalescing(event);
        }
        ASSERT_EQ(list.toVector(), std::vector<MIDIEvent>(reference.events.begin(), reference.events.end()))
            << "after step " << step;
    }
}

TEST(RecentEventList, CoalescingTheOldestOfAFullListMovesItToTheFront) {
    RecentEventList list;
    std::vector<MIDIEvent> controllers;
    for (std::uint8_t number = 0; number < 50; ++number) {
        controllers.push_back(message({0xB0, number, 0}));
        list.insertCoalescing(controllers.back());
    }
    // Controller 0 was inserted first and sits last. Its new value goes to the front under the old
    // id, and the other 49 move back one place: controller 49 to index 1, controller 1 to index
    // 49.
    const MIDIEvent newer = message({0xB0, 0, 99});
    list.insertCoalescing(newer);

    ASSERT_EQ(list.size(), 50u);
    EXPECT_EQ(list.front().id, controllers[0].id);
    EXPECT_EQ(list.front().controllerValue(), 99);
    EXPECT_EQ(list[1], controllers[49]);
    EXPECT_EQ(list[49], controllers[1]);

    list.clear();
    EXPECT_TRUE(list.empty());
    // A cleared list must equal one that was never used, whatever its slots held before.
    EXPECT_EQ(list, RecentEventList{});
}

} // namespace
} // namespace torvane
