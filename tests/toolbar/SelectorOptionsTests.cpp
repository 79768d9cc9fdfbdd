/*
 * Runs the option lists, selected row ids and highlight movement of the selector popovers against
 * an engine whose MIDI endpoints the fixture plugs and unplugs. After each such change the tests
 * pump and refresh the engine's list before they read rows. Popovers are opened, moved through and
 * committed by SelectorActions; the outcome is then read from the ContentState flags, the engine's
 * selection and the stored defaults.
 */
#include <gtest/gtest.h>

#include "app/toolbar/SelectorOptions.h"
#include "tests/engine/EngineFixture.h"

namespace torvane {
namespace {

using namespace SelectorOptions;
using IDs = std::vector<std::string>;

class SelectorOptionsTest : public testing::EngineFixture {
protected:
    void SetUp() override {
        start();
        actions = std::make_unique<ContentActions>(*engine, state);
        selectors = std::make_unique<SelectorActions>(*actions);
    }
    // Plugs a source and has the engine list it, so rows can be read as soon as this returns. The
    // returned reference is what a test needs to unplug the source later.
    MidiObjectRef plug(const std::string& name, std::int32_t id, std::optional<bool> offline = std::nullopt) {
        const auto source = plugSource({.displayName = name, .uniqueID = id, .offline = offline});
        pump();
        engine->refreshInputSources();
        return source;
    }
    // Setting the identifier and applying it are separate engine calls; both are made here, then
    // pumped, before a test looks at the selected row.
    void select(std::int32_t identifier) {
        engine->setInputSelection(identifier);
        engine->applyInputSelection();
        pump();
    }
    IDs titles(const std::vector<MIDIInputSelectionOption>& options) {
        IDs result;
        for (const auto& option : options) result.push_back(option.title);
        return result;
    }

    // Members are destroyed in reverse order, so the selectors go before the actions they were
    // made from, and those before the state.
    ContentState state;
    std::unique_ptr<ContentActions> actions;
    std::unique_ptr<SelectorActions> selectors;
};

TEST_F(SelectorOptionsTest, InputRowsTitlesAndTheSelectedRow) {
    // With no source plugged, the three fixed rows remain.
    EXPECT_EQ(inputPopoverRows(*engine), (IDs{"none", "all", "virtual"}));
    EXPECT_EQ(selectedInputRowID(*engine), "none");
    select(InputSelection::virtualDestinationID);
    EXPECT_EQ(selectedInputRowID(*engine), "virtual");

    const auto keys = plug("Keys", 11);
    // A negative unique id keeps its sign in the row id: "source-" followed by -5 gives
    // "source--5".
    plug("Pads", -5, true);
    EXPECT_EQ(inputPopoverRows(*engine), (IDs{"none", "all", "virtual", "source-11", "source--5"}));
    // The offline mark appears in the input titles but not in the clock titles, which also begin
    // with the "Auto" row.
    EXPECT_EQ(titles(inputSourceOptions(*engine)), (IDs{"Keys", "Pads \u2014 Offline"}));
    EXPECT_EQ(titles(clockSourceOptions(*engine)), (IDs{"Auto", "Keys", "Pads"}));

    // The selected source unplugged: its unavailable row leads the devices and stays selected.
    select(11);
    midi.removeEndpoint(keys);
    pump();
    engine->refreshInputSources();
    const auto sources = inputSourceOptions(*engine);
    // One source is still plugged, yet there are two options: the unavailable row for 11, then
    // "source--5".
    ASSERT_EQ(sources.size(), 2u);
    EXPECT_EQ(sources[0].id, "unavailable-11");
    EXPECT_EQ(sources[0].title, "Keys - Unavailable");
    EXPECT_EQ(selectedInputRowID(*engine), "unavailable-11");

    select(0);  // an id of 0 is never unavailable
    EXPECT_EQ(inputSourceOptions(*engine).front().id, "source--5");
}

TEST_F(SelectorOptionsTest, ClockAndPanicRows) {
    plug("Keys", 11);
    EXPECT_EQ(selectedClockSourceOptionID(*engine), "auto");
    engine->selectClockSource(engine->inputSources->front());
    EXPECT_EQ(selectedClockSourceOptionID(*engine), "clock-source-11");
    midi.removeEndpoint(engine->inputSources->front().endpoint);
    pump();
    engine->refreshInputSources();
    // Index 1, because "auto" holds index 0. The unplugged clock source keeps an option and stays
    // selected, while the navigable rows below leave it out.
    EXPECT_EQ(clockSourceOptions(*engine)[1].id, "unavailable-clock-11");
    EXPECT_EQ(selectedClockSourceOptionID(*engine), "unavailable-clock-11");
    EXPECT_EQ(navigableClockSourceRows(*engine), (IDs{"auto"}));
    selectors->openClockSourcePopover();
    EXPECT_EQ(state.highlightedClockSourcePopoverRowID, "auto");  // the unavailable row is never reached
    selectors->commitSelectorHighlight();
    EXPECT_FALSE(state.showClockSourcePopover);
    // Committing "auto" empties the stored preference, so the unplugged source is no longer
    // remembered as the choice.
    EXPECT_TRUE(engine->selectedClockSourcePreference->isEmpty());

    EXPECT_EQ(panicDestinationOptions(*engine), (IDs{"none", "all"}));
    // An absent id selects "all" and -1 selects "none". An id such as 99, which matches no
    // destination, selects no row.
    engine->selectedPanicDestinationID = std::nullopt;
    EXPECT_EQ(selectedPanicDestinationOptionID(*engine), "all");
    plugDestination("Synth", 21);
    pump();
    engine->refreshOutputDestinations();
    EXPECT_EQ(panicDestinationOptions(*engine), (IDs{"none", "all", "destination-21"}));
    engine->selectedPanicDestinationID = -1;
    EXPECT_EQ(selectedPanicDestinationOptionID(*engine), "none");
    engine->selectedPanicDestinationID = 99;
    EXPECT_EQ(selectedPanicDestinationOptionID(*engine), std::nullopt);
}

TEST_F(SelectorOptionsTest, MovementCommitsAndCaps) {
    const IDs rows{"a", "b", "c"};
    // The last argument is true for up and false for down. Movement stops at the ends instead of
    // wrapping: up from "a" stays on "a", down from "c" stays on "c". A missing or vanished
    // highlight lands on the first row, even when moving up, and an empty list gives nothing.
    EXPECT_EQ(adjacentPopoverRowID(std::nullopt, rows, false), "a");
    EXPECT_EQ(adjacentPopoverRowID("a", rows, true), "a");
    EXPECT_EQ(adjacentPopoverRowID("c", rows, false), "c");
    EXPECT_EQ(adjacentPopoverRowID("b", rows, true), "a");
    EXPECT_EQ(adjacentPopoverRowID("gone", rows, true), "a");
    EXPECT_EQ(adjacentPopoverRowID("a", {}, false), std::nullopt);
    // A highlight that is still among the rows is kept; otherwise the first row takes its place.
    EXPECT_EQ(resolvedHighlightedRowID("b", rows), "b");
    EXPECT_EQ(resolvedHighlightedRowID("x", rows), "a");

    // Input: Down, Down, Return from "none" picks the virtual input and closes.
    selectors->openInputSourcePopover();
    EXPECT_EQ(state.highlightedMIDIInputPopoverRowID, "none");
    // The first step goes from "none" to "all", the second to "virtual".
    selectors->moveSelectorHighlight(false);
    selectors->moveSelectorHighlight(false);
    selectors->commitSelectorHighlight();
    EXPECT_FALSE(state.showInputSourcePopover);
    EXPECT_FALSE(state.highlightedMIDIInputPopoverRowID);
    EXPECT_EQ(engine->inputSelection->kind(), InputSelection::Kind::virtualDestination);
    // Return without a highlight does nothing and leaves the popover open.
    state.showInputSourcePopover = true;
    selectors->commitSelectorHighlight();
    EXPECT_TRUE(state.showInputSourcePopover);

    // Panic: "none" stores -1, "all" -2 (absent).
    engine->selectedPanicDestinationID = std::nullopt;
    selectors->openPanicDestinationPopover();
    EXPECT_EQ(state.highlightedPanicDestinationPopoverRowID, "all");
    // Up from "all" reaches "none", the first row. The commit must change both the engine's value
    // and the stored default.
    selectors->moveSelectorHighlight(true);
    selectors->commitSelectorHighlight();
    EXPECT_EQ(*engine->selectedPanicDestinationID, -1);
    EXPECT_EQ(*defaults.find("Torvane.selectedPanicDestinationID")->integer(), -1);
    selectors->openPanicDestinationPopover();
    selectors->moveSelectorHighlight(false);
    selectors->commitSelectorHighlight();
    // In the engine "all" is an absent value, while the defaults hold -2 for it, so the two checks
    // differ.
    EXPECT_EQ(*engine->selectedPanicDestinationID, std::nullopt);
    EXPECT_EQ(*defaults.find("Torvane.selectedPanicDestinationID")->integer(), -2);

    // Opening one closes the others.
    selectors->openInputSourcePopover();
    // Toggling the clock popover open must clear the input popover's highlight as well as its
    // flag.
    selectors->toggleClockSourcePopover();
    EXPECT_FALSE(state.showInputSourcePopover);
    EXPECT_FALSE(state.highlightedMIDIInputPopoverRowID);
    EXPECT_TRUE(state.showClockSourcePopover);

    // A height of 1000 gives the same caps as no height at all, 520 and 460. At 600 they shrink to
    // 420 and 370, at 300 to 240 and 220; the panic list has the lower cap in each case.
    const struct {
        std::optional<double> height;
        double selector;
        double panic;
    } caps[] = {{1000, 520, 460}, {600, 420, 370}, {300, 240, 220}, {std::nullopt, 520, 460}};
    for (const auto& c : caps) {
        EXPECT_EQ(selectorPopoverMaxListHeight(c.height), c.selector);
        EXPECT_EQ(panicDestinationPopoverMaxListHeight(c.height), c.panic);
    }
}

} // namespace
} // namespace torvane
