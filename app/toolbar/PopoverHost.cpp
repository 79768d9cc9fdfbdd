#include "app/toolbar/PopoverHost.h"

#include "ui/MIDIPalette.h"

namespace torvane {
namespace {

// The call-out's own drawing: the popover colour and a faint edge.
class PopoverLookAndFeel final : public juce::LookAndFeel_V4 {
public:
    void drawCallOutBoxBackground(juce::CallOutBox&, juce::Graphics& g, const juce::Path& path, juce::Image&) override {
        g.setColour(MIDIPalette::dark075());
        g.fillPath(path);
        g.setColour(juce::Colours::white.withAlpha(0.12f));
        g.strokePath(path, juce::PathStrokeType(1.0f));
    }
    int getCallOutBoxBorderSize(const juce::CallOutBox&) override { return 12; }
};

// One look for every call-out, alive as long as the process (a call-out may outlive its host
// while JUCE deletes it after the dismissal).
juce::LookAndFeel& popoverLook() {
    static PopoverLookAndFeel look;
    return look;
}

KeyContext::Focus focusOf(SelectorPopoverKind kind) {
    switch (kind) {
    case SelectorPopoverKind::input: return KeyContext::Focus::inputPopover;
    case SelectorPopoverKind::clockSource: return KeyContext::Focus::clockSourcePopover;
    case SelectorPopoverKind::panicDestination: return KeyContext::Focus::panicDestinationPopover;
    }
    return KeyContext::Focus::elsewhere;
}

std::optional<SelectorPopoverKind> wantedKind(const ContentState& state) {
    if (state.showInputSourcePopover) return SelectorPopoverKind::input;
    if (state.showClockSourcePopover) return SelectorPopoverKind::clockSource;
    if (state.showPanicDestinationPopover) return SelectorPopoverKind::panicDestination;
    return std::nullopt;
}

} // namespace

// The call-out's content: the popover content inside; its going away (with the call-out) tells
// the host, which tells a dismissal by the user from its own closing.
class PopoverHost::Holder final : public juce::Component {
public:
    Holder(std::weak_ptr<PopoverHost*> host, std::unique_ptr<SelectorPopoverContent> content)
        : host_(std::move(host)), content_(std::move(content)) {
        addAndMakeVisible(*content_);
        setSize(content_->getWidth(), content_->getHeight());
    }
    ~Holder() override {
        if (auto host = host_.lock()) (*host)->holderGone(this);
    }
    SelectorPopoverContent& content() { return *content_; }
    void childBoundsChanged(juce::Component*) override { setSize(content_->getWidth(), content_->getHeight()); }

private:
    std::weak_ptr<PopoverHost*> host_;
    std::unique_ptr<SelectorPopoverContent> content_;
};

PopoverHost::PopoverHost(Scheduler& scheduler, SelectorActions& actions, Anchor anchor)
    : scheduler_(scheduler), actions_(actions), anchor_(std::move(anchor)) {}

PopoverHost::~PopoverHost() {
    alive_.reset();
    close();
}

std::optional<SelectorPopoverKind> PopoverHost::shownKind() const { return callout_ != nullptr ? kind_ : std::nullopt; }

SelectorPopoverContent* PopoverHost::content() const { return callout_ != nullptr && holder_ != nullptr ? &holder_->content() : nullptr; }

void PopoverHost::sync(const ContentActions& actions, const ResponsiveMetrics& metrics) {
    const auto wanted = wantedKind(actions.state());
    if (wanted != shownKind()) {
        close();
        if (wanted) open(*wanted, actions, metrics);
        return;
    }
    if (!wanted || holder_ == nullptr) return;
    const auto* display = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay();
    const auto height = display != nullptr ? std::optional<double>(display->userArea.getHeight()) : std::nullopt;
    holder_->content().setModel(SelectorPopoverModel::make(*wanted, actions, metrics, height));
}

void PopoverHost::open(SelectorPopoverKind kind, const ContentActions& actions, const ResponsiveMetrics& metrics) {
    juce::Component* anchor = anchor_ ? anchor_(kind) : nullptr;
    if (anchor == nullptr || !anchor->isShowing()) return;
    const auto* display = juce::Desktop::getInstance().getDisplays().getDisplayForRect(anchor->getScreenBounds());
    const auto height = display != nullptr ? std::optional<double>(display->userArea.getHeight()) : std::nullopt;
    auto content = std::make_unique<SelectorPopoverContent>(scheduler_);
    content->setModel(SelectorPopoverModel::make(kind, actions, metrics, height));
    content->onChoose = [this, kind](const std::string& rowID) {
        // A click chooses the row as Return on its highlight would.
        auto& state = actions_.state();
        switch (kind) {
        case SelectorPopoverKind::input: state.highlightedMIDIInputPopoverRowID = rowID; break;
        case SelectorPopoverKind::clockSource: state.highlightedClockSourcePopoverRowID = rowID; break;
        case SelectorPopoverKind::panicDestination: state.highlightedPanicDestinationPopoverRowID = rowID; break;
        }
        actions_.commitSelectorHighlight();
        if (onDismissed) onDismissed();
    };
    auto* raw = content.get();
    auto holder = std::make_unique<Holder>(std::weak_ptr<PopoverHost*>(alive_), std::move(content));
    holder_ = holder.get();
    kind_ = kind;
    if (keyListeners) {
        keys_ = keyListeners(focusOf(kind));
        raw->addKeyListener(keys_.get());
    }
    auto& box = juce::CallOutBox::launchAsynchronously(std::move(holder), anchor->getScreenBounds(), nullptr);
    box.setLookAndFeel(&popoverLook());
    box.setArrowSize(10.0f);
    callout_ = &box;
    raw->grabKeyboardFocus();
    foregroundCheck_ = scheduler_.repeatEvery(std::chrono::milliseconds(200), [this] {
        if (callout_ != nullptr && !juce::Process::isForegroundProcess()) callout_->dismiss();
    });
}

void PopoverHost::close() {
    foregroundCheck_ = {};
    if (holder_ != nullptr && keys_) holder_->content().removeKeyListener(keys_.get());
    holder_ = nullptr;
    kind_.reset();
    if (auto* box = callout_.getComponent()) {
        callout_ = nullptr;
        box->dismiss();  // deleted by JUCE once out of its modal state
    }
    keys_.reset();
}

void PopoverHost::holderGone(Holder* holder) {
    if (holder != holder_) return;  // closed by us
    holder_ = nullptr;
    foregroundCheck_ = {};
    keys_.reset();
    const auto kind = kind_;
    kind_.reset();
    callout_ = nullptr;
    if (!kind) return;
    // The user dismissed it: clear its flag and highlight (after the call-out has gone).
    scheduler_.post([alive = std::weak_ptr<PopoverHost*>(alive_), kind] {
        auto host = alive.lock();
        if (!host) return;
        auto& state = (*host)->actions_.state();
        const bool shown = kind == SelectorPopoverKind::input ? state.showInputSourcePopover
                           : kind == SelectorPopoverKind::clockSource ? state.showClockSourcePopover
                                                                      : state.showPanicDestinationPopover;
        if (shown && !(*host)->shownKind()) (*host)->actions_.closeSelectorPopover();
        if ((*host)->onDismissed) (*host)->onDismissed();
    });
}

} // namespace torvane
