#include <gtest/gtest.h>

#include <stdexcept>

#include "audiounit/views/AUv3MonitorView.h"
#include "audiounit/views/sheets/AUv3MonitorSettingsView.h"
#include "tests/support/AccessibilityTree.h"
#include "tests/support/JuceGuiTest.h"
#include "tests/views/EditorOnDesktop.h"
#include "tools/view_gallery/InspectorStoreRig.h"

namespace torvane {
namespace {

using juce::AccessibilityRole;
using testing::accessible;
using testing::accessibleValue;

// The editor on the desktop over a real store, walked as assistive technology walks it.
class AccessibilityTest : public testing::JuceGuiTest {
protected:
    static std::unique_ptr<AUv3MonitorView> open(InspectorStoreRig& rig, int width, int height) {
        return testing::openEditorOnDesktop(rig, width, height);
    }

    // The one element with the title, with its role; the test fails when there is none or more
    // once the view has had up to two seconds to take in a store publication (it does so at the
    // display's next frame).
    static juce::AccessibilityHandler& element(juce::Component& window, const juce::String& title, AccessibilityRole role) {
        auto* found = accessible(window, title);
        for (int waited = 0; found == nullptr && waited < 2000; waited += 10) {
            runMessageLoop(10);
            found = accessible(window, title);
        }
        if (found == nullptr) throw std::runtime_error("no single element \"" + title.toStdString() + "\"");
        EXPECT_EQ(found->getRole(), role) << title;
        return *found;
    }

    // Presses it as assistive technology would; a button's click arrives as a posted message.
    static void press(juce::AccessibilityHandler& handler) {
        EXPECT_TRUE(testing::pressAccessible(handler)) << handler.getTitle();
        runMessageLoop(20);
    }

    static void press(juce::Component& window, const juce::String& title, AccessibilityRole role = AccessibilityRole::button) {
        press(element(window, title, role));
    }
};

TEST_F(AccessibilityTest, SettingsSheetTogglesChipsChannelNamesRowAndDone) {
    InspectorStoreRig rig(AUv3ProductVariant::matrix);
    auto view = open(rig, 920, 760);
    press(*view, "Open settings");
    ASSERT_NE(view->sheet(), nullptr);
    element(*view, "Settings", AccessibilityRole::staticText);
    // The editor under the sheet is out of reach while the sheet covers it.
    EXPECT_EQ(accessible(*view, "Open settings"), nullptr);

    struct Toggle {
        const char* title;
        const char* value;
    };
    for (const auto& [title, value] : {Toggle{"Show Notes", "On"}, Toggle{"Show Continuous Controllers", "On"}, Toggle{"Show Program Change", "On"},
                                       Toggle{"Show Pitch Bend", "On"}, Toggle{"Show Pressure", "On"}, Toggle{"Show System / Transport", "On"},
                                       Toggle{"Advanced Meter Scaling", "Off"}}) {
        auto& row = element(*view, title, AccessibilityRole::toggleButton);
        EXPECT_EQ(accessibleValue(row), value) << title;
        EXPECT_EQ(row.getCurrentState().isChecked(), juce::String(value) == "On") << title;
    }
    const auto before = rig.store().monitorSettings();
    press(*view, "Show Pitch Bend", AccessibilityRole::toggleButton);
    auto after = rig.store().monitorSettings();
    EXPECT_FALSE(after.showPitchBendEvents);
    after.showPitchBendEvents = true;
    EXPECT_EQ(after, before);
    EXPECT_EQ(accessibleValue(element(*view, "Show Pitch Bend", AccessibilityRole::toggleButton)), "Off");

    // The source chips; the meter's only while advanced scaling is on (a disabled chip is out of reach).
    auto& source24 = element(*view, "Source Bend Range, +/-24", AccessibilityRole::button);
    EXPECT_FALSE(source24.getCurrentState().isSelected());
    press(source24);
    EXPECT_EQ(rig.store().monitorSettings().sourcePitchBendRange, PitchBendDisplayRange::semitones24);
    EXPECT_TRUE(element(*view, "Source Bend Range, +/-24", AccessibilityRole::button).getCurrentState().isSelected());
    EXPECT_EQ(accessible(*view, "Meter Display Range, +/-48"), nullptr);
    press(*view, "Advanced Meter Scaling", AccessibilityRole::toggleButton);
    press(*view, "Meter Display Range, +/-48");
    EXPECT_EQ(rig.store().monitorSettings().pitchBendMeterDisplayRange, PitchBendDisplayRange::semitones48);

    // The channel-names row names the count and opens its page, whose back button returns.
    auto settings = rig.store().monitorSettings();
    settings.channelLabels = {{2, "Bass"}, {5, "Keys"}};
    rig.store().updateMonitorSettings(settings);
    auto& names = element(*view, "Edit Channel Names", AccessibilityRole::button);
    EXPECT_EQ(accessibleValue(names), "2 Custom");
    press(names);
    ASSERT_EQ(view->sheet()->depth(), 2u);
    element(*view, "Channel Names", AccessibilityRole::staticText);
    press(*view, "Settings");
    EXPECT_EQ(view->sheet()->depth(), 1u);

    // Done closes the sheet; the editor is reachable again.
    press(*view, "Done");
    EXPECT_EQ(view->sheet(), nullptr);
    EXPECT_NE(accessible(*view, "Open settings"), nullptr);
}

TEST_F(AccessibilityTest, ChannelNameClearButtonsStandForTheNamedChannels) {
    InspectorStoreRig rig(AUv3ProductVariant::inspector);
    auto settings = rig.store().monitorSettings();
    settings.channelLabels = {{2, "Bass"}};
    rig.store().updateMonitorSettings(settings);
    auto view = open(rig, 400, 640);
    view->setActiveSheet(AUv3MonitorView::SheetDestination::settings);
    dynamic_cast<AUv3MonitorSettingsView&>(view->sheet()->currentPage()).openChannelNames();
    runMessageLoop(20);

    element(*view, "Clear channel 2 name", AccessibilityRole::button);
    EXPECT_EQ(accessible(*view, "Clear channel 1 name"), nullptr);
    press(*view, "Clear channel 2 name");
    EXPECT_EQ(rig.store().monitorSettings().channelLabels.count(2), 0u);
    EXPECT_EQ(accessible(*view, "Clear channel 2 name"), nullptr);
}

TEST_F(AccessibilityTest, WatchedControllerOptionsSlotsPickerAndButtons) {
    InspectorStoreRig rig(AUv3ProductVariant::matrix);
    auto view = open(rig, 920, 760);
    view->setActiveSheet(AUv3MonitorView::SheetDestination::settings);
    auto& page = dynamic_cast<AUv3MonitorSettingsView&>(view->sheet()->currentPage());
    auto& editor = page.watchedControllers();

    EXPECT_TRUE(element(*view, "Label Style, Name + CC #", AccessibilityRole::button).getCurrentState().isSelected());
    press(*view, "Label Style, Name");
    EXPECT_EQ(rig.store().monitorSettings().watchedCCLabelStyle, MonitorWatchedCCLabelStyle::name);
    EXPECT_TRUE(element(*view, "Label Style, Name", AccessibilityRole::button).getCurrentState().isSelected());

    // A slot opens its picker; a row names its controller and what choosing it does.
    const auto slot1 = "Watched CC slot 1, CC 1, " + juce::String(std::string(MIDIControllerDefinition::name(1)));
    auto& slot = element(*view, slot1, AccessibilityRole::button);
    EXPECT_FALSE(slot.getCurrentState().isExpanded());
    press(slot);
    rig.wait(WatchedControllerSettingsEditor::transitionSeconds + 0.05);
    EXPECT_EQ(editor.state().editingSlot, 0);
    EXPECT_TRUE(element(*view, slot1, AccessibilityRole::button).getCurrentState().isExpanded());
    auto& current = element(*view, "CC01 " + juce::String(std::string(MIDIControllerDefinition::name(1))), AccessibilityRole::button);
    EXPECT_TRUE(current.getCurrentState().isSelected());
    EXPECT_EQ(current.getDescription(), "Current slot");
    auto& volume = element(*view, "CC07 " + juce::String(std::string(MIDIControllerDefinition::name(7))), AccessibilityRole::button);
    EXPECT_EQ(volume.getDescription(), juce::String::fromUTF8("Assigned to slot 3 \u2014 will swap"));
    press(volume);
    EXPECT_EQ(rig.store().monitorSettings().watchedCCNumbers[0], 7);
    EXPECT_EQ(rig.store().monitorSettings().watchedCCNumbers[2], 1);
    rig.wait(0.2);

    // Remove is out of reach at eight slots; Add makes a ninth, then Remove takes it away.
    EXPECT_EQ(accessible(*view, "Remove last watched CC"), nullptr);
    press(*view, "Add Watched CC");
    EXPECT_EQ(rig.store().monitorSettings().watchedCCNumbers.size(), 9u);
    rig.wait(0.2);
    press(*view, "Remove last watched CC");
    EXPECT_EQ(rig.store().monitorSettings().watchedCCNumbers.size(), 8u);

    // Reset, reached far down the sheet: taking the focus scrolls it into view.
    auto& reset = element(*view, "Reset Watched CCs to Defaults", AccessibilityRole::button);
    view->sheet()->viewport().setViewPosition(0, 0);
    reset.getActions().invoke(juce::AccessibilityActionType::focus);
    const auto area = page.getLocalArea(&reset.getComponent(), reset.getComponent().getLocalBounds());
    EXPECT_TRUE(view->sheet()->viewport().getViewArea().contains(area));
    press(reset);
    EXPECT_EQ(rig.store().monitorSettings().watchedCCNumbers, defaultWatchedCCNumbers());
    EXPECT_EQ(rig.store().monitorSettings().watchedCCLabelStyle, MonitorWatchedCCLabelStyle::nameAndCCNumber);
}

TEST_F(AccessibilityTest, VisibleChannelButtonsAndQuickSets) {
    InspectorStoreRig rig(AUv3ProductVariant::matrix);
    auto view = open(rig, 920, 760);
    press(*view, "Choose visible channels");
    ASSERT_NE(view->sheet(), nullptr);
    element(*view, "Visible Channels", AccessibilityRole::staticText);

    // Channels 1–8 chosen: 9 cannot be added until one is removed.
    EXPECT_EQ(accessible(*view, "Add channel 9"), nullptr);
    press(*view, "Remove channel 3, selected position 3");
    EXPECT_EQ(rig.store().monitorSettings().visibleChannels, (ChannelList{1, 2, 4, 5, 6, 7, 8}));
    element(*view, "Remove channel 4, selected position 3", AccessibilityRole::button);
    press(*view, "Add channel 9");
    EXPECT_EQ(rig.store().monitorSettings().visibleChannels, (ChannelList{1, 2, 4, 5, 6, 7, 8, 9}));
    press(*view, juce::String::fromUTF8("9\u201316"));
    EXPECT_EQ(rig.store().monitorSettings().visibleChannels, (ChannelList{9, 10, 11, 12, 13, 14, 15, 16}));
    press(*view, "Done");
    EXPECT_EQ(view->sheet(), nullptr);
}

TEST_F(AccessibilityTest, InspectorAllToggleIdentityAndActivityDot) {
    InspectorStoreRig rig(AUv3ProductVariant::inspector);
    auto view = open(rig, 400, 640);

    // Without a name the identity is not shown, so not there; the dot says whether the channel is active.
    EXPECT_EQ(accessible(*view, "Channel 1"), nullptr);
    element(*view, "Channel idle", AccessibilityRole::image);
    rig.play({0x90, 60, 100});
    runMessageLoop(20);
    element(*view, "Channel active", AccessibilityRole::image);
    EXPECT_EQ(accessible(*view, "Channel idle"), nullptr);
    auto settings = rig.store().monitorSettings();
    settings.channelLabels[1] = "Lead";
    rig.store().updateMonitorSettings(settings);
    EXPECT_EQ(element(*view, "Channel 1, Lead", AccessibilityRole::staticText).getHelp(), "Lead");

    // "All" is a toggle: off, then on; the mode shows no status block, so no dot.
    auto& all = element(*view, "Enable All Channels monitoring", AccessibilityRole::toggleButton);
    EXPECT_EQ(accessibleValue(all), "Off");
    EXPECT_FALSE(all.getCurrentState().isChecked());
    press(all);
    EXPECT_TRUE(rig.store().state().isAllChannelsModeEnabled);
    auto& on = element(*view, "Disable All Channels monitoring", AccessibilityRole::toggleButton);
    EXPECT_EQ(accessibleValue(on), "On");
    EXPECT_TRUE(on.getCurrentState().isChecked());
    EXPECT_EQ(accessible(*view, "Channel active"), nullptr);
    EXPECT_EQ(accessible(*view, "Channel 1, Lead"), nullptr);
    // None of them takes the keyboard focus from the host.
    EXPECT_FALSE(on.getComponent().getWantsKeyboardFocus());
    EXPECT_FALSE(view->inspectorPanel().identityElement().getWantsKeyboardFocus());
    EXPECT_FALSE(view->inspectorPanel().dotElement().getWantsKeyboardFocus());
}

} // namespace
} // namespace torvane
