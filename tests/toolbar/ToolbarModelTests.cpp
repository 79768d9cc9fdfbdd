/*
 * Checks what the toolbar shows: the titles, help texts, icons and widths that makeToolbarModel
 * derives from the engine, the ContentState and the window size, and the drawing values of the
 * small toolbar views. The fixture tests change state through ContentActions, the engine or the
 * state itself, then build a new model and read it; a model already built does not follow later
 * changes. Time moves by hand on a scheduler, so flashes and the clock LED are checked at exact
 * milliseconds. The plain tests below fill the views and state structs themselves and need no
 * engine.
 */
#include <gtest/gtest.h>

#include "app/toolbar/ClockTempoBadge.h"
#include "app/toolbar/MonitoringStatusView.h"
#include "app/toolbar/ToolbarDropdownRow.h"
#include "app/toolbar/ToolbarModel.h"
#include "platform/time/ManualScheduler.h"
#include "tests/engine/EngineFixture.h"
#include "ui/MIDIPalette.h"
#include "ui/SymbolIcons.h"

namespace torvane {
namespace {

using namespace std::chrono_literals;
using Kind = MonitoringStatus::Kind;

class ToolbarModelTest : public testing::EngineFixture {
protected:
    // Every test starts with one source, Keys, whose unique ID 11 is what select(11) refers to.
    // The actions get the fixture's scheduler so that advance() moves their flashes; without it
    // the timed checks could not step them.
    void SetUp() override {
        keys = plugSource({.displayName = "Keys", .uniqueID = 11});
        start();
        actions = std::make_unique<ContentActions>(*engine, state);
        actions->setScheduler(scheduler);
    }
    // The layout plan and the metrics must come from the same size, otherwise the chosen form and
    // the scaled widths would belong to different windows.
    ToolbarModel model(double width, double height = 780) {
        const ResponsiveMetrics metrics{{width, height}, 1.0};
        return makeToolbarModel(*actions, actions->layoutPlan({width, height}, metrics), metrics, 0.5);
    }
    // Takes one of the special IDs of InputSelection or a source's unique ID. Setting alone is not
    // enough: the selection is then applied, and the pump lets pending work finish before a model
    // is built.
    void select(std::int32_t identifier) {
        engine->setInputSelection(identifier);
        engine->applyInputSelection();
        pump();
    }

    MidiObjectRef keys = noMidiObject;
    ContentState state;
    // Declared after state, and therefore destroyed before it: the actions work on that state and
    // on the engine of the base class, which goes last.
    std::unique_ptr<ContentActions> actions;
};

TEST_F(ToolbarModelTest, TitlesHelpAndPauseStatesByInput) {
    select(InputSelection::noneID);
    auto made = model(1200);
    EXPECT_EQ(made.pill.title, "No Input");
    EXPECT_TRUE(made.pill.emphasizesEmptyInput);
    EXPECT_EQ(made.inputHelp, "No Input. Select MIDI Input (I)");
    EXPECT_EQ(made.inputAccessibilityValue, "No Input");
    EXPECT_EQ(made.pause.help, "Select a MIDI input before monitoring.");
    // Still enabled with nothing to pause, because a press then flashes the empty pill (see
    // FlashesStepOnTheScheduler). A saved input that is offline disables the button instead.
    EXPECT_TRUE(made.pause.enabled);

    select(InputSelection::allID);
    made = model(1200);
    EXPECT_EQ(made.pill.title, "Monitoring All Inputs");
    EXPECT_EQ(made.inputHelp, "Monitoring all available MIDI inputs. Select MIDI Input (I)");
    EXPECT_EQ(made.pause.look.systemName, "pause.fill");
    EXPECT_EQ(made.pause.help, "Pause Monitoring (Space)");
    EXPECT_EQ(made.pause.title, "Pause");
    // The pill tells the present state while the button's icon and help tell what the next press
    // does, so the two change in opposite directions: standby goes with play.fill.
    actions->togglePause();
    made = model(1200);
    EXPECT_EQ(made.pill.title, "Standby All Inputs");
    EXPECT_EQ(made.pause.look.systemName, "play.fill");
    EXPECT_EQ(made.pause.look.foreground, MIDIPalette::green086());
    EXPECT_EQ(made.pause.help, "Resume Monitoring (Space)");

    // The pause from above is still on here. After choosing Keys and receiving a note the pill
    // reads Monitoring again, not Standby.
    select(11);
    play(keys, {0x90, 60, 100});
    made = model(1200);
    EXPECT_EQ(made.pill.title, "Monitoring Keys");
    EXPECT_EQ(made.inputHelp, "Keys. Select MIDI Input (I)");
    EXPECT_EQ(made.inputAccessibilityValue, "Keys");

    // The saved input goes away: offline, and the pause button waits.
    midi.removeEndpoint(keys);
    pump();
    engine->refreshInputSources();
    made = model(1200);
    // The name survives the endpoint: the title still says Keys although no such source is left to
    // ask.
    EXPECT_EQ(made.pill.title, "Input Offline: Keys");
    EXPECT_EQ(made.inputHelp, "Saved MIDI input is unavailable: Keys. Select MIDI Input (I)");
    EXPECT_FALSE(made.pause.enabled);
    EXPECT_EQ(made.pause.title, "Waiting for saved input");
    EXPECT_EQ(made.pause.help, "Saved MIDI input is unavailable");

    select(InputSelection::virtualDestinationID);
    EXPECT_EQ(model(1200).inputHelp, "Torvane Virtual Input. Select MIDI Input (I)");
    // Nothing has arrived at the virtual input yet, so the pill waits, while the help text above
    // names the input either way.
    EXPECT_EQ(model(1200).pill.title, "Waiting for Virtual Input");
}

// The widths lie on both sides of the two breaks, 1180 and 1450. The pill grows at the first one
// only, the end spacing at both: 1179 gives 224 and 10, 1180 gives 242 and 16, 1450 gives 242 and
// 24.
TEST_F(ToolbarModelTest, FormsAndSizesByWidth) {
    const struct {
        double width;
        double pill;
        double endSpacing;
    } cases[] = {{1179, 224, 10}, {1180, 242, 16}, {1449, 242, 16}, {1450, 242, 24}};
    for (const auto& c : cases) {
        const auto made = model(c.width);
        const ResponsiveMetrics metrics{{c.width, 780}, 1.0};
        EXPECT_FALSE(made.compact) << c.width;
        // Pill widths are scaled by the metrics, so the expected value goes through the same
        // scaling; the spacings are compared unscaled.
        EXPECT_NEAR(made.pillWidth, metrics.mediumScaled(c.pill), 1e-9) << c.width;
        EXPECT_EQ(made.endSpacing, c.endSpacing) << c.width;
    }
    const auto compact = model(930, 700);
    EXPECT_TRUE(compact.compact);
    EXPECT_NEAR(compact.pillWidth, ResponsiveMetrics({930, 700}, 1.0).mediumScaled(208), 1e-9);
    EXPECT_EQ(compact.leadingSpacing, 8);
    EXPECT_EQ(compact.endSpacing, 8);
    EXPECT_EQ(compact.trailingPadding, 4);
    EXPECT_EQ(compact.mode.label.title, "Multi");
    EXPECT_EQ(compact.layout->label.title, "Horiz");

    // Channels count from 1 and matrix cells from 0, so channel 4 lights cell 3 below.
    actions->inspectChannel(4);
    const auto single = model(1179);
    EXPECT_EQ(single.variant, ToolbarModel::Variant::twoRow);
    // These three are optional and empty in the two-row form. Code that dereferences them, as the
    // tests in multi-channel form do, has to know the form first.
    EXPECT_FALSE(single.layout || single.order || single.fit);
    EXPECT_EQ(single.mode.label.title, "Single Channel");
    EXPECT_EQ(single.mode.help, "Return to Multi Channel (V)");
    EXPECT_EQ(single.mode.label.matrix->cellOpacities()[3], 1.0f);
    // The same pill width as the multi-channel form has at 1179: the inspected channel does not
    // affect it.
    EXPECT_NEAR(single.pillWidth, ResponsiveMetrics({1179, 780}, 1.0).mediumScaled(224), 1e-9);
}

TEST_F(ToolbarModelTest, TrailingButtonsFollowTheState) {
    auto made = model(1200);
    EXPECT_EQ(made.pin.look.systemName, "pin.slash");
    EXPECT_EQ(made.pin.help, "Pin (P)");
    EXPECT_EQ(made.settings.help, "Open Settings (Ctrl+,)");
    EXPECT_EQ(made.panic.help, "Panic Destination (K). Double-click to send Panic (Ctrl+.)");
    // Like the pause button, the order and layout buttons name the arrangement a press would
    // switch to, not the current one.
    EXPECT_EQ(made.order->help, "Switch to Ch. \u2190 (Alt+,/Alt+.)");
    EXPECT_EQ(made.layout->help, "Switch to Vertical layout (\u2191/\u2193)");
    state.pinWindow = true;
    actions->toggleSettingsPopover();
    made = model(1200);
    EXPECT_EQ(made.pin.look.systemName, "pin.fill");
    EXPECT_EQ(made.pin.title, "Unpin Window");
    EXPECT_EQ(made.settings.look.systemName, "gearshape.fill");
    EXPECT_EQ(made.settings.help, "Close Settings (Ctrl+,)");

    // The log hidden at first presentation: the first press shows it without touching the setting.
    state.initialGlobalLog.suppressed = true;
    EXPECT_EQ(model(1200).globalLog.help, "Show Global MIDI Stream (G)");
    actions->toggleGlobalLog();
    // Still true after the first press: only the suppression was lifted. The help above said Show
    // although the setting was on, so it depends on both values.
    EXPECT_TRUE(*engine->showGlobalLog);
    EXPECT_EQ(model(1200).globalLog.help, "Hide Global MIDI Stream (G)");
    // With the suppression gone, a press now changes the setting itself.
    actions->toggleGlobalLog();
    EXPECT_FALSE(*engine->showGlobalLog);

    // Every symbol the toolbar names has a path.
    for (const auto* button : {&made.pause, &made.clear, &made.panic, &made.globalLog, &*made.fit, &made.settings, &made.pin}) {
        // This model was built while the window was pinned and the settings open, so the names
        // checked here are pin.fill and gearshape.fill, not their plain forms.
        EXPECT_FALSE(SymbolIcons::path(button->look.systemName).isEmpty()) << button->look.systemName;
    }
    EXPECT_FALSE(SymbolIcons::path(made.layout->label.systemName).isEmpty());
    EXPECT_FALSE(SymbolIcons::path(made.order->label.systemName).isEmpty());
}

TEST_F(ToolbarModelTest, FlashesStepOnTheScheduler) {
    select(InputSelection::noneID);
    std::vector<int> steps;
    // Called after the step is stored, so the list holds each new value in order, including the
    // closing 0.
    actions->onFlashStep = [&] { steps.push_back(state.emptyInputFlashStep); };
    // Without an input, the pause action starts the flash. Step 1 is set within the call itself,
    // before the scheduler moves.
    actions->togglePause();
    EXPECT_EQ(state.emptyInputFlashStep, 1);
    EXPECT_EQ(model(1200).pill.emptyInputAttentionBoost, 1.0);
    advance(55ms);
    EXPECT_EQ(state.emptyInputFlashStep, 2);
    EXPECT_EQ(model(1200).pill.emptyInputAttentionBoost, 0.35);
    // Steps last 55 ms, so step n begins at (n - 1) * 55 ms: step 8 at 7 * 55 = 385, and the
    // return to 0 at 8 * 55 = 440.
    advance(330ms);  // 385 ms
    EXPECT_EQ(state.emptyInputFlashStep, 8);
    advance(55ms);  // 440 ms
    EXPECT_EQ(state.emptyInputFlashStep, 0);
    EXPECT_EQ(steps, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 0}));

    // A retrigger at 200 ms restarts at step 1 and settles 440 ms later.
    steps.clear();
    actions->togglePause();
    // At 200 ms the first run is in step 4, which began at 165 ms. Its remaining steps must be
    // dropped by the second press, or they would mix with the new run and end it 240 ms after the
    // retrigger.
    advance(200ms);
    actions->togglePause();
    EXPECT_EQ(state.emptyInputFlashStep, 1);
    advance(439ms);
    EXPECT_EQ(state.emptyInputFlashStep, 8);
    advance(1ms);
    EXPECT_EQ(state.emptyInputFlashStep, 0);
    // One 0 for two presses: the replaced run never reports an end of its own.
    EXPECT_EQ(std::count(steps.begin(), steps.end(), 0), 1);

    // Choosing an input mid-flash drops the boost at once.
    actions->togglePause();
    select(11);
    EXPECT_EQ(model(1200).pill.emptyInputAttentionBoost, 0.0);

    // The panic flash: lit on even steps, dark again at 720 ms.
    actions->triggerPanic();
    EXPECT_EQ(model(1200).panic.look, panicToolbarButtonLook(false));
    advance(45ms);
    EXPECT_EQ(model(1200).panic.look, panicToolbarButtonLook(true));
    // Steps last 45 ms here, so the last one, 16, begins at 15 * 45 = 675 ms. The 45 ms already
    // advanced are taken off.
    advance(675ms - 45ms);
    EXPECT_EQ(state.panicFlashStep, 16);
    advance(45ms);
    EXPECT_EQ(state.panicFlashStep, 0);
    EXPECT_EQ(model(1200).panic.look, panicToolbarButtonLook(false));
}

TEST(MonitoringStatusView, OpacitiesByLook) {
    MonitoringStatusView pill;
    pill.status = {Kind::monitoring, {}};
    // The phase is set by hand, which fixes the pulsing values to one moment of the animation.
    pill.pulsePhase = 0;
    auto a = pill.appearance();
    EXPECT_EQ(a.look, MonitoringStatusView::Look::monitoring);
    EXPECT_NEAR(a.fillOpacity, 0.08, 1e-12);
    EXPECT_NEAR(a.outlineOpacity, 0.3, 1e-12);
    EXPECT_NEAR(a.dotOpacity, 0.62, 1e-12);
    pill.pulsePhase = 1;
    pill.status = {Kind::standby, {}};
    a = pill.appearance();
    EXPECT_EQ(a.look, MonitoringStatusView::Look::alert);
    EXPECT_NEAR(a.fillOpacity, 0.21, 1e-12);
    EXPECT_NEAR(a.farShadowRadius, 24, 1e-12);
    EXPECT_EQ(a.accent, MIDIPalette::red());
    EXPECT_EQ(a.base, juce::Colour::fromFloatRGBA(0.85f, 0.16f, 0.14f, 1.0f));

    // The status is still standby, so this also shows that the emphasis on an empty input wins
    // over the alert look.
    pill.emphasizesEmptyInput = true;
    pill.emptyInputAttentionBoost = 1;
    a = pill.appearance();
    EXPECT_EQ(a.look, MonitoringStatusView::Look::attention);
    EXPECT_NEAR(a.fillOpacity, 0.26, 1e-12);
    EXPECT_NEAR(a.outlineOpacity, 1.0, 1e-12);
    EXPECT_NEAR(a.glowOpacity, 0.88, 1e-12);
    EXPECT_NEAR(a.nearShadowOpacity, 0.78, 1e-12);
    EXPECT_NEAR(a.farShadowOpacity, 0.42, 1e-12);
    EXPECT_EQ(a.caption, juce::Colours::white);
}

// With no tempo yet there is only the unit. Once one is known, the text keeps it whether or not
// the clock runs; only the accessibility label tells a running clock from a stopped one.
TEST(ClockTempoBadge, TextsAndTheBeatLED) {
    MIDIClockTempoState state;
    EXPECT_EQ(ClockTempoTexts::tempoText(state), "BPM");
    EXPECT_EQ(ClockTempoTexts::accessibilityLabel(state), "MIDI Clock idle");
    state.displayBPM = 120.4;
    state.isActive = true;
    EXPECT_EQ(ClockTempoTexts::tempoText(state), "120 BPM");
    EXPECT_EQ(ClockTempoTexts::accessibilityLabel(state), "MIDI Clock 120 BPM");
    // Exactly halfway, and 120 is even: the result 121 shows that halves round up and not to the
    // even number.
    state.displayBPM = 120.5;
    state.isActive = false;
    EXPECT_EQ(ClockTempoTexts::tempoText(state), "121 BPM");
    EXPECT_EQ(ClockTempoTexts::accessibilityLabel(state), "MIDI Clock stopped, last detected 121 BPM");

    // The level starts dark at the pulse, is full from 50 ms to at least 89 ms, then fades and
    // reaches exactly 0 by 310 ms.
    EXPECT_EQ(beatLEDLevel(0ms), 0.0);
    EXPECT_GT(beatLEDLevel(25ms), 0.5);
    EXPECT_EQ(beatLEDLevel(50ms), 1.0);
    EXPECT_EQ(beatLEDLevel(89ms), 1.0);
    EXPECT_GT(beatLEDLevel(150ms), beatLEDLevel(250ms));
    EXPECT_EQ(beatLEDLevel(310ms), 0.0);
}

// The LED follows each pulse for 310 ms and then stops repainting, also when the clock stops
// before the LED is dark.
TEST(ClockTempoBadge, TheLEDStopsRepaintingOnceDark) {
    // Declared first so that JUCE is up before the badge is built and shut down after the badge is
    // gone. The scheduler likewise outlives the badge that uses it.
    const juce::ScopedJuceInitialiser_GUI gui;
    ManualScheduler scheduler;
    ClockTempoBadge badge(scheduler);
    const ResponsiveMetrics metrics{{1200, 780}, 1.0};
    MIDIClockTempoState running;
    running.displayBPM = 120.0;
    running.isActive = true;
    badge.setState(running, 1, metrics, false);
    badge.setState(running, 2, metrics, false);
    EXPECT_TRUE(badge.isFollowingLED());
    scheduler.advance(100ms);
    EXPECT_GT(badge.ledLevel(), 0.0);
    // 350 ms in total, past the 310 ms of the pulse. No callback may be left, or an idle badge
    // would keep waking up.
    scheduler.advance(250ms);
    EXPECT_FALSE(badge.isFollowingLED());
    EXPECT_EQ(scheduler.pendingCount(), 0u);

    // Stops right at the pulse, during the rise, during the fade and shortly before dark.
    for (const auto stopsAfter : {0ms, 20ms, 100ms, 300ms}) {
        SCOPED_TRACE(stopsAfter.count());
        // The numbers 3, 23, 103 and 303 differ from each other and from the 2 above, so every
        // round brings a new pulse. The stop below repeats its round's number and adds none.
        badge.setState(running, 3 + static_cast<std::uint64_t>(stopsAfter.count()), metrics, false);
        scheduler.advance(stopsAfter);
        MIDIClockTempoState stopped = running;
        stopped.isActive = false;
        badge.setState(stopped, 3 + static_cast<std::uint64_t>(stopsAfter.count()), metrics, false);
        // Dark at once on stopping, without a fade. That nothing stays scheduled is checked only
        // after a further second.
        EXPECT_EQ(badge.ledLevel(), 0.0);
        scheduler.advance(1s);
        EXPECT_FALSE(badge.isFollowingLED());
        EXPECT_EQ(scheduler.pendingCount(), 0u);
    }
}

// Controller numbers are padded to two digits but not cut: 7 becomes CC07, 100 stays CC100. A
// disabled row explains itself by showing the limit as its tooltip instead of its name.
TEST(ToolbarLeafViews, WatchedControllerRowsAndDropdownRows) {
    const struct {
        std::int64_t number;
        const char* name;
        bool disabled;
        const char* text;
        const char* tooltip;
    } rows[] = {{0, "Bank Select", false, "CC00 Bank Select", "CC00 Bank Select"},
                {7, "Volume", false, "CC07 Volume", "CC07 Volume"},
                {100, "RPN LSB", true, "CC100 RPN LSB", "Watched CC limit is 10."}};
    for (const auto& row : rows) {
        const WatchedCCOptionRow option{row.number, row.name, false, row.disabled, {}};
        EXPECT_EQ(option.nameText(), row.text);
        EXPECT_EQ(option.tooltip(), row.tooltip);
        EXPECT_EQ(option.opacity(), row.disabled ? 0.54f : 1.0f);
    }
    // A hidden check mark keeps its room: titles of selected and other rows start alike.
    const ResponsiveMetrics metrics{ResponsiveMetrics::referenceSize, 1.0};
    const ToolbarDropdownRow selected{"All Inputs", std::nullopt, std::nullopt, true, false, true, metrics};
    const ToolbarDropdownRow other{"No Input", std::nullopt, std::nullopt, false, false, true, metrics};
    EXPECT_EQ(selected.titleOffset(), other.titleOffset());
    // A leading symbol takes room of its own and pushes the title to the right.
    EXPECT_GT((ToolbarDropdownRow{"x", std::string("globe"), std::nullopt, false, false, true, metrics}.titleOffset()),
              other.titleOffset());
    EXPECT_EQ((ToolbarDropdownRow{"", {}, {}, true, true, true, metrics}.fill()), MIDIPalette::green086().withMultipliedAlpha(0.18f));
    EXPECT_EQ(other.fill(), juce::Colours::white.withAlpha(0.035f));
}

TEST(ToolbarLeafViews, MatrixIcon) {
    ChannelModeMatrixIcon icon;
    icon.responsiveMetrics = ResponsiveMetrics{{10, 10}, 1.0};  // the smallest scale
    // Both sizes have a lower bound, so the cells stay apart and rounded however small the window
    // is.
    EXPECT_GE(icon.gap(), 1.0);
    EXPECT_GE(icon.cellRadius(), 0.8);
    icon.isSingleChannel = true;
    // A selected channel outside 1 to 16 is clamped: 0 lights the first cell, and 17 below lights
    // the last.
    icon.selectedChannel = 0;
    EXPECT_EQ(icon.cellOpacities()[0], 1.0f);
    icon.selectedChannel = 17;
    icon.activeChannels = {1, 2};
    EXPECT_EQ(icon.cellOpacities()[15], 1.0f);
    // Channel 1 is active but stays dim, since single-channel mode marks the selected channel
    // alone.
    EXPECT_EQ(icon.cellOpacities()[0], 0.22f);
    icon.isSingleChannel = false;
    // Active channels out of range are dropped, not clamped: 0 and 17 light nothing, and channel 2
    // lights cell 1.
    icon.activeChannels = {0, 2, 17};
    const auto opacities = icon.cellOpacities();
    EXPECT_EQ(std::count(opacities.begin(), opacities.end(), 0.86f), 1);
    EXPECT_EQ(opacities[1], 0.86f);
}

} // namespace
} // namespace torvane
