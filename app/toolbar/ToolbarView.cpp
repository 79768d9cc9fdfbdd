/*
 * Shows a ToolbarModel as JUCE components and turns clicks into ToolbarCommand values. setModel
 * hands the controls their parts; the buttons repaint only if theirs changed, and layOut runs only
 * when something that decides positions differs. The pulse can advance on its own through
 * showPulsePhase, which reaches the pill alone and may put a kept picture straight onto the
 * window. Clicks leave through onCommand and change nothing here: the toolbar looks different only
 * once a new model arrives.
 */
#include "app/toolbar/ToolbarView.h"

#include "app/toolbar/MonitoringStatusFrames.h"
#include "ui/JuceText.h"
#include "ui/WindowPut.h"

namespace torvane {
namespace {

// The first flag keeps the component from taking focus, the second keeps a click from moving it,
// so key presses stay with whatever had them.
void neverTakeFocus(juce::Component& component) {
    component.setWantsKeyboardFocus(false);
    component.setMouseClickGrabsKeyboardFocus(false);
}

} // namespace

// The MIDI input button: the status pill. Its accessibility title is "MIDI input source", its value
// the input's name, its help the tooltip.
class ToolbarView::PillButton final : public juce::Button {
public:
    PillButton() : juce::Button("MIDI input source") {
        neverTakeFocus(*this);
        setTitle("MIDI input source");
    }
    void setPill(const MonitoringStatusView& pill, const std::string& help, const std::string& value) {
        if (help != help_) {
            help_ = help;
            setTooltip(toJuce(help));
            setHelpText(toJuce(help));
        }
        // Compared as it comes: a breath changes neither, and converts nothing.
        if (value != valueText_) {
            valueText_ = value;
            value_ = toJuce(value);
            // The converted value is stored before this event, as a listener may read it back at
            // once. JUCE returns no handler while the component is not on a window.
            if (auto* handler = getAccessibilityHandler()) handler->notifyAccessibilityEvent(juce::AccessibilityEvent::valueChanged);
        }
        // hasPill_ lets the first call through even when the pill given equals the default one.
        if (hasPill_ && pill == pill_) return;
        pill_ = pill;
        hasPill_ = true;
        // A breath's next phase whose picture is kept goes straight onto the window where it shows
        // the pill as it is (from the X server's own copy of it once it has one); anything else is
        // repainted.
        if (backdrop_ != nullptr) {
            // Needs both a picture kept for this pill and size and a successful put; if either is
            // missing, the call falls through to repaint. pill_ is already updated, so any later
            // ordinary paint draws the same phase.
            if (const auto* frame = frames_.keptFrame(pill_, getLocalBounds()); frame != nullptr && put_.putKept(*this, *frame)) return;
        }
        repaint();
    }
    // What lies under the pill: with it, the pill paints over its own copy of it, as an opaque component.
    void setBackdrop(MonitoringStatusFrames::Backdrop backdrop) {
        // Nothing beneath an opaque JUCE component is painted for it, so it has to cover its whole
        // area. The pill can do that only with a backdrop to draw, and the flag therefore follows
        // it.
        backdrop_ = std::move(backdrop);
        setOpaque(backdrop_ != nullptr);
        frames_.backdropMayHaveChanged();
        repaint();
    }
    // What lies under the pill may have changed: its next paint looks again. (A change beneath comes
    // with a repaint there, which paints the pill too.)
    void backdropMayHaveChanged() { frames_.backdropMayHaveChanged(); }
    // The copy of the backdrop belongs to one place, size, parent and look, so this and the next
    // three overrides each mark it for another look.
    void moved() override {
        juce::Button::moved();
        backdropMayHaveChanged();
    }
    void resized() override {
        juce::Button::resized();
        backdropMayHaveChanged();
    }
    void parentHierarchyChanged() override {
        juce::Button::parentHierarchyChanged();
        backdropMayHaveChanged();
    }
    void lookAndFeelChanged() override {
        juce::Button::lookAndFeelChanged();
        backdropMayHaveChanged();
    }
    const juce::String& accessibilityValue() const { return value_; }
    std::size_t backdropsPainted() const { return frames_.backdropsPainted(); }
    std::uint64_t framesPut() const { return put_.puts(); }
    // Hover and press are ignored: the picture depends on the pill, its bounds and the backdrop.
    void paintButton(juce::Graphics& g, bool, bool) override { frames_.paint(g, pill_, getLocalBounds(), backdrop_); }

    std::unique_ptr<juce::AccessibilityHandler> createAccessibilityHandler() override {
        // Offers the input's name as read-only text and asks the button for it each time, so it
        // holds no copy to go stale. The reference stays valid because JUCE keeps the handler
        // inside the component it describes.
        class Value final : public juce::AccessibilityTextValueInterface {
        public:
            explicit Value(const PillButton& button) : button_(button) {}
            bool isReadOnly() const override { return true; }
            juce::String getCurrentValueAsString() const override { return button_.accessibilityValue(); }
            void setValueAsString(const juce::String&) override {}

        private:
            const PillButton& button_;
        };
        // Pressing through accessibility goes by triggerClick and so runs the same onClick as the
        // mouse.
        return std::make_unique<juce::AccessibilityHandler>(
            *this, juce::AccessibilityRole::button,
            juce::AccessibilityActions().addAction(juce::AccessibilityActionType::press, [this] { triggerClick(); }),
            juce::AccessibilityHandler::Interfaces{std::make_unique<Value>(*this)});
    }

private:
    MonitoringStatusView pill_;
    MonitoringStatusFrames frames_;
    MonitoringStatusFrames::Backdrop backdrop_;
    WindowPut put_;
    bool hasPill_ = false;
    std::string help_;
    // The value is kept twice: this plain text for comparing, and value_ converted for the
    // accessibility interface.
    std::string valueText_;
    juce::String value_;
};

// Drawn wholly from its model, while juce::Button supplies press tracking and onClick. It starts
// without a name; its title comes with the model.
class ToolbarView::IconButton final : public juce::Button {
public:
    IconButton() : juce::Button({}) { neverTakeFocus(*this); }
    void setButton(const ToolbarButtonModel& model, const ResponsiveMetrics& metrics) {
        // The container size is compared too, because the symbol is sized from the metrics and a
        // resize must repaint even an equal model.
        if (model == model_ && metrics.containerSize == metrics_.containerSize) return;
        model_ = model;
        metrics_ = metrics;
        setTooltip(toJuce(model.help));
        setTitle(toJuce(model.title));
        // A disabled JUCE button ignores clicks, so the play button of an offline input sends no
        // command.
        setEnabled(model.enabled);
        repaint();
    }
    void paintButton(juce::Graphics& g, bool, bool down) override {
        // Drawn one pixel inside the bounds on each side: 34 by 28 leaves a card of 32 by 26.
        paintToolbarIconButton(g, model_.look, getLocalBounds().toFloat().reduced(1.0f), metrics_, down);
    }

private:
    ToolbarButtonModel model_;
    ResponsiveMetrics metrics_;
};

// The panic button: a double click sends panic; a single click opens the panic targets only once
// the double-click time has passed without a second click.
class ToolbarView::PanicButton final : public juce::Component, public juce::SettableTooltipClient {
public:
    explicit PanicButton(Scheduler& scheduler) : scheduler_(scheduler) { neverTakeFocus(*this); }
    std::function<void()> onSingleClick;
    std::function<void()> onDoubleClick;

    // Works like IconButton's, except that the enabled flag is not applied; makeToolbarModel sets
    // it to true for panic in every state.
    void setButton(const ToolbarButtonModel& model, const ResponsiveMetrics& metrics) {
        if (model == model_ && metrics.containerSize == metrics_.containerSize) return;
        model_ = model;
        metrics_ = metrics;
        setTooltip(toJuce(model.help));
        setTitle(toJuce(model.title));
        repaint();
    }
    void paint(juce::Graphics& g) override {
        paintToolbarIconButton(g, model_.look, getLocalBounds().toFloat().reduced(1.0f), metrics_, false);
    }
    void mouseUp(const juce::MouseEvent& event) override {
        // A release outside the button does not count as a click and leaves a waiting single click
        // as it was.
        if (!contains(event.getPosition())) return;
        // The first release has a count of 1 and starts the wait below. The second has 2, drops
        // the waiting task and sends panic at once; without the drop, the panic targets would open
        // as well.
        if (event.getNumberOfClicks() >= 2) {
            pendingSingle_ = {};
            if (onDoubleClick) onDoubleClick();
            return;
        }
        // The wait is the same JUCE time limit that decides the click count, so both agree on what
        // makes a double click.
        pendingSingle_ = scheduler_.postAfter(
            std::chrono::milliseconds(juce::MouseEvent::getDoubleClickTimeout()), [this] {
                if (onSingleClick) onSingleClick();
            });
    }

private:
    Scheduler& scheduler_;
    ToolbarButtonModel model_;
    ResponsiveMetrics metrics_;
    ScopedTask pendingSingle_;
};

// A text button as wide as its label asks. idealWidth measures the current model, so setSelector
// has to come before any layout that uses it.
class ToolbarView::SelectorButton final : public juce::Button {
public:
    SelectorButton() : juce::Button({}) { neverTakeFocus(*this); }
    void setSelector(const ToolbarSelectorModel& model) {
        // The metrics are part of the label, so a resize fails this comparison without a separate
        // test.
        if (model == model_) return;
        model_ = model;
        setTooltip(toJuce(model.help));
        setTitle(toJuce(model.title));
        repaint();
    }
    float idealWidth() const { return model_.label.width(); }
    void paintButton(juce::Graphics& g, bool, bool down) override {
        model_.label.paint(g, getLocalBounds().toFloat(), down);
    }

private:
    ToolbarSelectorModel model_;
};

// Creates the controls, wires them to their commands and adds them hidden; nothing shows until a
// first model has been laid out.
ToolbarView::ToolbarView(Scheduler& scheduler)
    : scheduler_(scheduler),
      pill_(std::make_unique<PillButton>()),
      badge_(scheduler),
      pause_(std::make_unique<IconButton>()),
      clear_(std::make_unique<IconButton>()),
      panic_(std::make_unique<PanicButton>(scheduler)),
      mode_(std::make_unique<SelectorButton>()),
      layout_(std::make_unique<SelectorButton>()),
      order_(std::make_unique<SelectorButton>()),
      log_(std::make_unique<IconButton>()),
      fit_(std::make_unique<IconButton>()),
      settings_(std::make_unique<IconButton>()),
      pin_(std::make_unique<IconButton>()) {
    neverTakeFocus(*this);
    // Makes the handler for one command. onCommand is looked up at the click, not here, so it can
    // be set or replaced after construction, and a click without one does nothing.
    const auto send = [this](ToolbarCommand command) {
        return [this, command] {
            if (onCommand) onCommand(command);
        };
    };
    pill_->onClick = send(ToolbarCommand::openInputPopover);
    badge_.onOpen = send(ToolbarCommand::openClockSourcePopover);
    pause_->onClick = send(ToolbarCommand::togglePause);
    clear_->onClick = send(ToolbarCommand::clearAll);
    panic_->onSingleClick = send(ToolbarCommand::openPanicDestinationPopover);
    panic_->onDoubleClick = send(ToolbarCommand::sendPanic);
    mode_->onClick = send(ToolbarCommand::toggleSingleChannelInspection);
    layout_->onClick = send(ToolbarCommand::toggleLayout);
    order_->onClick = send(ToolbarCommand::toggleChannelOrder);
    log_->onClick = send(ToolbarCommand::toggleGlobalLog);
    fit_->onClick = send(ToolbarCommand::fitWindow);
    settings_->onClick = send(ToolbarCommand::toggleSettings);
    pin_->onClick = send(ToolbarCommand::togglePinWindow);
    for (juce::Component* child : std::initializer_list<juce::Component*>{
             pill_.get(), &badge_, pause_.get(), clear_.get(), panic_.get(), mode_.get(), layout_.get(), order_.get(),
             log_.get(), fit_.get(), settings_.get(), pin_.get()}) {
        // Added invisible: place() in layOut shows a control once it has bounds.
        addChildComponent(child);
    }
}

ToolbarView::~ToolbarView() = default;

// Mirrors the wiring in the constructor, so a new command needs an entry in both. Two commands
// share the panic button. The control returned may be hidden in the current form, and a value
// without a case gives null.
juce::Component* ToolbarView::control(ToolbarCommand command) {
    switch (command) {
    case ToolbarCommand::openInputPopover: return pill_.get();
    case ToolbarCommand::openClockSourcePopover: return &badge_;
    case ToolbarCommand::togglePause: return pause_.get();
    case ToolbarCommand::clearAll: return clear_.get();
    case ToolbarCommand::openPanicDestinationPopover:
    case ToolbarCommand::sendPanic: return panic_.get();
    case ToolbarCommand::toggleSingleChannelInspection: return mode_.get();
    case ToolbarCommand::toggleLayout: return layout_.get();
    case ToolbarCommand::toggleChannelOrder: return order_.get();
    case ToolbarCommand::toggleGlobalLog: return log_.get();
    case ToolbarCommand::fitWindow: return fit_.get();
    case ToolbarCommand::toggleSettings: return settings_.get();
    case ToolbarCommand::togglePinWindow: return pin_.get();
    }
    return nullptr;
}

void ToolbarView::setModel(ToolbarModel model, const MIDIClockTempoState& clock, std::uint64_t beatPulseID) {
    // Compares the new model with the stored one, so it must come before the move below. Going
    // from Horizontal to Vertical, for example, changes a label's width and shifts its neighbours.
    // Colours, tooltips and the pulse phase move nothing and cost no layout.
    const bool relayout = !hasModel_ || model.variant != model_.variant || model.compact != model_.compact ||
                          model.metrics.containerSize != model_.metrics.containerSize ||
                          model.mode.label.title != model_.mode.label.title ||
                          (model.layout ? model.layout->label.title : "") != (model_.layout ? model_.layout->label.title : "") ||
                          model.fit.has_value() != model_.fit.has_value() || model.columnWidth != model_.columnWidth;
    model_ = std::move(model);
    hasModel_ = true;
    // Refers to the stored model, as the parameter has been moved from.
    const auto& m = model_.metrics;
    pill_->setPill(model_.pill, model_.inputHelp, model_.inputAccessibilityValue);
    badge_.setState(clock, beatPulseID, m, model_.compact);
    pause_->setButton(model_.pause, m);
    clear_->setButton(model_.clear, m);
    panic_->setButton(model_.panic, m);
    mode_->setSelector(model_.mode);
    // Without a layout or order in the model, the button keeps its last content; layOut hides it
    // in the two-row form.
    if (model_.layout) layout_->setSelector(*model_.layout);
    if (model_.order) order_->setSelector(*model_.order);
    log_->setButton(model_.globalLog, m);
    if (model_.fit) fit_->setButton(*model_.fit, m);
    settings_->setButton(model_.settings, m);
    pin_->setButton(model_.pin, m);
    // Comes last because layOut measures the labels and the badge updated above.
    if (relayout) layOut();
}

void ToolbarView::setPillBackdrop(std::function<void(juce::Graphics&, const juce::Component&)> backdrop) {
    // An empty function is passed on as null. Wrapped like the others it would count as a
    // backdrop, make the pill opaque and throw when called.
    if (!backdrop) {
        pill_->setBackdrop(nullptr);
        return;
    }
    // The function is stored in the very pill it points to, so the raw pointer does not outlive
    // its target.
    pill_->setBackdrop([backdrop = std::move(backdrop), pill = pill_.get()](juce::Graphics& g) { backdrop(g, *pill); });
}

void ToolbarView::pillBackdropMayHaveChanged() { pill_->backdropMayHaveChanged(); }

std::size_t ToolbarView::pillBackdropsPainted() const { return pill_->backdropsPainted(); }

std::uint64_t ToolbarView::pillFramesPut() const { return pill_->framesPut(); }

// The short way for the pulse: it changes the phase in the stored model and passes it to the pill,
// touching no other control and no layout. Before the first model, or for a repeated phase, it
// does nothing.
void ToolbarView::showPulsePhase(double phase) {
    if (!hasModel_ || model_.pill.pulsePhase == phase) return;
    model_.pill.pulsePhase = phase;
    pill_->setPill(model_.pill, model_.inputHelp, model_.inputAccessibilityValue);
}

// Places the leading group from the left and the trailing group from the right, so spare room
// falls between them. Needs the controls to hold the stored model already, since some widths come
// from the controls themselves.
void ToolbarView::layOut() {
    if (!hasModel_) return;
    const auto& model = model_;
    // Each edge is rounded, not the size: a control then ends where its unrounded frame ends, never a
    // pixel past the toolbar that its frame fits in.
    const auto place = [](juce::Component& component, double x, double centreY, double width, double height) {
        const double top = centreY - height / 2.0;
        // With x 10.6 and width 20.6 the edges are 11 and 31; a width rounded by itself to 21
        // would end at 32.
        component.setBounds(juce::Rectangle<int>::leftTopRightBottom(juce::roundToInt(x), juce::roundToInt(top),
                                                                     juce::roundToInt(x + width), juce::roundToInt(top + height)));
        component.setVisible(true);
    };
    const double buttonW = model.buttonWidth;
    const double buttonH = model.buttonHeight;
    const bool oneRow = model.variant == ToolbarModel::Variant::oneRow;
    // One row takes the toolbar's whole height; two rows take theirs from the model. With a row
    // height of 30, the first centre is 15 and the second, further down, 30 + 3 + 15 = 48.
    const double rowHeight = oneRow ? getHeight() : model.rowHeight;
    const double centre = rowHeight / 2.0;

    // The leading group: input, (badge), pause, clear, panic.
    double x = 0;
    place(*pill_, x, centre, model.pillWidth, model.pill.height());
    x += model.pillWidth + model.leadingSpacing;
    if (oneRow) {
        // The badge gives its own width, which follows the compact flag setModel passed to it.
        place(badge_, x, centre, badge_.preferredWidth(), buttonH);
        x += badge_.preferredWidth() + model.leadingSpacing;
    }
    for (juce::Component* button : std::initializer_list<juce::Component*>{pause_.get(), clear_.get(), panic_.get()}) {
        place(*button, x, centre, buttonW, buttonH);
        x += buttonW + model.leadingSpacing;
    }

    // The trailing controls, from the right edge (of the inspector column in the two-row form).
    std::vector<std::pair<juce::Component*, double>> trailing;
    // Listed from left to right with their widths, then placed from the back of the list.
    trailing.emplace_back(mode_.get(), mode_->idealWidth());
    if (oneRow) {
        trailing.emplace_back(layout_.get(), layout_->idealWidth());
        trailing.emplace_back(order_.get(), order_->idealWidth());
    }
    trailing.emplace_back(log_.get(), buttonW);
    if (oneRow) trailing.emplace_back(fit_.get(), buttonW);
    trailing.emplace_back(settings_.get(), buttonW);
    trailing.emplace_back(pin_.get(), buttonW);
    // place() can only show a control, so the three that the two-row form lacks are hidden here.
    layout_->setVisible(oneRow);
    order_->setVisible(oneRow);
    fit_->setVisible(oneRow);

    double right = getWidth() - model.trailingPadding;
    double trailingCentre = centre;
    if (!oneRow) {
        // Row 2: the badge first, the compact trailing group at the column's right edge, or further
        // right where the column is too narrow for the row.
        right = std::min<double>(getWidth(), std::max(model.columnWidth, model.trailingWidth()));
        trailingCentre = model.rowHeight + 3.0 + model.rowHeight / 2.0;
        place(badge_, 0, trailingCentre, badge_.preferredWidth(), buttonH);
    }
    for (auto it = trailing.rbegin(); it != trailing.rend(); ++it) {
        // Turns the control's right edge into its left one. From 320, with icons 34 wide and a gap
        // of 6, the pin spans 286 to 320 and the settings button ends at 280.
        right -= it->second;
        place(*it->first, right, trailingCentre, it->second, buttonH);
        right -= model.trailingSpacing;
    }
}

} // namespace torvane
