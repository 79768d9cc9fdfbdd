/*
 * Checks the plain models behind the settings cards without building a widget. A static make()
 * turns engine state or a controller list, together with the metrics, into rows, texts and flags
 * that the tests read directly. A model is a snapshot, so it is made again after the engine
 * changes. The shortcut test runs the other way, from an action into the engine and the popover
 * flag.
 */
#include <gtest/gtest.h>

#include "app/persistence/SettingsKeys.h"
#include "app/settings/SettingsCardModels.h"
#include "app/content/ContentActions.h"
#include "tests/engine/EngineFixture.h"

namespace torvane {
namespace {

const ResponsiveMetrics reference{ResponsiveMetrics::referenceSize, 1.0};

class SettingsCardModelsTest : public ::testing::Test, public testing::EngineRig {
protected:
    void SetUp() override { start(); }
};

TEST_F(SettingsCardModelsTest, PresetRowsShortcutsAndButtons) {
    auto empty = UserSetupPresetSection::make(*engine, reference);
    EXPECT_TRUE(empty.rows.empty());
    EXPECT_FALSE(empty.canSave);
    EXPECT_FALSE(empty.showsRenameAndDelete);
    // Zero and not negative: without rows there is no gap to subtract, whereas the plain formula
    // would give 0 rows minus one gap of 5.
    EXPECT_EQ(empty.listHeight(reference), 0.0f);

    // Ten presets: sorted by name, Ctrl+1 ... Ctrl+9, the tenth without a shortcut.
    for (const char* name : {"j", "B", "c", "D", "e", "F", "g", "H", "i", "a"}) engine->saveUserSetupPresetAs(name);
    auto section = UserSetupPresetSection::make(*engine, reference);
    ASSERT_EQ(section.rows.size(), 10u);
    // The order ignores case. By character code "B" would come before "a".
    EXPECT_EQ(section.rows.front().look.title, "a");
    EXPECT_EQ(section.rows[1].look.title, "B");
    EXPECT_EQ(*section.rows.front().look.trailingText, "Ctrl+1");
    EXPECT_EQ(*section.rows[8].look.trailingText, "Ctrl+9");
    EXPECT_FALSE(section.rows[9].look.trailingText);
    EXPECT_TRUE(section.showsRenameAndDelete);
    // "Save" waits for an active preset; the active one is marked.
    EXPECT_TRUE(section.canSave);  // saving one makes it active
    // Saving "a" last made it active, so loading the third row, "c", has to move the mark.
    engine->loadUserSetupPreset(section.rows[2].setup);
    section = UserSetupPresetSection::make(*engine, reference);
    EXPECT_TRUE(section.rows[2].look.isSelected);
    EXPECT_FALSE(section.rows[3].look.isSelected);
    const float row = section.rows.front().look.height();
    // Ten rows have nine gaps of 5 between them, with none after the last.
    EXPECT_FLOAT_EQ(section.listHeight(reference), 10.0f * row + 9.0f * 5.0f);
}

// Shortcuts count the sorted rows and not the order of saving: "b" is saved first but is row 2,
// behind "A".
TEST_F(SettingsCardModelsTest, ShortcutsLoadTheRowOfTheirNumber) {
    ContentState state;
    ContentActions actions(*engine, state);
    const auto b = *engine->saveUserSetupPresetAs("b");
    const auto a = *engine->saveUserSetupPresetAs("A");
    state.showSettingsPopover = true;
    // A number past the last row changes nothing: "A", active since it was saved, stays active and
    // the settings stay open.
    actions.loadUserSetupFromShortcut(3);  // two presets: nothing
    EXPECT_EQ(*engine->activeMonitorSetupID, a.id);
    EXPECT_TRUE(state.showSettingsPopover);
    actions.loadUserSetupFromShortcut(2);  // the second row, which closes the settings
    EXPECT_EQ(*engine->activeMonitorSetupID, b.id);
    EXPECT_FALSE(state.showSettingsPopover);
}

TEST(WatchedControllerEditorModel, CountRowsAndSummary) {
    const auto defaults = WatchedControllerEditor::make(defaultWatchedCCNumbers, reference);
    EXPECT_EQ(defaults.countText, "8/10");
    EXPECT_EQ(defaults.selectedHeading, "Selected 8/10");
    EXPECT_EQ(defaults.selectedTitles, defaults.defaultTitles);
    // rfind with position 0 finds a match only at the very start, so this tests the beginning of
    // the text.
    EXPECT_EQ(defaults.selectedTitles.rfind("CC01 Modulation \u00B7 CC02", 0), 0u);
    ASSERT_EQ(defaults.rows.size(), 128u);
    EXPECT_EQ(defaults.rows.front().number, 0);
    EXPECT_EQ(defaults.rows.back().number, 127);
    EXPECT_TRUE(defaults.rows[7].isSelected);
    // With 8 of 10 places taken, unselected rows can still be chosen.
    for (const auto& row : defaults.rows) EXPECT_FALSE(row.isDisabled);

    // Ten watched: the 118 others are disabled and say so; the ten stay enabled.
    const std::int64_t ten[] = {0, 1, 2, 3, 7, 11, 64, 74, 100, 127};
    const auto full = WatchedControllerEditor::make(ten, reference);
    EXPECT_EQ(full.countText, "10/10");
    int disabled = 0;
    for (const auto& row : full.rows) {
        disabled += row.isDisabled ? 1 : 0;
        // Selected rows must stay enabled at the limit, or no controller could be unchecked to
        // make room.
        if (row.isSelected) {
            EXPECT_FALSE(row.isDisabled);
        }
    }
    EXPECT_EQ(disabled, 118);
    // Controller 5 is not among the ten, so its tooltip gives the reason it is disabled.
    // Controller 3 is watched and keeps its title.
    EXPECT_EQ(full.rows[5].tooltip(), "Watched CC limit is 10.");
    EXPECT_EQ(full.rows[3].tooltip(), "CC03 Undefined");
    EXPECT_NE(full.selectedTitles.find("CC03 Undefined"), std::string::npos);
    EXPECT_NE(full.selectedTitles.find("CC100"), std::string::npos);

    // The second argument is the text for an empty list.
    EXPECT_EQ(WatchedControllerEditor::watchedControllerTitles({}, "None"), "None");
    EXPECT_EQ(WatchedControllerEditor::watchedCCOptionTitle(7), "CC07 Volume");

    // The list's height: min(max(M(220), 190), 280).
    EXPECT_NEAR(WatchedControllerEditor::listHeight(reference), std::min(std::max(reference.mediumScaled(220), 190.0), 280.0), 1e-9);
    // A very large window would scale the list past its upper bound, so exactly 280 remains.
    EXPECT_EQ(WatchedControllerEditor::listHeight(ResponsiveMetrics{{4000, 3000}, 1.0}), 280.0);
    // A tiny window stops at a scale of 0.94: 0.94 * 220 = 206.8, which is still above the lower
    // bound of 190.
    EXPECT_NEAR(WatchedControllerEditor::listHeight(ResponsiveMetrics{{300, 200}, 1.0}), 0.94 * 220, 1e-9);  // the smallest scale
}

// The watched list never stays empty here: removing controller 5, the only entry, brings back the
// eight defaults. Resetting means setting the default numbers again, which leaves the label style
// alone.
TEST_F(SettingsCardModelsTest, UncheckingTheLastLeavesTheDefaultsAndResetRestoresThem) {
    const std::int64_t one[] = {5};
    engine->setWatchedCCNumbers(one);
    engine->toggleWatchedCC(5);
    EXPECT_EQ(WatchedControllerEditor::make(*engine->watchedCCNumbers, reference).countText, "8/10");
    engine->watchedCCLabelStyle = WatchedCCLabelStyle::ccNumbersOnly;
    // Moves the list away from the defaults, so that the next call has something to restore.
    engine->toggleWatchedCC(3);
    engine->setWatchedCCNumbers(defaultWatchedCCNumbers);
    EXPECT_EQ(*engine->watchedCCNumbers, std::vector<std::int64_t>(defaultWatchedCCNumbers.begin(), defaultWatchedCCNumbers.end()));
    EXPECT_EQ(*engine->watchedCCLabelStyle, WatchedCCLabelStyle::ccNumbersOnly);
}

} // namespace
} // namespace torvane
