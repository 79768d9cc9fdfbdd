/*
 * Checks the table of controller names, the labels and codes made from it, and the functions that
 * turn lists of controller numbers into definitions. Numbers outside 0 to 127 are pulled to the
 * nearest end throughout, not refused. Lists of numbers are then freed of repeats, sorted and cut
 * to a limit, in that order, and the expected results depend on it.
 */
#include <gtest/gtest.h>

#include <set>

#include "model/MIDIControllerDefinition.h"

namespace torvane {
namespace {

using Def = MIDIControllerDefinition;
using Style = MIDIControllerDisplayStyle;

TEST(MIDIControllerDefinition, NameTableCoversEveryNumber) {
    const auto& table = Def::nameTable();
    std::set<std::int64_t> undefined;
    for (std::size_t n = 0; n < table.size(); ++n) {
        EXPECT_FALSE(table[n].empty()) << n;
        if (table[n] == "Undefined") undefined.insert(static_cast<std::int64_t>(n));
    }
    // With the ranges below this makes 55 numbers. Comparing whole sets catches a name that is
    // missing as well as one that should not be there.
    std::set<std::int64_t> expected = {3, 9, 14, 15, 35, 41, 46, 47, 85, 86, 87, 89, 90};
    for (std::int64_t n = 20; n <= 31; ++n) expected.insert(n);
    for (std::int64_t n = 52; n <= 63; ++n) expected.insert(n);
    for (std::int64_t n = 102; n <= 119; ++n) expected.insert(n);
    EXPECT_EQ(undefined, expected);
    EXPECT_EQ(table[88], "High-Res Velocity Prefix");
    EXPECT_EQ(table[121], "Reset All Controllers");
}

TEST(MIDIControllerDefinition, NamesAndLabelsClampTheNumber) {
    const struct {
        std::int64_t number;
        const char* name;
        std::optional<std::string_view> label;
        const char* code;
    } cases[] = {
        {-5, "Bank Select", "Bank", "CC00"},
        {3, "Undefined", std::nullopt, "CC03"},
        {7, "Volume", "Vol", "CC07"},
        {32, "Bank Select LSB", "Bank Select LSB", "CC32"},
        {64, "Sustain", "Sus", "CC64"},
        {88, "High-Res Velocity Prefix", "High-Res Velocity Prefix", "CC88"},
        {97, "Data Decrement", "Data -", "CC97"},
        {120, "All Sound Off", "Sound Off", "CC120"},
        {200, "Poly On", "Poly", "CC127"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Def::name(c.number), c.name) << c.number;
        // The label falls back to the full name where there is no shorter one, as for 32, and is
        // absent for an undefined number. The code has at least two digits: CC03, but CC120.
        EXPECT_EQ(Def::shortLabel(c.number, false), (MIDIControllerShortLabel{c.label, c.code})) << c.number;
        // With true the label is dropped and the code alone remains.
        EXPECT_EQ(Def::shortLabel(c.number, true), (MIDIControllerShortLabel{std::nullopt, c.code})) << c.number;
    }
    EXPECT_EQ(Def::code(-1), "CC00");
}

TEST(MIDIControllerDefinition, NormalizedNumbersClampDropRepeatsSortAndLimit) {
    const std::vector<std::int64_t> numbers = {74, 1, 200, 1, 7};
    // 200 becomes 127 and the second 1 goes.
    EXPECT_EQ(Def::normalizedNumbers(numbers, 10), (std::vector<std::int64_t>{1, 7, 74, 127}));
    // The limit comes after sorting, so the two lowest remain, not 74 and 1, which come first in
    // the input.
    EXPECT_EQ(Def::normalizedNumbers(numbers, 2), (std::vector<std::int64_t>{1, 7}));
    EXPECT_TRUE(Def::normalizedNumbers(numbers, 0).empty());
    const std::vector<std::int64_t> outOfRange = {-3, 500, 0, 127, -1};
    // Clamping comes before repeats are dropped: -3, 0 and -1 all become 0, and 500 joins 127.
    EXPECT_EQ(Def::normalizedNumbers(outOfRange, watchedControllerLimit), (std::vector<std::int64_t>{0, 127}));
    EXPECT_TRUE(Def::normalizedNumbers({}, 10).empty());
}

TEST(MIDIControllerDefinition, DefinitionsCarryNameAndSwitchStyle) {
    const std::vector<std::int64_t> numbers = {64, 1, 64};
    // The list is normalized first, so 64 appears once and after 1.
    EXPECT_EQ(Def::definitions(numbers, 10), (std::vector<Def>{{1, "Modulation", Style::continuous},
                                                               {64, "Sustain", Style::switchValue}}));
    EXPECT_TRUE(Def::isSwitchController(64));
    EXPECT_FALSE(Def::isSwitchController(65));
}

TEST(MIDIControllerDefinition, EveryControllerOnceInOrder) {
    const auto& all = Def::allControllers();
    ASSERT_EQ(all.size(), 128u);
    for (std::size_t i = 0; i < all.size(); ++i) {
        // The index in the list is the controller number, so a lookup by position is valid.
        EXPECT_EQ(all[i].number, static_cast<std::int64_t>(i));
        EXPECT_EQ(all[i].displayName, Def::name(all[i].number));
        EXPECT_EQ(all[i].style, i == 64 ? Style::switchValue : Style::continuous);
    }
    EXPECT_EQ(&all, &Def::allControllers());
    EXPECT_EQ(Def::forNumber(200), (Def{127, "Poly On", Style::continuous}));
    EXPECT_EQ(Def::forNumber(-3), (Def{0, "Bank Select", Style::continuous}));
    EXPECT_EQ(Def::forNumber(3).displayName, "Undefined");
}

TEST(MIDIControllerDefinition, FirstTenSortedKeepsTheTenLowestInStableOrder) {
    std::vector<Def> twelve;
    for (std::int64_t n : {90, 5, 80, 11, 70, 60, 50, 1, 40, 30, 20, 10}) twelve.push_back({n, "x", Style::continuous});
    // Thirteen entries in all, so 70, 80 and 90 fall out. The second 5 is added last and must stay
    // behind the first one, which the names below tell apart.
    twelve.push_back({5, "second five", Style::continuous});
    const auto firstTen = Def::firstTenSorted(twelve);
    ASSERT_EQ(firstTen.size(), 10u);
    std::vector<std::int64_t> numbers;
    for (const auto& d : firstTen) numbers.push_back(d.number);
    EXPECT_EQ(numbers, (std::vector<std::int64_t>{1, 5, 5, 10, 11, 20, 30, 40, 50, 60}));
    EXPECT_EQ(firstTen[1].displayName, "x");
    EXPECT_EQ(firstTen[2].displayName, "second five");
}

} // namespace
} // namespace torvane
