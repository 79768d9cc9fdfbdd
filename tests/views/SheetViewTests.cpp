#include <gtest/gtest.h>

#include "audiounit/views/AUv3MonitorView.h"
#include "audiounit/views/sheets/AUv3MonitorSettingsView.h"
#include "audiounit/views/sheets/ChannelNameSettingsEditor.h"
#include "audiounit/views/sheets/MonitorChannelSelectionView.h"
#include "tests/support/JuceGuiTest.h"
#include "tests/views/EditorOnDesktop.h"
#include "tools/view_gallery/InspectorStoreRig.h"

namespace torvane {
namespace {

namespace sheet = settings_sheet;

// The editor's root view on the desktop (text fields need a window for the focus), on a real store.
class SheetViewTest : public testing::JuceGuiTest {
protected:
    static std::unique_ptr<AUv3MonitorView> open(InspectorStoreRig& rig, int width, int height) {
        return testing::openEditorOnDesktop(rig, width, height);
    }
    static void click(AUv3MonitorView& view, const juce::String& label) {
        auto* button = dynamic_cast<juce::Button*>(view.control(label));
        ASSERT_NE(button, nullptr) << label;
        button->triggerClick();
        runMessageLoop(20);
    }
    static void tap(juce::Component& component, juce::Rectangle<float> area) {
        ASSERT_FALSE(area.isEmpty());
        component.mouseUp(testing::mouseEventAt(component, area.getCentre(), 1));
    }
    static AUv3MonitorSettingsView& openSettings(AUv3MonitorView& view) {
        click(view, "Open settings");
        return dynamic_cast<AUv3MonitorSettingsView&>(view.sheet()->currentPage());
    }
    // A text field tells its listeners by posted messages.
    static void type(juce::TextEditor& field, const juce::String& text) {
        field.grabKeyboardFocus();
        field.selectAll();
        field.insertTextAtCaret(text);
        runMessageLoop(10);
    }
    static void press(juce::TextEditor& field, int key) {
        field.keyPressed(juce::KeyPress(key));
        runMessageLoop(10);
    }
};

TEST_F(SheetViewTest, SettingsOpenFromTheToolbarAndEachControlWritesItsField) {
    InspectorStoreRig rig(AUv3ProductVariant::matrix);
    auto view = open(rig, 920, 760);
    auto& page = openSettings(*view);
    ASSERT_NE(view->sheet(), nullptr);
    EXPECT_EQ(page.title(), "Settings");
    EXPECT_TRUE(view->sheet()->hasKeyboardFocus(false));
    EXPECT_EQ(view->sheet()->getBounds(), view->getLocalBounds());

    const auto before = rig.store().monitorSettings();
    tap(page, page.toggleArea(sheet::Toggle::bends));
    auto after = rig.store().monitorSettings();
    EXPECT_FALSE(after.showPitchBendEvents);
    EXPECT_EQ(page.model().eventFilters[3].badge, "OFF");
    after.showPitchBendEvents = true;
    EXPECT_EQ(after, before);

    // The meter range ignores its chips until advanced scaling is on.
    tap(page, page.chipArea(sheet::RangeField::meter, 3));
    EXPECT_EQ(rig.store().monitorSettings().pitchBendMeterDisplayRange, PitchBendDisplayRange::semitones2);
    tap(page, page.toggleArea(sheet::Toggle::advancedMeterScaling));
    tap(page, page.chipArea(sheet::RangeField::meter, 3));
    EXPECT_EQ(rig.store().monitorSettings().pitchBendMeterDisplayRange, PitchBendDisplayRange::semitones48);
    tap(page, page.chipArea(sheet::RangeField::source, 2));
    EXPECT_EQ(rig.store().monitorSettings().sourcePitchBendRange, PitchBendDisplayRange::semitones24);

    // Escape is "Done"; the settings button then shows its quiet colours again.
    EXPECT_TRUE(view->sheet()->keyPressed(juce::KeyPress(juce::KeyPress::escapeKey)));
    EXPECT_EQ(view->activeSheet(), std::nullopt);
    EXPECT_EQ(view->sheet(), nullptr);
    // Done, by a click on it.
    openSettings(*view);
    auto* host = view->sheet();
    host->mouseUp(testing::mouseEventAt(*host, host->doneArea().getCentre(), 1));
    EXPECT_EQ(view->sheet(), nullptr);
}

TEST_F(SheetViewTest, ChannelNamesCommitOnReturnFocusLossLeavingThePageAndDone) {
    InspectorStoreRig rig(AUv3ProductVariant::matrix16);
    auto view = open(rig, 2204, 760);
    auto& settings = openSettings(*view);
    tap(settings.channelNamesRow(), settings.channelNamesRow().getLocalBounds().toFloat());
    ASSERT_EQ(view->sheet()->depth(), 2u);
    auto* names = dynamic_cast<ChannelNameSettingsEditor*>(&view->sheet()->currentPage());
    ASSERT_NE(names, nullptr);
    const auto labels = [&] { return rig.store().monitorSettings().channelLabels; };

    // Return commits the trimmed name and the field shows it.
    type(names->row(1).field(), "  Bass  ");
    EXPECT_TRUE(labels().empty());  // nothing while typing
    press(names->row(1).field(), juce::KeyPress::returnKey);
    EXPECT_EQ(labels().at(1), "Bass");
    EXPECT_EQ(names->row(1).field().getText(), "Bass");
    // Moving to another field commits the first, cut to 24 characters.
    type(names->row(2).field(), "abcdefghijklmnopqrstuvwxyz1234");
    names->row(3).field().grabKeyboardFocus();
    runMessageLoop(10);
    EXPECT_EQ(labels().at(2), "abcdefghijklmnopqrstuvwx");
    EXPECT_EQ(names->row(2).field().getText(), "abcdefghijklmnopqrstuvwx");
    // Escape in a field ends the editing only: the name is stored, the sheet stays.
    type(names->row(3).field(), "Keys");
    press(names->row(3).field(), juce::KeyPress::escapeKey);
    EXPECT_EQ(labels().at(3), "Keys");
    EXPECT_NE(view->sheet(), nullptr);
    // The clear button removes a name.
    tap(names->row(2), names->row(2).clearButtonArea());
    EXPECT_EQ(labels().count(2), 0u);
    EXPECT_FALSE(names->row(2).showsClearButton());

    // A name changed elsewhere reaches an idle field at once, never the one being edited.
    type(names->row(4).field(), "Pad");
    auto changed = rig.store().monitorSettings();
    changed.channelLabels[4] = "Host";
    changed.channelLabels[5] = "Lead";
    rig.store().updateMonitorSettings(changed);
    EXPECT_EQ(names->row(5).field().getText(), "Lead");
    EXPECT_EQ(names->row(4).field().getText(), "Pad");
    // Leaving the page with the field focused stores its draft.
    view->sheet()->popPage();
    EXPECT_EQ(labels().at(4), "Pad");
    EXPECT_EQ(dynamic_cast<AUv3MonitorSettingsView&>(view->sheet()->currentPage()).model().channelNamesCountText, "4 Custom");

    // Done with an edited field commits it too.
    tap(settings.channelNamesRow(), settings.channelNamesRow().getLocalBounds().toFloat());
    names = dynamic_cast<ChannelNameSettingsEditor*>(&view->sheet()->currentPage());
    type(names->row(6).field(), "Strings");
    view->sheet()->pressDone();
    EXPECT_EQ(view->sheet(), nullptr);
    EXPECT_EQ(labels().at(6), "Strings");
    runMessageLoop(20);
}

// A click as the window system delivers it: the press moves the keyboard focus (to the sheet, when
// it lands there) before the release acts, and the field hears of its loss only later, by a posted
// message.
void clickThroughTheWindow(juce::Component& window, juce::Point<float> point) {
    auto* peer = window.getPeer();
    ASSERT_NE(peer, nullptr);
    const auto mouse = juce::MouseInputSource::InputSourceType::mouse;
    const auto pressure = juce::MouseInputSource::defaultPressure;
    const auto orientation = juce::MouseInputSource::defaultOrientation;
    const auto time = juce::Time::currentTimeMillis();
    peer->handleMouseEvent(mouse, point, {}, pressure, orientation, time);
    peer->handleMouseEvent(mouse, point, juce::ModifierKeys::leftButtonModifier, pressure, orientation, time + 1);
    peer->handleMouseEvent(mouse, point, {}, pressure, orientation, time + 2);
}

// A name typed and left without Return is stored when its page goes by a click on "Done" or on the
// back button, though the click took the focus from the field first.
TEST_F(SheetViewTest, AClickThatClosesTheChannelNamesPageStoresTheNameBeingTyped) {
    struct Case {
        const char* button;
        std::size_t depthAfter;
    };
    for (const auto& [button, depthAfter] : {Case{"Done", 0}, Case{"back", 1}}) {
        SCOPED_TRACE(button);
        InspectorStoreRig rig(AUv3ProductVariant::matrix);
        auto view = open(rig, 920, 760);
        view->setActiveSheet(AUv3MonitorView::SheetDestination::settings);
        dynamic_cast<AUv3MonitorSettingsView&>(view->sheet()->currentPage()).openChannelNames();
        auto& names = dynamic_cast<ChannelNameSettingsEditor&>(view->sheet()->currentPage());
        type(names.row(2).field(), "Bass");
        auto& host = *view->sheet();
        const auto area = std::string(button) == "Done" ? host.doneArea() : host.backArea();
        clickThroughTheWindow(*view, view->getLocalPoint(&host, area.getCentre()));
        EXPECT_EQ(view->sheet() == nullptr ? 0u : view->sheet()->depth(), depthAfter);
        EXPECT_EQ(rig.store().monitorSettings().channelLabels, (ChannelLabels{{2, "Bass"}}));
        runMessageLoop(20);
    }
}

// A click that lands on no field of the channel names (between two rows, on a row beside its field)
// gives no field the keyboard: it stays where it was, with the sheet or the field being edited. A
// click on a field edits that field.
TEST_F(SheetViewTest, AClickOnNoFieldOfTheChannelNamesGivesNoFieldTheKeyboard) {
    InspectorStoreRig rig(AUv3ProductVariant::matrix);
    auto view = open(rig, 920, 760);
    view->setActiveSheet(AUv3MonitorView::SheetDestination::settings);
    dynamic_cast<AUv3MonitorSettingsView&>(view->sheet()->currentPage()).openChannelNames();
    auto& names = dynamic_cast<ChannelNameSettingsEditor&>(view->sheet()->currentPage());
    auto& sheet = *view->sheet();
    const auto inView = [&](juce::Component& part, juce::Point<float> point) { return view->getLocalPoint(&part, point); };
    const auto between = [&](std::int64_t upper) {
        const auto above = names.row(upper).getBounds().toFloat();
        const auto below = names.row(upper + 1).getBounds().toFloat();
        return inView(names, {above.getCentreX(), (above.getBottom() + below.getY()) * 0.5f});
    };
    const auto besideField = [&](std::int64_t channel) {
        auto& row = names.row(channel);
        return inView(row, {static_cast<float>(row.field().getX()) * 0.5f, static_cast<float>(row.getHeight()) * 0.5f});
    };
    const auto onField = [&](std::int64_t channel) {
        auto& field = names.row(channel).field();
        return inView(field, field.getLocalBounds().getCentre().toFloat());
    };
    const struct {
        const char* where;
        juce::Point<float> point;
        juce::Component& focusedBefore;
        juce::Component& focusedAfter;
    } clicks[] = {
        {"between channels 3 and 4", between(3), sheet, sheet},
        {"on channel 5 beside its field", besideField(5), sheet, sheet},
        {"between channels 3 and 4 while channel 2 is edited", between(3), names.row(2).field(), names.row(2).field()},
        {"on channel 4's field", onField(4), sheet, names.row(4).field()},
    };
    for (const auto& click : clicks) {
        SCOPED_TRACE(click.where);
        click.focusedBefore.grabKeyboardFocus();
        ASSERT_TRUE(click.focusedBefore.hasKeyboardFocus(false));
        clickThroughTheWindow(*view, click.point);
        runMessageLoop(20);
        auto* focused = juce::Component::getCurrentlyFocusedComponent();
        EXPECT_EQ(focused, &click.focusedAfter) << "the keyboard went to " << (focused != nullptr ? focused->getTitle() : "nothing");
    }
}

TEST_F(SheetViewTest, APublicationLeavesThePickerAndItsSearchAlone) {
    InspectorStoreRig rig(AUv3ProductVariant::matrix);
    auto view = open(rig, 920, 760);
    auto& page = openSettings(*view);
    auto& editor = page.watchedControllers();
    editor.tapAt(editor.slotArea(0).getCentre());
    ASSERT_EQ(editor.state().editingSlot, 0);
    // The picker slides in over 0.16 s, eased at both ends; its rows can be chosen once it is in.
    EXPECT_TRUE(editor.isAnimating());
    EXPECT_EQ(editor.pickerReveal(), 0.0);
    const auto closedHeight = editor.getHeight();
    rig.wait(0.048);
    EXPECT_GT(editor.pickerReveal(), 0.0);
    EXPECT_LT(editor.pickerReveal(), 0.5);
    EXPECT_GT(editor.getHeight(), closedHeight);
    rig.wait(0.15);
    EXPECT_FALSE(editor.isAnimating());
    EXPECT_EQ(editor.pickerReveal(), 1.0);
    type(editor.searchField(), "vol");
    EXPECT_EQ(editor.state().searchText, "vol");
    ASSERT_FALSE(editor.pickerRows().empty());
    EXPECT_EQ(editor.pickerRows().front().definition.number, 7);
    const auto scroll = view->sheet()->viewport().getViewPositionY();

    rig.play({0x90, 60, 100});  // the store publishes
    auto settings = rig.store().monitorSettings();
    settings.channelOrder = AUv3ChannelOrder::reverse;
    rig.store().updateMonitorSettings(settings);
    EXPECT_EQ(&view->sheet()->currentPage(), &page);
    EXPECT_EQ(editor.state().editingSlot, 0);
    EXPECT_EQ(editor.searchField().getText(), "vol");
    EXPECT_TRUE(editor.searchField().hasKeyboardFocus(false));
    EXPECT_EQ(view->sheet()->viewport().getViewPositionY(), scroll);

    // Picking Volume for slot 1 swaps it with slot 3 and closes the picker, which slides out.
    const auto openHeight = editor.getHeight();
    editor.tapAt(editor.pickerRowArea(0).getCentre());
    EXPECT_EQ(rig.store().monitorSettings().watchedCCNumbers[0], 7);
    EXPECT_EQ(rig.store().monitorSettings().watchedCCNumbers[2], 1);
    EXPECT_EQ(editor.state(), watched_controllers::EditorState{});
    EXPECT_TRUE(editor.isAnimating());
    EXPECT_EQ(editor.getHeight(), openHeight);
    rig.wait(0.2);
    EXPECT_FALSE(editor.isAnimating());
    EXPECT_LT(editor.getHeight(), openHeight);
    // Add opens the new slot's picker; reset closes it and restores the defaults.
    editor.tapAt(editor.addArea().getCentre());
    EXPECT_EQ(editor.state().editingSlot, 8);
    editor.tapAt(editor.resetArea().getCentre());
    EXPECT_EQ(rig.store().monitorSettings().watchedCCNumbers, defaultWatchedCCNumbers());
    EXPECT_FALSE(editor.state().editingSlot.has_value());
}

TEST_F(SheetViewTest, VisibleChannelsFromTheChannelButton) {
    InspectorStoreRig rig(AUv3ProductVariant::matrix);
    auto view = open(rig, 920, 760);
    click(*view, "Choose visible channels");
    ASSERT_NE(view->sheet(), nullptr);
    auto* page = dynamic_cast<MonitorChannelSelectionView*>(&view->sheet()->currentPage());
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(view->sheet()->detent(), SheetHost::Detent::medium);
    EXPECT_NEAR(view->sheet()->panelArea().getY(), 380.0f, 0.5f);

    // 1–8 chosen: 9 is disabled; remove 3, then 9 can be added.
    tap(*page, page->channelButtonArea(9));
    EXPECT_EQ(rig.store().monitorSettings().visibleChannels, (ChannelList{1, 2, 3, 4, 5, 6, 7, 8}));
    tap(*page, page->channelButtonArea(3));
    tap(*page, page->channelButtonArea(9));
    EXPECT_EQ(rig.store().monitorSettings().visibleChannels, (ChannelList{1, 2, 4, 5, 6, 7, 8, 9}));
    EXPECT_EQ(page->model().buttons[8].position, 8);
    tap(*page, page->quickSetArea(2));
    EXPECT_EQ(rig.store().monitorSettings().visibleChannels, (ChannelList{9, 10, 11, 12, 13, 14, 15, 16}));
    runMessageLoop(20);
    ASSERT_FALSE(view->matrixPanel().model().columns.empty());
    EXPECT_EQ(view->matrixPanel().model().columns.front().channel, 9);

    // Dragging the indicator up makes the sheet large.
    auto& host = *view->sheet();
    const auto indicator = juce::Point<float>(host.panelArea().getCentreX(), host.panelArea().getY() + 6.0f);
    host.mouseDown(testing::mouseEventAt(host, indicator, 1));
    const auto source = juce::Desktop::getInstance().getMainMouseSource();
    const auto now = juce::Time::getCurrentTime();
    const auto above = indicator.translated(0.0f, -120.0f);
    const juce::MouseEvent drag(source, above, {}, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, &host, &host, now, indicator, now, 1, true);
    host.mouseDrag(drag);
    host.mouseUp(drag);
    EXPECT_EQ(host.detent(), SheetHost::Detent::large);
    EXPECT_NEAR(host.panelArea().getY(), 10.0f, 0.5f);
    EXPECT_NE(view->sheet(), nullptr);  // a drag is not a click on Done
    // A click on the dimmed editor around the sheet dismisses it.
    host.setDetent(SheetHost::Detent::medium);
    host.mouseUp(testing::mouseEventAt(host, {20.0f, 40.0f}, 1));
    EXPECT_EQ(view->sheet(), nullptr);
    EXPECT_EQ(view->activeSheet(), std::nullopt);
}

} // namespace
} // namespace torvane
