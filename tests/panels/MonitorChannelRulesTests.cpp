/*
 * Checks the rules that turn a channel's state into what the monitor shows: activity, note badge,
 * velocity, program history and the list of events. The states are built by applying raw MIDI
 * messages at offsets from a fixed start, and the time-dependent rules are given their "now" as an
 * argument, so no result depends on the real clock. Many rules are also asked about a null state,
 * which must read as idle, "None", absent or empty.
 */
#include <gtest/gtest.h>

#include "audiounit/engine/AUv3MonitorStore.h"
#include "audiounit/panels/layout/MonitorChannelRules.h"

namespace torvane {
namespace {

namespace rules = monitor_channel;
const WallTime start{1000.0};

// The parsed result is dereferenced unchecked, so the bytes must form a message that fromBytes
// accepts. Events that may not parse are built with the constructor instead, as in ListedEvents.
MIDIEvent event(std::vector<std::uint8_t> bytes, double at = 0.0) { return *MIDIEvent::fromBytes(MIDIBytes(bytes), start + at); }

// The messages are applied in the order given but share one timestamp, so only their order tells
// which is newer.
ChannelState played(std::initializer_list<std::vector<std::uint8_t>> messages, double at = 0.0) {
    ChannelState state(1);
    for (const auto& bytes : messages) state.apply(event(bytes, at), start + at);
    return state;
}

TEST(MonitorChannelRules, ActivityTerms) {
    EXPECT_EQ(rules::activity(nullptr, start), rules::Activity::idle);
    const auto note = played({{0x90, 60, 100}});
    EXPECT_EQ(rules::activity(&note, start + 100), rules::Activity::held);  // held however long ago
    const auto released = played({{0x90, 60, 100}, {0x80, 60, 0}});
    EXPECT_EQ(rules::activity(&released, start + 0.44), rules::Activity::fresh);
    // The two limits fall on different sides: an age of exactly 0.45 s is no longer fresh, while
    // an age of exactly 5.0 s still counts as recent.
    EXPECT_EQ(rules::activity(&released, start + 0.45), rules::Activity::recent);
    EXPECT_EQ(rules::activity(&released, start + 5.0), rules::Activity::recent);
    EXPECT_EQ(rules::activity(&released, start + 5.01), rules::Activity::idle);
    // An event stamped after "now" has a negative age and counts as fresh.
    EXPECT_EQ(rules::activity(&released, start - 1), rules::Activity::fresh);  // a later timestamp
    EXPECT_EQ(rules::intensity(nullptr), 0.0);

    EXPECT_EQ(rules::noteBadgeText(nullptr), "None");
    EXPECT_EQ(rules::noteBadgeText(&note), "HELD");
    EXPECT_EQ(rules::noteBadgeText(&released), "RECENT");
    EXPECT_EQ(*rules::noteNameText(&released), released.displayNoteName());
    EXPECT_FALSE(rules::noteNameText(nullptr));
    const auto controllerOnly = played({{0xB0, 7, 1}});
    EXPECT_EQ(rules::noteBadgeText(&controllerOnly), "None");
    EXPECT_FALSE(rules::hasNoteInfo(&controllerOnly));
    EXPECT_TRUE(rules::hasNoteInfo(&released));
    // The held note's velocity wins over a newer last played one.
    const auto two = played({{0x90, 60, 90}, {0x90, 62, 30}, {0x80, 62, 0}});
    EXPECT_EQ(rules::shownVelocity(&two), 90);
    EXPECT_FALSE(rules::shownVelocity(nullptr));
    EXPECT_EQ(rules::channelAccessibilityText(3, "Lead"), "Channel 3, Lead");
    EXPECT_EQ(rules::channelAccessibilityText(3, std::nullopt), "Channel 3");
}

// The time from which the activity or the freshness tells otherwise: the views read them again then.
TEST(MonitorChannelRules, ActivityChangesAt) {
    const auto note = played({{0x90, 60, 100}});
    const auto released = played({{0x90, 60, 100}, {0x80, 60, 0}});
    const ChannelState quiet(1);
    // A held note stays held, yet it still has a change at 0.45 because its freshness ends there.
    // A released note asked at exactly 5.0 gets 5.0 back: it is recent at that moment and idle
    // right after.
    const struct {
        const ChannelState* state;
        double now;
        std::optional<double> changesAt;
    } cases[] = {
        {nullptr, 0.0, std::nullopt},   {&quiet, 0.0, std::nullopt},  {&released, 0.0, 0.45},
        {&released, -1.0, 0.45},        {&released, 0.45, 5.0},       {&released, 5.0, 5.0},
        {&released, 5.01, std::nullopt}, {&note, 0.2, 0.45},          {&note, 0.45, std::nullopt},
    };
    for (const auto& c : cases) {
        const auto at = rules::activityChangesAt(c.state, start + c.now);
        EXPECT_EQ(at, c.changesAt ? std::optional(start + *c.changesAt) : std::nullopt) << "at " << c.now;
        // No change time means that the looks stay as they are, so there is nothing on either side
        // to compare.
        if (!at) continue;
        // The looks just before the time are those of now; just after it they differ.
        const auto looks = [&](WallTime when) { return std::pair(rules::activity(c.state, when), rules::isFresh(c.state, when)); };
        // Left out when the change falls at "now" itself, as for 5.0: a moment before it would lie
        // before "now".
        if (*at - 1e-3 >= start + c.now) {
            EXPECT_EQ(looks(*at - 1e-3), looks(start + c.now)) << "at " << c.now;
        }
        EXPECT_NE(looks(*at + 1e-3), looks(start + c.now)) << "at " << c.now;
    }
}

TEST(MonitorChannelRules, ProgramTexts) {
    EXPECT_EQ(rules::programChangeText(nullptr), "PC \u2014");
    // The text must begin with a program label, spaces aside, so the 4 of "Note On C4" is not
    // taken for a program. Leading zeros and trailing letters are tolerated, and a number too
    // large for 64 bits gives no value instead of a wrapped one.
    const struct {
        const char* text;
        std::optional<std::int64_t> number;
    } cases[] = {{"PC 12", 12},         {"Program Change 12", 12}, {"Program 007x", 7}, {"Note On C4", std::nullopt},
                 {"PC", std::nullopt},  {"  PC  5 ", 5},           {"PC 99999999999999999999", std::nullopt},
                 {"PC \u0663", std::nullopt},  // an Arabic-Indic digit is numeric but not decimal ASCII
                 {"", std::nullopt}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(rules::programNumberFromEventText(c.text), c.number);
    }
    // Current program 5 after 9, 3, 5 and 7 (newest last): the history leaves 5 out.
    const auto label = [](const MIDIEvent& e) { return AUv3MonitorStore::eventTypeLabel(e, PitchBendDisplayRange::semitones2); };
    // Program numbers are shown as sent, without adding 1. Read from the newest, the programs are
    // 5, 7, 5, 3 and 9; leaving out the current 5 gives 7, 3 and 9, and only the first two are
    // shown.
    auto state = played({{0xC0, 9}, {0xC0, 3}, {0xC0, 5}, {0xB0, 7, 100}, {0xC0, 7}, {0x90, 60, 1}, {0xC0, 5}});
    EXPECT_EQ(rules::programChangeText(&state), "PC 5");
    EXPECT_EQ(*rules::earlierProgramsText(&state, label), "7 \u00B7 3");
    // Only program changes are formatted: the same result as formatting every event.
    std::vector<std::int64_t> all;
    // The slow way: label each event, newest first, and parse the number back out of the text. The
    // rule must pick the same programs.
    for (const auto& e : state.channelEvents()) {
        if (auto n = rules::programNumberFromEventText(label(e)); n && n != state.programChange) all.push_back(*n);
    }
    // Stops the test here if the history is too short, since the next check indexes two entries.
    ASSERT_GE(all.size(), 2u);
    EXPECT_EQ(*rules::earlierProgramsText(&state, label), std::to_string(all[0]) + " \u00B7 " + std::to_string(all[1]));
    // The only program is the current one, so no earlier ones remain and the text is absent, not
    // blank.
    const auto single = played({{0xC0, 4}});
    EXPECT_FALSE(rules::earlierProgramsText(&single, label));
    EXPECT_FALSE(rules::earlierProgramsText(nullptr, label));
}

TEST(MonitorChannelRules, ListedEvents) {
    MonitorEventDisplayFilters all;
    MonitorEventDisplayFilters noSystem;
    noSystem.showSystemEvents = false;
    MonitorEventDisplayFilters noNotes;
    noNotes.showNoteEvents = false;
    using T = MIDIEventType;
    // Clock (0xF8) and active sensing (0xFE) stay unlisted under all three filters, while start
    // (0xFA) and stop (0xFC) count as system events. System exclusive data must begin with 0xF0,
    // and an unknown event needs a status byte first, so 0x42 is left out.
    const struct {
        T type;
        std::vector<std::uint8_t> bytes;
        bool all, noSystem, noNotes;
    } cases[] = {
        {T::noteOn, {0x90, 60, 100}, true, true, false}, {T::noteOff, {0x80, 60, 0}, true, true, false},
        {T::controlChange, {0xB0, 7, 1}, true, true, true}, {T::realtime, {0xF8}, false, false, false},
        {T::realtime, {0xFA}, true, false, true},          {T::realtime, {0xFC}, true, false, true},
        {T::realtime, {0xFE}, false, false, false},        {T::sysex, {0xF0, 1, 0xF7}, true, false, true},
        {T::sysex, {0x01, 0xF7}, false, false, false},     {T::unknown, {0xF2, 0, 1}, true, false, true},
        {T::unknown, {0x42}, false, false, false},
    };
    for (const auto& c : cases) {
        // The constructor takes the type as given, which lets the table pair a type with bytes
        // that do not fit it.
        const MIDIEvent e(Uuid::random(), c.type, MIDIBytes(c.bytes), start);
        SCOPED_TRACE(static_cast<int>(c.bytes[0]));
        EXPECT_EQ(rules::isListed(e, all), c.all);
        EXPECT_EQ(rules::isListed(e, noSystem), c.noSystem);
        EXPECT_EQ(rules::isListed(e, noNotes), c.noNotes);
    }
    const MIDIEvent empty(Uuid::random(), MIDIEventType::unknown, MIDIBytes(std::vector<std::uint8_t>{}), start);
    EXPECT_FALSE(rules::isListed(empty, all));
    const auto state = played({{0x90, 60, 100}, {0xB0, 7, 1}, {0x80, 60, 0}});
    // Both the note on and the note off are filtered out, leaving the controller.
    EXPECT_EQ(rules::visibleEvents(&state, noNotes).size(), 1u);
    EXPECT_TRUE(rules::visibleEvents(nullptr, all).empty());
}

} // namespace
} // namespace torvane
