/*
 * Works out what the toolbar shows as one plain value: the form, sizes and spacings, and each
 * control's look and texts. makeToolbarModel builds it once, measures it with requiredWidth and,
 * where the full one-row form is too wide, builds it again in the compact form. A build reads the
 * engine, the view state and one set of monitoring facts, so the pill, the pause button and the
 * input texts agree with one another. Nothing here draws or keeps state between calls.
 */
#include "app/toolbar/ToolbarModel.h"

#include <algorithm>

#include "app/content/ChannelSelectorHeaderMetrics.h"
#include "ui/MIDIPalette.h"

namespace torvane {
namespace {

using Kind = MonitoringStatus::Kind;

// Scales the alpha the colour already has instead of replacing it: a colour at alpha 0.5 with
// opacity 0.12 comes out at 0.06.
juce::Colour at(juce::Colour colour, float opacity) { return colour.withMultipliedAlpha(opacity); }

// The look of a trailing button: the accent while on, the faint white card while off.
ToolbarIconButtonLook onOff(const std::string& onSymbol, const std::string& offSymbol, bool on, juce::Colour offForeground) {
    // The braces fill the look in field order: symbol, foreground, background, border, glow.
    // Neither state has a glow.
    if (on) {
        const auto green = MIDIPalette::green086();
        return {onSymbol, green, at(green, 0.12f), at(green, 0.42f), juce::Colours::transparentBlack};
    }
    return {offSymbol, offForeground, juce::Colours::white.withAlpha(0.035f), juce::Colours::white.withAlpha(0.10f),
            juce::Colours::transparentBlack};
}

bool isAll(const InputSelection& selection) { return selection.identifier() == InputSelection::allID; }
bool isVirtual(const InputSelection& selection) { return selection.identifier() == InputSelection::virtualDestinationID; }

} // namespace

namespace ToolbarTexts {

// The first matching case wins: virtual monitoring is tested before "no input", and all inputs
// before the offline test. Only the virtual, all-inputs and named cases vary with the status; the
// others give one text whatever it is.
std::string monitoringStatusTitle(const MIDIManager& engine, const MonitoringFacts& facts, Kind status) {
    // Chooses among four texts the caller has already built. For a device called Keys, idle gives
    // "Keys" and waiting gives "Waiting for Keys".
    const auto pick = [status](const char* idle, const std::string& waiting, const std::string& monitoring,
                               const std::string& standby) {
        switch (status) {
        case Kind::idle: return std::string(idle);
        case Kind::waiting: return waiting;
        case Kind::monitoring: return monitoring;
        case Kind::standby: return standby;
        }
        // Reached only by a value outside the enumerators, which then reads as idle.
        return std::string(idle);
    };
    if (facts.isVirtualDestinationMonitoring) {
        return pick("Virtual Input", "Waiting for Virtual Input", "Receiving Virtual Input", "Standby Virtual Input");
    }
    if (facts.isNoInputSelected()) return "No Input";
    if (isAll(facts.inputSelection)) {
        return pick("All Inputs", "Waiting for All Inputs", "Monitoring All Inputs", "Standby All Inputs");
    }
    if (facts.isSelectedInputUnavailable) {
        // The engine's saved name stands in for the missing device. An absent and an empty name
        // both give the bare text, so no colon is left hanging.
        const auto& saved = engine.selectedInputNameFallback();
        return saved && !saved->empty() ? "Input Offline: " + *saved : "Input Offline";
    }
    const auto& name = facts.inputSelectionTitle;
    if (!name || name->empty()) return "Select MIDI Device";
    return pick(name->c_str(), "Waiting for " + *name, "Monitoring " + *name, "Standby " + *name);
}

// Unlike the pill's title, this ignores the monitoring status and knows the virtual input by the
// selection's identifier. The special selections are answered before the offline test, and a
// device's own name is used only after that.
std::string inputButtonHelp(const MIDIManager& engine, const MonitoringFacts& facts) {
    const auto& selection = facts.inputSelection;
    if (facts.isNoInputSelected()) return "No Input. Select MIDI Input (I)";
    if (isAll(selection)) return "Monitoring all available MIDI inputs. Select MIDI Input (I)";
    if (isVirtual(selection)) return "Torvane Virtual Input. Select MIDI Input (I)";
    if (facts.isSelectedInputUnavailable) {
        const auto& saved = engine.selectedInputNameFallback();
        if (saved && !saved->empty()) return "Saved MIDI input is unavailable: " + *saved + ". Select MIDI Input (I)";
        return "Saved MIDI input is unavailable. Select MIDI Input (I)";
    }
    const auto& name = facts.inputSelectionTitle;
    if (name && !name->empty()) return *name + ". Select MIDI Input (I)";
    return "Select MIDI Input (I)";
}

// The short form for the pill's accessibility value, without the shortcut hint. It tests in the
// same order as inputButtonHelp, so both describe the same input.
std::string inputButtonTitle(const MIDIManager& engine, const MonitoringFacts& facts) {
    const auto& selection = facts.inputSelection;
    if (facts.isNoInputSelected()) return "No Input";
    if (isAll(selection)) return "All Inputs";
    if (isVirtual(selection)) return "Torvane Virtual Input";
    if (facts.isSelectedInputUnavailable) return engine.selectedInputNameFallback().value_or("Saved MIDI input unavailable");
    return facts.inputSelectionTitle.value_or("Selected MIDI input");
}

} // namespace ToolbarTexts

// One row holds five controls and four gaps here; two rows hold four and three, as the badge moves
// to row 2. At unscaled compact sizes: 208 + 8 + 74 + 8 + 3 * 34 + 2 * 8 = 416. The sum mirrors
// the steps of ToolbarView::layOut and has to change with them.
double ToolbarModel::leadingWidth() const {
    const bool oneRow = variant == Variant::oneRow;
    return pillWidth + leadingSpacing + (oneRow ? badgeWidth + leadingSpacing : 0.0) + 3.0 * buttonWidth + 2.0 * leadingSpacing;
}

// Adds the control widths, one gap fewer than there are controls, and the padding on both sides.
// In one row the mode, layout, order and four icons make seven controls and six gaps; in two rows
// the mode and three icons make four and three.
double ToolbarModel::trailingWidth() const {
    const bool oneRow = variant == Variant::oneRow;
    double width = mode.label.width();
    int count = 1;
    for (const auto& selector : {layout, order}) {
        // An absent selector adds neither a width nor a gap.
        if (!selector) continue;
        width += selector->label.width();
        ++count;
    }
    const int buttons = fit ? 4 : 3;
    width += buttons * buttonWidth;
    count += buttons;
    width += (count - 1) * trailingSpacing + 2.0 * trailingPadding;
    return oneRow ? width : badgeWidth + 4.0 + width;
}

// Side by side, the groups add up; stacked, the wider one decides. Groups of 300 and 260 need 560
// plus the end spacing in one row, but 300 in two.
double ToolbarModel::requiredWidth() const {
    if (variant == Variant::oneRow) return leadingWidth() + endSpacing + trailingWidth();
    return std::max(leadingWidth(), trailingWidth());
}

namespace {

ToolbarModel buildToolbarModel(const ContentActions& actions, const MainWindowLayoutPlan& plan, const ResponsiveMetrics& metrics,
                               double pulsePhase, bool compact) {
    const MIDIManager& engine = actions.engine();
    const ContentState& state = actions.state();
    const auto facts = actions.monitoringFacts();
    const auto status = facts.status();
    const double width = metrics.containerSize.width;
    const int visible = engine.visibleChannelCount();

    ToolbarModel model;
    model.metrics = metrics;
    // Exactly one visible channel gives two rows; none or several give one. The form and its
    // compactness are settled first because the sizes, titles and optional controls below depend
    // on them. A request for compact is dropped in two rows, so later tests of model.compact need
    // not look at the form.
    model.variant = visible == 1 ? ToolbarModel::Variant::twoRow : ToolbarModel::Variant::oneRow;
    const bool oneRow = model.variant == ToolbarModel::Variant::oneRow;
    model.compact = oneRow && compact;
    // Control sizes go through the metrics' scale; the spacings do not. Before scaling, the pill
    // is 208 when compact, 224 below a window width of 1180 and 242 from there up.
    model.pillWidth = metrics.mediumScaled(model.compact ? 208 : width < 1180 ? 224 : 242);
    model.leadingSpacing = model.compact ? 8 : 10;
    // In the full form: 10 below 1180, 16 from 1180 to just under 1450, and 24 from 1450 up.
    model.endSpacing = model.compact ? 8 : width < 1180 ? 10 : width < 1450 ? 16 : 24;
    model.groupHeight = metrics.mediumScaled(40);
    model.rowHeight = plan.spec.toolbarControlHeight * plan.snapshot.responsiveMediumScale;
    model.buttonWidth = metrics.mediumScaled(34);
    model.buttonHeight = metrics.mediumScaled(28);
    model.trailingSpacing = oneRow ? (model.compact ? 8 : 10) : 6;
    model.trailingPadding = oneRow ? (model.compact ? 4 : 6) : 0;
    model.badgeWidth = metrics.mediumScaled(model.compact ? 74 : 78);
    model.columnWidth = oneRow ? 0.0 : plan.inspectorColumnWidth();

    // The leading group.
    auto& pill = model.pill;
    pill.status = status;
    pill.title = ToolbarTexts::monitoringStatusTitle(engine, facts, status.kind);
    pill.pulsePhase = pulsePhase;
    pill.width = model.pillWidth;
    pill.emphasizesEmptyInput = facts.isNoInputSelected();
    pill.emptyInputAttentionBoost = emptyInputAttentionBoost(facts.isNoInputSelected(), state.emptyInputFlashStep);
    pill.responsiveMetrics = metrics;
    model.inputHelp = ToolbarTexts::inputButtonHelp(engine, facts);
    model.inputAccessibilityValue = ToolbarTexts::inputButtonTitle(engine, facts);

    const auto transparent = juce::Colours::transparentBlack;
    // Offline is tested before active monitoring, so a missing device gives a grey, disabled play
    // button either way. Otherwise the button shows what a click will do: pause while monitoring,
    // play when not.
    if (facts.isSelectedInputUnavailable) {
        model.pause = {{"play.fill", MIDIPalette::white58(), at(MIDIPalette::grey(), 0.10f), at(MIDIPalette::grey(), 0.28f),
                        transparent},
                       "Saved MIDI input is unavailable", "Waiting for saved input", false};
    } else if (facts.isActivelyMonitoring()) {
        const auto orange = MIDIPalette::orange();
        model.pause = {{"pause.fill", orange, at(orange, 0.12f), at(orange, 0.45f), transparent},
                       "Pause Monitoring (Space)", "Pause", true};
    } else {
        const auto green = MIDIPalette::green086();
        model.pause = {{"play.fill", green, at(green, 0.12f), at(green, 0.45f), transparent},
                       "Resume Monitoring (Space)", "Play", true};
    }
    // Comes after the branches to replace the tooltip they chose; the look, title and enabled flag
    // stay as they set them.
    if (facts.isNoInputSelected()) model.pause.help = "Select a MIDI input before monitoring.";
    const auto blue = MIDIPalette::blue();
    model.clear = {{"eraser", blue, at(blue, 0.12f), at(blue, 0.45f), at(blue, 0.24f)}, "Clear all MIDI data (Delete)", {}, true};
    // Step 0 is even but must stay dark, hence the first test. Steps 1 to 4 give dark, lit, dark,
    // lit.
    const bool lit = state.panicFlashStep > 0 && state.panicFlashStep % 2 == 0;
    model.panic = {panicToolbarButtonLook(lit), "Panic Destination (K). Double-click to send Panic (Ctrl+.)", "MIDI Panic", true};

    // The trailing group.
    const bool single = visible == 1;
    const auto visibleSet = actions.visibleChannelNumbers();
    ChannelModeMatrixIcon matrix;
    matrix.isSingleChannel = single;
    // With none or several channels visible there is no sole one, so the last inspected channel is
    // taken, and channel 1 if there is none.
    matrix.selectedChannel = static_cast<int>(actions.soleVisibleChannel().value_or(state.lastInspectedChannel.value_or(1)));
    for (const auto channel : visibleSet) matrix.activeChannels.insert(static_cast<int>(channel));
    matrix.responsiveMetrics = metrics;
    // The title sets the label's width, which is never squeezed, so the compact form needs the
    // shorter word.
    model.mode.label = {{}, single ? "Single Channel" : model.compact ? "Multi" : "Multi Channel", false, matrix, metrics};
    model.mode.help = single ? "Return to Multi Channel (V)" : "Inspect Single Channel (V)";
    model.mode.title = single ? "Single Channel mode" : "Multi Channel mode";
    // The label names the state in force, the help the one a click leads to: in the two-by-eight
    // grid the label reads Horizontal and the help offers Vertical. In two rows both optionals
    // stay empty, and trailingWidth and ToolbarView::setModel skip them.
    if (oneRow) {
        const bool grid = *engine.layoutMode == ChannelGridLayout::twoByEight;
        const std::string layoutHelp = grid ? "Switch to Vertical layout" : "Switch to Horizontal layout";
        model.layout = ToolbarSelectorModel{
            {grid ? "rectangle.split.2x1" : "rectangle.split.1x2", grid ? (model.compact ? "Horiz" : "Horizontal") : "Vertical",
             false, std::nullopt, metrics},
            layoutHelp + " (\u2191/\u2193)", layoutHelp};
        const bool ascending = *engine.channelOrder == ChannelOrder::ascending;
        model.order = ToolbarSelectorModel{
            {"arrow.left.arrow.right", ascending ? "Ch. \u2192" : "Ch. \u2190", false, std::nullopt, metrics},
            std::string(ascending ? "Switch to Ch. \u2190" : "Switch to Ch. \u2192") + " (Alt+,/Alt+.)", {}};
    }
    // The symbol is the same in both states, so its colours alone show whether the log is open.
    const bool logShown = actions.isGlobalLogVisible();
    model.globalLog = {onOff("globe", "globe", logShown, juce::Colours::white.withAlpha(0.85f)),
                       logShown ? "Hide Global MIDI Stream (G)" : "Show Global MIDI Stream (G)",
                       logShown ? "Hide Global MIDI Stream" : "Show Global MIDI Stream", true};
    if (oneRow) {
        model.fit = ToolbarButtonModel{{"arrow.up.left.and.arrow.down.right", juce::Colours::white.withAlpha(0.88f),
                                        juce::Colours::white.withAlpha(0.035f), juce::Colours::white.withAlpha(0.10f),
                                        transparent},
                                       "Resize the window to the currently visible channels and panels (F)",
                                       "Fit to Content", true};
    }
    const bool settingsShown = state.showSettingsPopover;
    model.settings = {onOff("gearshape.fill", "gearshape", settingsShown, juce::Colours::white.withAlpha(0.9f)),
                      settingsShown ? "Close Settings (Ctrl+,)" : "Open Settings (Ctrl+,)",
                      settingsShown ? "Close Settings" : "Open Settings", true};
    model.pin = {onOff("pin.fill", "pin.slash", state.pinWindow, MIDIPalette::white58()), state.pinWindow ? "Unpin (P)" : "Pin (P)",
                 state.pinWindow ? "Unpin Window" : "Pin Window", true};
    return model;
}

} // namespace

ToolbarModel makeToolbarModel(const ContentActions& actions, const MainWindowLayoutPlan& plan,
                              const ResponsiveMetrics& metrics, double pulsePhase) {
    const auto& engine = actions.engine();
    const double width = metrics.containerSize.width;
    // The first answer on compactness comes from the layout, channel count and width. The real
    // need is known only afterwards, since the trailing width depends on the finished labels.
    auto model = buildToolbarModel(actions, plan, metrics, pulsePhase,
                                   usesCompactToolbar(*engine.layoutMode, engine.visibleChannelCount(), width));
    // The full one-row form where it fits; the compact one where it would not (a narrow window with
    // no channel shown), rather than controls over each other.
    const double room = width - 2.0 * plan.spec.toolbarHorizontalPadding;
    if (model.variant == ToolbarModel::Variant::oneRow && !model.compact && model.requiredWidth() > room) {
        // Built afresh because compactness changes widths, spacings and titles alike. The result
        // is not measured again, so there are at most two builds.
        model = buildToolbarModel(actions, plan, metrics, pulsePhase, true);
    }
    return model;
}

} // namespace torvane
