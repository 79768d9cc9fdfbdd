/*
 * Keeps the window's content in step with the engine, doing as little work per display frame as
 * the changes allow. onFrame compares change counters with those last seen and either hands new
 * channel values straight to the laid-out areas or runs evaluate. evaluate derives the status, the
 * plan and the toolbar, syncs the popovers, and calls layOut only when the plan or the layout
 * inputs differ. Toolbar commands, keys and popover choices change the shared state first, then
 * clear lastShownKey_ and evaluate at once instead of waiting for a frame.
 */
#include "app/shell/ContentView.h"

#include <chrono>

#include "app/persistence/SettingsStore.h"
#include "ui/AppTypography.h"
#include "ui/DisplayRefreshRate.h"
#include "ui/FittedLine.h"
#include "ui/MIDIPalette.h"
#include "ui/SymbolIcons.h"

namespace torvane {
namespace {

using namespace std::chrono_literals;

// Sizes the banner's icon and text when painted and its band when laid out, so the two stay
// matched: where it scales to 12, the band is 12 + 16 = 28 high and the 8-pixel insets leave 12
// for the row.
constexpr double bannerText = 12.0;

} // namespace

// The prompt over the channels while no input is selected: a card that opens the input selector.
class ContentView::EmptyInputPrompt final : public juce::Button {
public:
    EmptyInputPrompt() : juce::Button("Select a MIDI input to begin monitoring") {
        setTooltip("Open the MIDI input selector");
        setTitle("Select a MIDI input to begin monitoring");
        setHelpText("Opens the MIDI input selector");
        // A click on the card leaves the keyboard focus where it was.
        setWantsKeyboardFocus(false);
        setMouseClickGrabsKeyboardFocus(false);
    }

    // Must come before cardBounds, which measures the fonts and paddings with these metrics.
    void setMetrics(const ResponsiveMetrics& metrics) {
        metrics_ = metrics;
        repaint();
    }

    // The card's size for the room it has.
    juce::Rectangle<int> cardBounds(juce::Rectangle<int> room) const {
        // Keeps 8 pixels free on each side in a narrow room: one 400 wide gives a card of at most
        // 384. The width is settled first because the detail text's line count, and so the height,
        // depends on it.
        const auto& m = metrics_;
        const float width = std::min(static_cast<float>(m.mediumScaled(430)), static_cast<float>(room.getWidth()) - 16.0f);
        const float inner = width - 2.0f * static_cast<float>(m.mediumScaled(22));
        // The sum of what paintButton stacks up: icon, title and detail, the two gaps between
        // them, and the padding above and below. A change to the stacking there has to be made
        // here too.
        const float height = static_cast<float>(m.utilityScaled(19)) + titleHeight() + detailHeight(inner) +
                             2.0f * static_cast<float>(m.mediumScaled(7)) + 2.0f * static_cast<float>(m.mediumScaled(18));
        return room.withSizeKeepingCentre(static_cast<int>(std::ceil(width)), static_cast<int>(std::ceil(height)));
    }

    void paintButton(juce::Graphics& g, bool highlighted, bool down) override {
        const auto& m = metrics_;
        const auto card = getLocalBounds().toFloat().reduced(1.0f);
        const float radius = static_cast<float>(m.mediumScaled(10));
        juce::DropShadow(juce::Colours::black.withAlpha(0.28f), static_cast<int>(m.mediumScaled(12)),
                         {0, static_cast<int>(m.mediumScaled(4))})
            .drawForRectangle(g, card.toNearestInt());
        g.setColour(MIDIPalette::dark095().withMultipliedAlpha(down ? 1.0f : 0.96f));
        g.fillRoundedRectangle(card, radius);
        g.setColour(juce::Colours::white.withAlpha(highlighted ? 0.2f : 0.12f));
        g.drawRoundedRectangle(card, radius, 1.0f);

        auto inner = card.reduced(static_cast<float>(m.mediumScaled(22)), static_cast<float>(m.mediumScaled(18)));
        const float icon = static_cast<float>(m.utilityScaled(19));
        SymbolIcons::draw(g, "cable.connector.horizontal", inner.removeFromTop(icon), MIDIPalette::white58().withMultipliedAlpha(0.88f));
        inner.removeFromTop(static_cast<float>(m.mediumScaled(7)));
        g.setColour(MIDIPalette::white92());
        titleFont().drawText(g, title, inner.removeFromTop(titleHeight()), juce::Justification::centred);
        inner.removeFromTop(static_cast<float>(m.mediumScaled(7)));
        g.setColour(MIDIPalette::white58());
        g.setFont(detailFont().font());
        // drawMultiLineText takes the baseline of the first line, not its top, hence the added
        // ascent.
        g.drawMultiLineText(detail, static_cast<int>(inner.getX()),
                            static_cast<int>(inner.getY() + detailFont().font().getAscent()),
                            static_cast<int>(inner.getWidth()), juce::Justification::centred);
    }

private:
    static inline const juce::String title = "Select a MIDI input to begin monitoring";
    static inline const juce::String detail =
        "No Input is selected. Choose All Inputs, a MIDI device, or Torvane Virtual Input from the input menu.";

    TabularFont titleFont() const { return AppTypography::font(static_cast<float>(metrics_.utilityScaled(14)), FontWeight::bold); }
    TabularFont detailFont() const {
        return AppTypography::font(static_cast<float>(metrics_.utilityScaled(10.5)), FontWeight::semibold);
    }
    float titleHeight() const { return titleFont().height(); }
    // As many lines as the text needs at this width: never cut short.
    float detailHeight(float width) const {
        juce::GlyphArrangement lines;
        // Lays the text out as it would be drawn and measures the result; the count of -1 takes in
        // every glyph. The two extra pixels are slack.
        lines.addJustifiedText(detailFont().font(), detail, 0.0f, 0.0f, width, juce::Justification::centred);
        return lines.getBoundingBox(0, -1, true).getHeight() + 2.0f;
    }

    ResponsiveMetrics metrics_;
};

ContentView::ContentView(MIDIManager& engine, UserDefaults& defaults, ChannelPanelComponent::Services services)
    : engine_(engine),
      defaults_(defaults),
      services_(services),
      actions_(engine, state_),
      startup_(actions_, defaults),
      multi_(actions_, services),
      inspector_(actions_, services),
      toolbar_(services.scheduler),
      log_(engine.globalLog()),
      selectors_(actions_),
      popovers_(popoverProvider()),
      prompt_(std::make_unique<EmptyInputPrompt>()) {
    // An opaque component must cover all its pixels, which paintBackground does by starting with
    // fillAll.
    setOpaque(true);
    state_.pinWindow = SettingsStore(defaults).loadPinWindow();
    // Wrapped rather than copied, so that a callback the owner sets on this view after
    // construction is still found.
    actions_.isFullScreen = [this] { return isFullScreen && isFullScreen(); };
    addChildComponent(multi_);
    addChildComponent(inspector_);
    addAndMakeVisible(toolbar_);
    addChildComponent(log_);
    toolbar_.onCommand = [this](ToolbarCommand command) { perform(command); };
    addChildComponent(*prompt_);
    // The click only changes the selector's state; evaluate makes the popover appear, through
    // popovers_.sync().
    prompt_->onClick = [this] {
        selectors_.openInputSourcePopover();
        evaluate();
    };

    actions_.setScheduler(services_.scheduler);
    actions_.onFlashStep = [this] { evaluate(); };
    engine_.refreshInputSources();
    engine_.refreshOutputDestinations();
    // The toolbar paints nothing of its own: under the pill lies the main view's painting alone.
    toolbar_.setPillBackdrop([this](juce::Graphics& g, const juce::Component& pill) {
        // Moves the drawing from the pill's coordinates to this view's. For a pill at (20, 10) the
        // origin becomes (-20, -10), so what the background paints at (20, 10) lands on the pill's
        // corner and the gradient runs on unbroken.
        g.setOrigin(-getLocalPoint(&pill, juce::Point<int>()));
        paintBackground(g);
    });
    frame_ = FrameAttachment(this, [this] { onFrame(); });
}

// Defined here because destroying prompt_ needs the complete EmptyInputPrompt, which only this
// source file has.
ContentView::~ContentView() = default;

std::uint64_t ContentView::engineRevision() const {
    return engineRevisionBesideValues() + engine_.channels.changeCount() + engine_.lastMIDIActivityAt.changeCount();
}

// Adds up the change counters so that one number tells whether anything moved; this relies on
// counters that only grow. An engine value missing from the list does not trigger an evaluation
// when it changes. The channels' values and the last MIDI time are left out so that
// showNewValuesAlone can tell a plain stream of values from any other change.
std::uint64_t ContentView::engineRevisionBesideValues() const {
    const auto& e = engine_;
    std::uint64_t revision = 0;
    for (const std::uint64_t count :
         {e.inputSources.changeCount(), e.outputDestinations.changeCount(), e.inputSelection.changeCount(),
          e.selectedPanicDestinationID.changeCount(), e.isMonitoring.changeCount(), e.isPaused.changeCount(),
          e.globalFilters.changeCount(), e.channelFilters.changeCount(),
          e.guitarMode.changeCount(), e.displayMode.changeCount(), e.sourcePitchBendRange.changeCount(),
          e.advancedPitchBendMeterScalingEnabled.changeCount(), e.pitchBendMeterDisplayRange.changeCount(),
          e.layoutMode.changeCount(), e.channelOrder.changeCount(), e.showChannelNumbers.changeCount(),
          e.showGlobalLog.changeCount(), e.showChannelEventLists.changeCount(), e.watchedCCNumbers.changeCount(),
          e.watchedCCLabelStyle.changeCount(), e.userPresetLayoutRefitRevision.changeCount(),
          e.userMonitorSetups.changeCount(), e.activeMonitorSetupID.changeCount(),
          e.isWaitingForMIDIActivity.changeCount(), e.isVirtualDestinationMonitoring.changeCount(),
          e.midiClockTempoState.changeCount(), e.clockBeatPulseID.changeCount(),
          e.selectedClockSourcePreference.changeCount(), e.autoStartMonitoring.changeCount(),
          e.channelLabels.changeCount()}) {
        revision += count;
    }
    return revision;
}

void ContentView::onFrame() {
    const auto now = std::chrono::steady_clock::now();
    // The pulse's phase follows the wall clock, while the intervals are measured on the steady
    // clock, which setting the system's time does not disturb.
    const double wallNow = SystemWallClock::shared().now().secondsSinceReferenceDate;
    // What falls due before the next display frame is shown in this one when this one shows
    // something anyway: the pill's next phase, the channels' next values and the stream log's next
    // publication (each about every 80 ms) then share a frame and a paint instead of taking two or
    // three a few milliseconds apart. Nothing comes more than a display frame early or late.
    const auto displayFrame = std::chrono::nanoseconds(1'000'000'000LL / std::max(1, displayFrameRate()));
    // pulseShownFor_ may lie ahead of the clock when a phase was taken early. Using the later of
    // the two keeps the pill from falling back to the phase before it.
    const double nextPulse = nextSampledStatusPulseChange(status_.kind, noInputSelected_, std::max(wallNow, pulseShownFor_));
    const bool pulseNow = sampledStatusPulsePhase(status_.kind, noInputSelected_, std::max(wallNow, pulseShownFor_)) != pulse_;
    const bool pulseSoon = nextPulse - wallNow < std::chrono::duration<double>(displayFrame).count();
    const bool valuesWait = engineRevision() != evaluatedRevision_ || state_ != evaluatedState_;
    // Traced at 60 Hz, a frame of about 16.7 ms, with the last evaluation at 0: at 60 ms the
    // values are neither due nor soon (76.7 is short of 80), at 70 ms they are soon (86.7 is past
    // it), and from 80 ms on they are due.
    const bool valuesNow = valuesWait && now - evaluatedAt_ >= 80ms;
    const bool valuesSoon = valuesWait && evaluatedAt_ + 80ms < now + displayFrame;
    // The stream log paints in this frame where its store published in it (before the views look),
    // and so do the channels whose meters' stores published (about every 16 ms under controllers).
    auto& log = engine_.globalLog();
    const bool logPaints = log_.isVisible() && log.events.changeCount() != logChangesSeen_;
    // Noted while the log is hidden too, so that publications from that time do not count as new
    // once it is shown.
    logChangesSeen_ = log.events.changeCount();
    const auto meterChanges = meterPublications();
    const bool metersPaint = meterChanges != meterChangesSeen_;
    meterChangesSeen_ = meterChanges;
    const bool due = pulseNow || valuesNow;
    // What is due waits a display frame at most for the log's or the meters' publication, where
    // that comes by then.
    if (due && !logPaints && !metersPaint && !putOff_) {
        // Holds the longest of the waits that end within this display frame, so that one delay
        // catches them all: a log due in 3 ms and meters due in 9 ms give 9. Publications that are
        // overdue, further off or not planned are left out.
        std::optional<Duration> wait;
        const auto waitFor = [&](std::optional<Duration> publishIn) {
            if (publishIn && *publishIn >= Duration::zero() && *publishIn < displayFrame) wait = std::max(wait.value_or(*publishIn), *publishIn);
        };
        if (log_.isVisible()) waitFor(log.publishDueIn());
        waitFor(engine_.watchedCCDisplay().publishDueIn());
        waitFor(engine_.expressionDisplay().publishDueIn());
        if (wait) {
            // Lets the next call through whether or not the publication came, so due work is put
            // off once and not again and again. The extra 2 ms place that frame just after the
            // publication.
            putOff_ = true;
            frame_.wantFrameAt(now + *wait + 2ms);
            return;
        }
    }
    putOff_ = false;
    const bool shows = due || logPaints || metersPaint;
    // The pill's phase for the time it shows: its next one once that is taken early.
    if (shows && pulseSoon) pulseShownFor_ = nextPulse + pulseSampleDelay;
    // The frames come only when something happened or was asked for: the evaluation put off and the
    // pill's next phase are asked for.
    const auto askForTheNextPulse = [&] {
        // Looks for the change after the phase being shown, which may be ahead of the clock, so a
        // phase already taken early is not asked for twice. The distance in wall time is then
        // added to the steady time that frame_ expects.
        const double shownFor = std::max(wallNow, pulseShownFor_);
        const double next = nextSampledStatusPulseChange(status_.kind, noInputSelected_, shownFor);
        frame_.wantFrameAt(now + std::chrono::duration_cast<std::chrono::steady_clock::duration>(
                                     std::chrono::duration<double>(next - wallNow)) +
                           2ms);
    };
    // Values taken a frame early leave behind the log's publication waiting, unless it comes along:
    // the two would drift apart.
    const bool logStaysBehind = log_.isVisible() && log.pendingPublish() && !log.mayPublishAlong() && !logPaints;
    if (valuesWait) {
        if (valuesNow || (shows && valuesSoon && !logStaysBehind)) {
            // The log's publication waiting comes along where it may (one per interval still):
            // else the two, each about every 80 ms, drift apart and paint in frames of their own.
            if (log_.isVisible() && log.publishAlong()) logChangesSeen_ = log.events.changeCount();
            // evaluate also hands the toolbar its pulse, so that path ends here. When the values
            // went out alone the toolbar was not touched, and the pulse is still dealt with below.
            if (!showNewValuesAlone()) {
                evaluate();
                askForTheNextPulse();
                return;
            }
        } else {
            // Without this request a change seen too early might wait for some unrelated event to
            // bring the next frame.
            frame_.wantFrameAt(evaluatedAt_ + 80ms);
        }
    }
    askForTheNextPulse();
    const double pulse = shownPulsePhase(wallNow);
    if (pulse == pulse_) return;
    pulse_ = pulse;
    toolbar_.showPulsePhase(pulse);
}

std::uint64_t ContentView::meterPublications() const {
    std::uint64_t count = 0;
    for (const auto& display : engine_.watchedCCDisplay().displays) count += display.values.changeCount();
    for (const auto& display : engine_.expressionDisplay().displays) {
        count += display.pitchBend.changeCount() + display.pressure.changeCount();
    }
    return count;
}

double ContentView::shownPulsePhase(double wallNow) const {
    return sampledStatusPulsePhase(status_.kind, noInputSelected_, std::max(wallNow, pulseShownFor_));
}

// Under a stream only the channels' values change (and the time of the last MIDI, which nothing
// here shows): they go to the channel areas as they are laid out, and the rest of an evaluation
// (toolbar, window, layout) would find nothing to do.
bool ContentView::showNewValuesAlone() {
    if (!laidOutPlan_ || state_ != evaluatedState_ || engineRevisionBesideValues() != evaluatedRevisionBesideValues_) {
        return false;
    }
    // Marks the values as seen and restarts the 80 ms interval, as evaluate does; otherwise
    // onFrame would find the same values waiting at its next call.
    evaluatedRevision_ = engineRevision();
    evaluatedAt_ = std::chrono::steady_clock::now();
    const auto channels = engine_.channels.changeCount();
    // The channels' counter stands still when only the time of the last MIDI moved. That change
    // then counts as seen without anything being repainted.
    if (channels != lastShownChannels_) {
        lastShownChannels_ = channels;
        showChannels(*laidOutPlan_, metrics_, layoutInputs_.inactivePanels);
    }
    return true;
}

bool ContentView::showsEmptyInputPrompt() const { return prompt_->isVisible(); }

// With a control height of 30, a scale k of 1.2 and a padding of 8, one visible channel gives 2 *
// 36 + 3 + 16 = 91, the channel stack 30 + 16 = 46 because its controls are not scaled, and other
// layouts 36 + 16 = 52. The single channel is tested first, so it wins over the stack.
double ContentView::headerHeight(const MainWindowLayoutPlan& plan) const {
    const auto& spec = plan.spec;
    const double k = plan.snapshot.responsiveMediumScale;
    double height = spec.toolbarControlHeight * k;
    if (plan.snapshot.visibleChannelCount == 1) {
        height = 2.0 * spec.toolbarControlHeight * k + 3.0;
    } else if (plan.snapshot.layoutMode == ChannelGridLayout::channelStack) {
        height = spec.toolbarControlHeight;
    }
    return 2.0 * spec.toolbarVerticalPadding + height;
}

void ContentView::evaluate() {
    // Before the view has a size there is nothing to lay out. Returning ahead of the bookkeeping
    // leaves the changes unseen, so a later evaluation still picks them up.
    if (getWidth() <= 0 || getHeight() <= 0) return;
    ++evaluations_;
    // Changes made from here on, by this evaluation too, are looked at again at a later frame.
    evaluatedRevision_ = engineRevision();
    evaluatedRevisionBesideValues_ = engineRevisionBesideValues();
    evaluatedState_ = state_;
    evaluatedAt_ = std::chrono::steady_clock::now();
    const LayoutSize size{static_cast<double>(getWidth()), static_cast<double>(getHeight())};
    metrics_ = ResponsiveMetrics{size, 1.0};
    const auto facts = actions_.monitoringFacts();
    status_ = facts.status();
    noInputSelected_ = facts.isNoInputSelected();
    // shownPulsePhase reads status_ and noInputSelected_, so both are brought up to date before it
    // is called.
    pulse_ = shownPulsePhase(SystemWallClock::shared().now().secondsSinceReferenceDate);

    auto request = actions_.windowLayoutRequest();
    state_.initialGlobalLog.resolve(size.width, request, *engine_.showGlobalLog);
    // Built a second time because resolve works on the state that the request is made from; the
    // first one could carry values from before that step.
    request = actions_.windowLayoutRequest();
    if (onLayoutRequest) onLayoutRequest(request);
    const auto plan = actions_.layoutPlan(size, metrics_);
    updateToolbar(plan);
    // The popovers are anchored to the toolbar's controls, so the toolbar gets its bounds and
    // model first.
    popovers_.sync();

    // The areas are laid out again only when sizes, the layout or what they show changed; the
    // channels' values alone reach the boxes and rows without a layout.
    // By value: a publication of the same value (the source list every 5 s) lays nothing out.
    LayoutInputs inputs{*engine_.channelFilters, *engine_.layoutMode, *engine_.channelOrder, *engine_.displayMode,
                        *engine_.sourcePitchBendRange, *engine_.advancedPitchBendMeterScalingEnabled,
                        *engine_.pitchBendMeterDisplayRange, *engine_.watchedCCNumbers, *engine_.watchedCCLabelStyle,
                        *engine_.showChannelNumbers, *engine_.guitarMode, *engine_.channelLabels, *engine_.inputSources,
                        *engine_.showGlobalLog, *engine_.inputSelection, getWidth(), getHeight(),
                        state_.isChannelSelectorHeaderExpanded, state_.initialGlobalLog.suppressed,
                        facts.usesInactivePanelState(), facts.isNoInputSelected()};
    // Turns a comparison by value into a number that moves only on a real difference. Something
    // new that affects the areas' layout has to be in LayoutInputs or in the plan, or it reaches
    // them only when another change forces a layout.
    if (!(inputs == layoutInputs_)) {
        layoutInputs_ = std::move(inputs);
        ++layoutInputsRevision_;
    }
    const std::uint64_t key = layoutInputsRevision_;
    const auto channels = engine_.channels.changeCount();
    // Callers that put zero in lastShownKey_ make this fail and so force a layout, as the revision
    // has moved past zero. Before the first layout laidOutPlan_ is empty, which equals no plan.
    if (key == lastShownKey_ && laidOutPlan_ == plan) {
        if (channels != lastShownChannels_) {
            lastShownChannels_ = channels;
            showChannels(plan, metrics_, facts.usesInactivePanelState());
        }
        return;
    }
    lastShownKey_ = key;
    lastShownChannels_ = channels;
    laidOutPlan_ = plan;
    layOut(plan, metrics_);
}

// Picks the area by the visibility that layOut set, so the plan passed in has to be the one laid
// out.
void ContentView::showChannels(const MainWindowLayoutPlan& plan, const ResponsiveMetrics& metrics, bool inactivePanels) {
    const ChannelAreaInputs inputs{plan, metrics, inactivePanels};
    if (inspector_.isVisible()) {
        inspector_.showChannel(inputs);
    } else {
        multi_.showChannels(inputs);
    }
}

void ContentView::updateToolbar(const MainWindowLayoutPlan& plan) {
    const auto& spec = plan.spec;
    auto model = makeToolbarModel(actions_, plan, metrics_, pulse_);
    // The two-row toolbar stands over the inspector column, and reaches past it where its rows need
    // more room than the column has.
    const double room = getWidth() - 2.0 * spec.toolbarHorizontalPadding;
    // With a room of 900 and a column of 420, a toolbar that needs 510 gets 510, and one that
    // needs 1000 is held to 900. With several channels or none it takes the whole room.
    const double width = plan.snapshot.visibleChannelCount == 1
                             ? std::min(std::max(plan.inspectorColumnWidth(), model.requiredWidth()), room)
                             : room;
    // Takes off the padding that headerHeight added, which leaves the height of the control rows
    // alone.
    const double height = headerHeight(plan) - 2.0 * spec.toolbarVerticalPadding;
    toolbar_.setBounds(juce::Rectangle<double>(spec.toolbarHorizontalPadding, spec.toolbarVerticalPadding,
                                               std::max(1.0, width), std::max(1.0, height))
                           .toNearestInt());
    toolbar_.setModel(std::move(model), *engine_.midiClockTempoState, *engine_.clockBeatPulseID);
}

void ContentView::setPinWindow(bool pinned) {
    if (state_.pinWindow == pinned) return;
    // The pin takes effect in the state first and the outcome of saving is dropped, so it holds
    // for this session even if it could not be stored.
    state_.pinWindow = pinned;
    (void)SettingsStore(defaults_).savePinWindow(pinned);
}

void ContentView::perform(ToolbarCommand command) {
    switch (command) {
    case ToolbarCommand::openInputPopover: selectors_.openInputSourcePopover(); break;
    case ToolbarCommand::openClockSourcePopover: selectors_.openClockSourcePopover(); break;
    case ToolbarCommand::togglePause: actions_.togglePause(); break;
    case ToolbarCommand::clearAll: actions_.clearAll(); break;
    case ToolbarCommand::openPanicDestinationPopover: selectors_.openPanicDestinationPopover(); break;
    // The toolbar's panic goes through a different action from the key's, which calls triggerPanic
    // directly.
    case ToolbarCommand::sendPanic: actions_.panicButtonDoubleTap(); break;
    case ToolbarCommand::toggleSingleChannelInspection: actions_.toggleSingleChannelInspection(); break;
    case ToolbarCommand::toggleLayout: actions_.toggleLayoutMode(); break;
    case ToolbarCommand::toggleChannelOrder: actions_.toggleChannelOrder(); break;
    case ToolbarCommand::toggleGlobalLog: actions_.toggleGlobalLog(); break;
    case ToolbarCommand::fitWindow: actions_.requestExplicitWindowFit(); break;
    case ToolbarCommand::toggleSettings: actions_.toggleSettingsPopover(); break;
    case ToolbarCommand::togglePinWindow: setPinWindow(!state_.pinWindow); break;
    }
    // Commands lay the areas out even when the comparisons in evaluate would find nothing changed.
    lastShownKey_ = 0;
    evaluate();
}

void ContentView::layOut(const MainWindowLayoutPlan& plan, const ResponsiveMetrics& metrics) {
    // Read before the two heights are overwritten, for the repaint at the end. When a banner of 28
    // under a header of 52 goes away, the old edge is 80 and the new one 52, and the band down to
    // 80 is painted over.
    const double shownTop = header_ + bannerHeight_;
    header_ = headerHeight(plan);
    showsBanner_ = plan.snapshot.showsEmptyDeviceBanner;
    bannerHeight_ = showsBanner_ ? metrics.utilityScaled(bannerText) + 16.0 : 0.0;
    const double top = header_ + bannerHeight_;
    const double width = plan.snapshot.visibleChannelCount == 1 ? plan.totalContentWidth() : getWidth();
    const auto area = juce::Rectangle<double>(0, top, width, std::max(1.0, getHeight() - top)).toNearestInt();

    const bool single = plan.snapshot.visibleChannelCount == 1;
    const ChannelAreaInputs inputs{plan, metrics, actions_.monitoringFacts().usesInactivePanelState()};
    // Set before the areas are updated; showChannels later relies on this to choose between them.
    multi_.setVisible(!single);
    inspector_.setVisible(single);
    if (single) {
        inspector_.setBounds(area);
        inspector_.update(inputs);
    } else {
        multi_.setBounds(area);
        multi_.update(inputs);
    }
    // Read after the update above, which is given the plan the log's column depends on.
    const auto logArea = single ? inspector_.logArea() : multi_.logArea();
    log_.setVisible(!logArea.isEmpty());
    if (!logArea.isEmpty()) {
        // The log is this view's child, not the area's, so its rectangle is shifted by the area's
        // origin: with an area starting at y = 80, a log at (500, 0) goes to (500, 80).
        log_.setBounds(logArea.translated(area.getX(), area.getY()));
        log_.setOptions(*engine_.displayMode, *engine_.sourcePitchBendRange,
                        engine_.inputSelection->identifier() == InputSelection::allID, metrics);
    }
    const bool prompt = actions_.monitoringFacts().isNoInputSelected();
    prompt_->setVisible(prompt);
    if (prompt) {
        prompt_->setMetrics(metrics);
        prompt_->setBounds(prompt_->cardBounds(area));
        // Raised above the channel areas without taking the keyboard focus.
        prompt_->toFront(false);
    }
    // The header and banner as painted before and as painted now: a banner that went leaves its band
    // to be painted over where no channel area now lies (right of the inspector's column).
    repaint(0, 0, getWidth(), static_cast<int>(std::ceil(std::max(top, shownTop))));
}

namespace {

// Settings has no selector kind and would come out as input here, so the callers deal with it
// before they ask.
SelectorPopoverKind selectorKind(PopoverKind kind) {
    switch (kind) {
    case PopoverKind::clockSource: return SelectorPopoverKind::clockSource;
    case PopoverKind::panicDestination: return SelectorPopoverKind::panicDestination;
    default: return SelectorPopoverKind::input;
    }
}

// The user area leaves out the system's bars. Where no display is found the result is empty rather
// than zero, so the model can tell an unknown height from a small one.
std::optional<double> visibleScreenHeight(juce::Component& near) {
    const auto* display = juce::Desktop::getInstance().getDisplays().getDisplayForRect(near.getScreenBounds());
    return display != nullptr ? std::optional<double>(display->userArea.getHeight()) : std::nullopt;
}

} // namespace

PopoverHost::Provider ContentView::popoverProvider() {
    PopoverHost::Provider provider;
    // One popover at a time: if several flags are set, the first in this order wins. Settings is
    // wanted only while makeSettings is set, so its flag alone opens nothing.
    provider.wanted = [this]() -> std::optional<PopoverKind> {
        if (state_.showInputSourcePopover) return PopoverKind::input;
        if (state_.showClockSourcePopover) return PopoverKind::clockSource;
        if (state_.showPanicDestinationPopover) return PopoverKind::panicDestination;
        if (state_.showSettingsPopover) return makeSettings ? std::optional(PopoverKind::settings) : std::nullopt;
        return std::nullopt;
    };
    provider.anchor = [this](PopoverKind kind) -> juce::Component* {
        switch (kind) {
        case PopoverKind::input: return toolbar_.control(ToolbarCommand::openInputPopover);
        case PopoverKind::clockSource: return toolbar_.control(ToolbarCommand::openClockSourcePopover);
        // The destination list hangs from the panic button itself, not from the control of the
        // command that opens it.
        case PopoverKind::panicDestination: return toolbar_.control(ToolbarCommand::sendPanic);
        case PopoverKind::settings: return toolbar_.control(ToolbarCommand::toggleSettings);
        }
        return nullptr;
    };
    provider.make = [this](PopoverKind kind) -> std::unique_ptr<juce::Component> {
        if (kind == PopoverKind::settings) return makeSettings ? makeSettings() : nullptr;
        auto content = std::make_unique<SelectorPopoverContent>(services_.scheduler);
        content->setModel(SelectorPopoverModel::make(selectorKind(kind), actions_, metrics_, visibleScreenHeight(*this)));
        content->onChoose = [this, kind](const std::string& rowID) {
            // A click chooses the row as Return on its highlight would.
            switch (kind) {
            case PopoverKind::input: state_.highlightedMIDIInputPopoverRowID = rowID; break;
            case PopoverKind::clockSource: state_.highlightedClockSourcePopoverRowID = rowID; break;
            case PopoverKind::panicDestination: state_.highlightedPanicDestinationPopoverRowID = rowID; break;
            case PopoverKind::settings: break;
            }
            // The commit takes its row from the highlight, so the clicked row has to be stored
            // there first.
            selectors_.commitSelectorHighlight();
            lastShownKey_ = 0;
            evaluate();
        };
        return content;
    };
    provider.refresh = [this](PopoverKind kind, juce::Component& content) {
        if (kind == PopoverKind::settings) {
            if (refreshSettings) refreshSettings(content);
            return;
        }
        // Open content gets a new model in place, so it follows the engine without being built
        // again.
        if (auto* selector = dynamic_cast<SelectorPopoverContent*>(&content)) {
            selector->setModel(SelectorPopoverModel::make(selectorKind(kind), actions_, metrics_, visibleScreenHeight(*this)));
        }
    };
    // Lowers the flags that wanted reads; if they stayed up, the next sync would ask for the
    // popover the user has just closed. The selector's close runs only while one of its three
    // flags is still set, so a dismissal after a choice has already closed it does nothing more.
    provider.dismissedByUser = [this](PopoverKind kind) {
        switch (kind) {
        case PopoverKind::settings: state_.showSettingsPopover = false; break;
        default:
            if (state_.showInputSourcePopover || state_.showClockSourcePopover || state_.showPanicDestinationPopover) {
                selectors_.closeSelectorPopover();
            }
            break;
        }
        lastShownKey_ = 0;
        evaluate();
    };
    return provider;
}

// A snapshot of the state at the time of the call, so it has to be taken anew for each key.
KeyContext ContentView::keyContext() const {
    KeyContext context;
    context.showsInputPopover = state_.showInputSourcePopover;
    context.showsClockSourcePopover = state_.showClockSourcePopover;
    context.showsPanicDestinationPopover = state_.showPanicDestinationPopover;
    context.showsSettingsPopover = state_.showSettingsPopover;
    context.isFullScreen = isFullScreen && isFullScreen();
    context.isSingleChannelInspector = actions_.isSingleChannelInspectorPresented();
    // The one-row toolbar shows whenever the inspector's two-row one does not.
    context.showsOneRowToolbar = !context.isSingleChannelInspector;
    return context;
}

// The keyboard's counterpart to the toolbar's perform, ending in the same forced evaluation.
// setupNumber is read for loadUserSetup alone.
void ContentView::perform(const KeyDecision& decision) {
    using Action = KeyAction;
    switch (decision.action) {
    case Action::togglePause: actions_.togglePause(); break;
    case Action::clearAll: actions_.clearAll(); break;
    case Action::panic: actions_.triggerPanic(); break;
    case Action::toggleInputPopover: selectors_.toggleInputSourcePopover(); break;
    case Action::toggleClockSourcePopover: selectors_.toggleClockSourcePopover(); break;
    case Action::togglePanicDestinationPopover: selectors_.togglePanicDestinationPopover(); break;
    case Action::moveSelectorHighlightUp: selectors_.moveSelectorHighlight(true); break;
    case Action::moveSelectorHighlightDown: selectors_.moveSelectorHighlight(false); break;
    case Action::commitSelectorHighlight: selectors_.commitSelectorHighlight(); break;
    case Action::closeSelectorPopover: selectors_.closeSelectorPopover(); break;
    case Action::fitWindow: actions_.requestExplicitWindowFit(); break;
    case Action::toggleGlobalLog: actions_.toggleGlobalLog(); break;
    case Action::toggleSingleChannelInspection: actions_.toggleSingleChannelInspection(); break;
    case Action::toggleChannelSelector: actions_.toggleChannelSelectorHeader(); break;
    case Action::togglePinWindow: setPinWindow(!state_.pinWindow); break;
    case Action::toggleSettings: actions_.toggleSettingsPopover(); break;
    case Action::loadUserSetup: actions_.loadUserSetupFromShortcut(decision.setupNumber); break;
    case Action::showChannelStack: actions_.setLayoutMode(ChannelGridLayout::channelStack); break;
    case Action::showTwoByEightGrid: actions_.setLayoutMode(ChannelGridLayout::twoByEight); break;
    case Action::orderChannelsDescending: actions_.setChannelOrder(ChannelOrder::descending); break;
    case Action::orderChannelsAscending: actions_.setChannelOrder(ChannelOrder::ascending); break;
    }
    lastShownKey_ = 0;
    evaluate();
}

void ContentView::paint(juce::Graphics& g) {
    // A repaint of the toolbar's area (a new layout, a resize, a popover gone) may change what lies
    // under the pill; the pill's own frames repaint only the pill, and never reach this.
    if (g.clipRegionIntersects(toolbar_.getBounds())) toolbar_.pillBackdropMayHaveChanged();
    paintBackground(g);
}

// Draws in this view's coordinates from stored values and changes nothing, because it runs for the
// view's own painting and again, shifted, for the backdrop under the pill.
void ContentView::paintBackground(juce::Graphics& g) {
    g.fillAll(MIDIPalette::dark035());
    const auto width = static_cast<float>(getWidth());
    const auto header = static_cast<float>(header_);
    g.setGradientFill(juce::ColourGradient(juce::Colour::fromFloatRGBA(0.1f, 0.108f, 0.124f, 1.0f), 0.0f, 0.0f,
                                           MIDIPalette::dark075(), 0.0f, header, false));
    g.fillRect(0.0f, 0.0f, width, header);
    g.setColour(MIDIPalette::white075());
    // The dividing line takes the header's last pixel row, so it adds nothing to the height that
    // layOut counts.
    g.fillRect(0.0f, header - 1.0f, width, 1.0f);
    if (!showsBanner_) return;
    const auto banner = juce::Rectangle<float>(0.0f, header, width, static_cast<float>(bannerHeight_));
    // Spares the icon and the text fitting when the clip misses the banner, as it can when only
    // the pill's backdrop is drawn.
    if (!g.clipRegionIntersects(banner.getSmallestIntegerContainer())) return;
    g.setColour(juce::Colour::fromFloatRGBA(0.16f, 0.115f, 0.045f, 1.0f));
    g.fillRect(banner);
    auto row = banner.reduced(14.0f, 8.0f);
    const float icon = static_cast<float>(metrics_.utilityScaled(bannerText));
    SymbolIcons::draw(g, "cable.connector.slash", row.removeFromLeft(icon), MIDIPalette::amber());
    row.removeFromLeft(9.0f);
    const auto font = AppTypography::font(static_cast<float>(metrics_.utilityScaled(bannerText)), FontWeight::medium);
    g.setColour(juce::Colours::white.withAlpha(0.72f));
    FittedLine::fit(font, "No MIDI input is available. Connect a device or create a virtual source.", row.getWidth(), 1.0f)
        .draw(g, row, juce::Justification::centredLeft);
}

} // namespace torvane
