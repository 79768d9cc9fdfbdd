/*
 * Checks the rules that decide which channels and controllers a monitor shows and how they are
 * labelled. Lists and maps go in, and the whole result is compared, because the order of the
 * entries matters as much as their presence. Much of the input is deliberately untidy, with
 * repeats, numbers out of range, blank names or full lists, to show that it is repaired before or
 * together with the requested change.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "audiounit/engine/MonitorSelectionRules.h"

namespace torvane {
namespace {

using Numbers = std::vector<std::int64_t>;

TEST(MonitorChannelSelection, ToggleAddsInOrderRemovesAndRespectsTheLimit) {
    const struct {
        ChannelList before;
        std::int64_t maximum;
        std::int64_t channel;
        ChannelList after;
    } cases[] = {
        {{1, 2, 3}, 8, 4, {1, 2, 3, 4}},
        {{1, 2, 3}, 8, 2, {1, 3}},
        {{3, 1}, 8, 2, {3, 1, 2}},  // the order of adding, not sorted
        {{1, 2, 3, 4, 5, 6, 7, 8}, 8, 9, {1, 2, 3, 4, 5, 6, 7, 8}},
        {{1, 2}, 8, 0, {1, 2}},
        {{1, 2}, 8, 17, {1, 2}},
        {{1, 2, 3, 4, 5, 6, 7, 8, 9}, 8, 12, {1, 2, 3, 4, 5, 6, 7, 8}},  // cut to eight first
        {{1, 2, 3, 4, 5, 6, 7, 8, 9}, 8, 9, {1, 2, 3, 4, 5, 6, 7, 8}},
        {{4, 4, 20}, 16, 5, {4, 5}},
    };
    // The list is cleaned before the toggle: {4, 4, 20} becomes {4}, then 5 is added. In the
    // nine-channel case, toggling 9 does not remove it; the cut to eight has already done so, and
    // the full list then refuses to add it.
    for (const auto& c : cases) {
        MonitorChannelSelection selection;
        selection.customChannels = c.before;
        selection.maximumSelectionCount = c.maximum;
        selection.toggle(c.channel);
        EXPECT_EQ(selection.customChannels, c.after) << c.channel;
    }
}

TEST(ChannelNames, SettingAndLookingUp) {
    const ChannelLabels labels = {{3, " Bass\n"}, {17, "x"}, {4, " "}};
    EXPECT_EQ(lookupChannelLabel(3, labels), "Bass");
    EXPECT_FALSE(lookupChannelLabel(4, labels));
    EXPECT_FALSE(lookupChannelLabel(5, labels));
    EXPECT_FALSE(lookupChannelLabel(17, labels));

    // A blank name removes the entry. The returned map is also cleaned, so the blank name of 4 and
    // the out-of-range 17 go too and nothing remains.
    EXPECT_EQ(settingChannelLabel("  ", 3, labels), ChannelLabels{});
    // Channel 0 is out of range and gets no name, but the existing entries are still tidied.
    EXPECT_EQ(settingChannelLabel("Lead", 0, labels), (ChannelLabels{{3, "Bass"}}));
    EXPECT_EQ(settingChannelLabel(" Pad ", 5, labels), (ChannelLabels{{3, "Bass"}, {5, "Pad"}}));
    const std::string thirty(30, 'a');
    EXPECT_EQ(settingChannelLabel(thirty, 5, {}).at(5), std::string(24, 'a'));

    // Twenty-four emoji, several code points each, are twenty-four characters to the user.
    std::string emoji;
    // Each picture is three emoji held together by two joiners, so 24 of them are 120 code points;
    // a limit counted in code points would cut the name short.
    for (int i = 0; i < 24; ++i) emoji += "\U0001F469\u200D\U0001F469\u200D\U0001F467";
    EXPECT_EQ(settingChannelLabel(emoji, 1, {}).at(1), emoji);
    EXPECT_EQ(lookupChannelLabel(1, {{1, emoji + "\U0001F3B8"}}), emoji);
    // The letter e and its combining accent form one character, so a prefix of two keeps three
    // code points.
    EXPECT_EQ(stringPrefix(2, "e\u0301te\u0301"), "e\u0301t");
    EXPECT_EQ(stringPrefix(10, "abc"), "abc");
}

TEST(WatchedControllerSlots, AssignSwapsAppendsAndGuardsTheSlot) {
    const Numbers defaults = defaultWatchedCCNumbers();
    const struct {
        std::int64_t controller;
        std::int64_t slot;
        Numbers after;
    } cases[] = {
        {64, 0, {64, 2, 7, 11, 16, 17, 1, 74}},      // swaps with the slot that held it
        {5, 0, {5, 2, 7, 11, 16, 17, 64, 74}},       // replaces
        {5, 8, {1, 2, 7, 11, 16, 17, 64, 74, 5}},    // one past the end appends
        {2, 8, {1, 7, 11, 16, 17, 64, 74, 2}},       // moves a listed one to the end
        {300, 3, {1, 2, 7, 127, 16, 17, 64, 74}},    // clamped
        {5, 9, defaults},                             // beyond one past the end
        {5, 10, defaults},
        {5, -1, defaults},
        {5, -100, defaults},
    };
    // With eight defaults the usable slots are 0 to 8. Putting 64 in slot 0 moves the displaced 1
    // to slot 6, where 64 was. At slot 8, a number already listed leaves its old place, so the
    // list stays eight long.
    for (const auto& c : cases) {
        EXPECT_EQ(assignWatchedController(c.controller, c.slot, defaults), c.after)
            << c.controller << " to slot " << c.slot;
    }
}

TEST(WatchedControllerSlots, AddAndRemoveStayBetweenEightAndTen) {
    const Numbers defaults = defaultWatchedCCNumbers();
    EXPECT_EQ(addWatchedControllerSlot(defaults), (Numbers{1, 2, 7, 11, 16, 17, 64, 74, 0}));
    // The new slot takes the lowest number not yet listed: 0 for the defaults, 8 when 0 to 7 are
    // taken.
    EXPECT_EQ(addWatchedControllerSlot({0, 1, 2, 3, 4, 5, 6, 7}), (Numbers{0, 1, 2, 3, 4, 5, 6, 7, 8}));
    const Numbers ten = {1, 2, 7, 11, 16, 17, 64, 74, 0, 3};
    // Ten slots are the most and eight the fewest, so adding to ten or removing from eight returns
    // the list as it was.
    EXPECT_EQ(addWatchedControllerSlot(ten), ten);
    EXPECT_EQ(removeLastWatchedControllerSlot(defaults), defaults);
    EXPECT_EQ(removeLastWatchedControllerSlot(ten), (Numbers{1, 2, 7, 11, 16, 17, 64, 74, 0}));
}

TEST(WatchedControllerSlots, ShortLabelsByStyle) {
    using S = MonitorWatchedCCLabelStyle;
    EXPECT_EQ(shortControllerLabel(74, S::name), "Bright");
    EXPECT_EQ(shortControllerLabel(74, S::ccNumber), "CC74");
    EXPECT_EQ(shortControllerLabel(74, S::nameAndCCNumber), "Bright CC74");
    // The number is padded to two digits, so 7 reads CC07, while 100 keeps its three.
    EXPECT_EQ(shortControllerLabel(7, S::nameAndCCNumber), "Vol CC07");
    EXPECT_EQ(shortControllerLabel(3, S::nameAndCCNumber), "Undefined CC03");
    EXPECT_EQ(shortControllerLabel(10, S::name), "Pan");
    EXPECT_EQ(shortControllerLabel(100, S::ccNumber), "CC100");
}

} // namespace
} // namespace torvane
