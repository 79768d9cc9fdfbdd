#include "app/toolbar/PopoverHost.h"

#include "app/toolbar/PopoverPlacement.h"
#include "ui/MIDIPalette.h"

namespace torvane {
namespace {

constexpr float calloutArrowSize = 10.0f;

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

KeyContext::Focus focusOf(PopoverKind kind) {
    switch (kind) {
    case PopoverKind::input: return KeyContext::Focus::inputPopover;
    case PopoverKind::clockSource: return KeyContext::Focus::clockSourcePopover;
    case PopoverKind::panicDestination: return KeyContext::Focus::panicDestinationPopover;
    case PopoverKind::settings: return KeyContext::Focus::settingsPopover;
    }
    return KeyContext::Focus::elsewhere;
}

// A call-out on the desktop, below its anchor wherever the screen has room there (JUCE's own
// placement picks the side nearest the anchor's centre, which put a tall popover beside a toolbar
// button, over the toolbar).
// JUCE closes a call-out on any attempt to reach the windows it blocks: a click outside, and any
// configure event of the main window (meant for a drag of its title bar). X11 configure events can
// reach JUCE late, though: Xlib may already hold them in its queue when JUCE waits on the socket, so a
// configure from an earlier resize is handled when the next event arrives, and closed a popover the
// user had just opened. So it closes on a mouse button held down (a click outside), once its anchor
// has moved on the screen or left it (the window minimised: JUCE reports that change of the window's
// state the same way), and not on a configure that changed nothing. Escape closes it.
class AnchoredCallOutBox final : public juce::CallOutBox {
public:
    AnchoredCallOutBox(juce::Component& content, juce::Component& anchor)
        : juce::CallOutBox(content, anchor.getScreenBounds(), nullptr),
          content_(content),
          anchor_(&anchor),
          anchorArea_(anchor.getScreenBounds()) {
        setLookAndFeel(&popoverLook());
        setArrowSize(calloutArrowSize);
        place();
    }
    ~AnchoredCallOutBox() override { setLookAndFeel(nullptr); }

    int paints() const { return paints_; }

    void inputAttemptWhenModal() override {
        const bool clicked = juce::ModifierKeys::currentModifiers.isAnyMouseButtonDown();
        const bool anchorMovedOrGone =
            anchor_ == nullptr || !anchor_->isShowing() || anchor_->getScreenBounds() != anchorArea_;
        if (clicked || anchorMovedOrGone) juce::CallOutBox::inputAttemptWhenModal();
    }
    // In front again, as when a dialog opened from it is done (it was hidden meanwhile): at its
    // anchor wherever the window went, or closed where the anchor no longer shows.
    void broughtToFront() override {
        if (anchor_ == nullptr || !anchor_->isShowing()) {
            dismiss();
            return;
        }
        if (anchor_->getScreenBounds() == anchorArea_) return;
        anchorArea_ = anchor_->getScreenBounds();
        place();
    }
    bool keyPressed(const juce::KeyPress& key) override {
        if (!key.isKeyCode(juce::KeyPress::escapeKey)) return false;
        dismiss();
        return true;
    }
    void childBoundsChanged(juce::Component*) override { place(); }
    void paint(juce::Graphics& g) override {
        ++paints_;
        juce::CallOutBox::paint(g);
    }

private:
    void place() {
        const auto* display = juce::Desktop::getInstance().getDisplays().getDisplayForRect(anchorArea_);
        const auto screen = display != nullptr ? display->userArea : anchorArea_;
        const int border = getBorderSize();
        const juce::Point<int> size(content_.getWidth() + 2 * border, content_.getHeight() + 2 * border);
        // JUCE draws the arrow's tip this far inside the call-out's edge.
        const int overlap = border - static_cast<int>(calloutArrowSize);
        const auto side = popoverSide(anchorArea_, screen, size, overlap);
        updatePosition(anchorArea_, popoverArea(side, anchorArea_, screen, overlap));
    }

    juce::Component& content_;
    juce::Component::SafePointer<juce::Component> anchor_;
    juce::Rectangle<int> anchorArea_;
    int paints_ = 0;
};

// Launches the call-out modally, owned by JUCE's modal manager from then on, and closes it once the
// process has left the foreground (checked every 200 ms) while no dialog is open over it, as JUCE's
// own launcher does. JUCE hears of the keyboard focus a turn after the X server moved it: where a
// window of this application holds it already, the call-out waits for that word; where it fell to
// no window, or a window manager parked it on its own window, the call-out takes it back instead.
class DesktopCallOut final : public juce::ModalComponentManager::Callback, private juce::Timer {
public:
    DesktopCallOut(std::unique_ptr<juce::Component> content, juce::Component& anchor,
                   std::function<KeyboardFocusHolder()> focusHolder)
        : content_(std::move(content)), callout_(*content_, anchor), focusHolder_(std::move(focusHolder)) {
        callout_.setVisible(true);
        callout_.enterModalState(true, this);
        startTimer(200);
    }
    AnchoredCallOutBox& callout() { return callout_; }
    void modalStateFinished(int) override {}

private:
    void timerCallback() override {
        // Under a dialog opened from it, it is hidden and waits for the dialog: closing it would
        // bring the dialog to the front, undoing the window manager's minimising of the window.
        if (juce::Process::isForegroundProcess() || callout_.isCurrentlyBlockedByAnotherModalComponent()) return;
        switch (focusHolder_ ? focusHolder_() : KeyboardFocusHolder::anotherApplication) {
        case KeyboardFocusHolder::thisApplication: return;
        case KeyboardFocusHolder::noWindow:
        case KeyboardFocusHolder::windowManager:
            if (auto* peer = callout_.getPeer()) peer->grabFocus();
            return;
        case KeyboardFocusHolder::anotherApplication: callout_.dismiss(); return;
        }
    }

    // The call-out goes first, then its content.
    std::unique_ptr<juce::Component> content_;
    AnchoredCallOutBox callout_;
    std::function<KeyboardFocusHolder()> focusHolder_;
};

} // namespace

// The call-out's content holder: its going away (with the call-out) tells the host, which tells a
// dismissal by the user from its own closing.
class PopoverHost::Holder final : public juce::Component {
public:
    Holder(std::weak_ptr<PopoverHost*> host, std::unique_ptr<juce::Component> content)
        : host_(std::move(host)), content_(std::move(content)) {
        addAndMakeVisible(*content_);
        setSize(content_->getWidth(), content_->getHeight());
    }
    ~Holder() override {
        if (auto host = host_.lock()) (*host)->holderGone(this);
    }
    juce::Component& content() { return *content_; }
    void childBoundsChanged(juce::Component*) override { setSize(content_->getWidth(), content_->getHeight()); }

private:
    std::weak_ptr<PopoverHost*> host_;
    std::unique_ptr<juce::Component> content_;
};

PopoverHost::PopoverHost(Provider provider) : provider_(std::move(provider)) {}

PopoverHost::~PopoverHost() {
    alive_.reset();
    close();
}

std::optional<PopoverKind> PopoverHost::shownKind() const { return callout_ != nullptr ? kind_ : std::nullopt; }

juce::Component* PopoverHost::content() const { return callout_ != nullptr && holder_ != nullptr ? &holder_->content() : nullptr; }

int PopoverHost::paintCount() const {
    const auto* box = dynamic_cast<const AnchoredCallOutBox*>(callout_.getComponent());
    return box != nullptr ? box->paints() : 0;
}

void PopoverHost::sync() {
    const auto wanted = provider_.wanted();
    if (wanted != shownKind()) {
        close();
        if (wanted) open(*wanted);
        return;
    }
    if (wanted && holder_ != nullptr) provider_.refresh(*wanted, holder_->content());
}

void PopoverHost::open(PopoverKind kind) {
    juce::Component* anchor = provider_.anchor(kind);
    if (anchor == nullptr || !anchor->isShowing()) return;
    auto content = provider_.make(kind);
    if (!content) return;
    auto* raw = content.get();
    auto holder = std::make_unique<Holder>(std::weak_ptr<PopoverHost*>(alive_), std::move(content));
    holder_ = holder.get();
    kind_ = kind;
    if (keyListeners) {
        keys_ = keyListeners(focusOf(kind));
        raw->addKeyListener(keys_.get());
    }
    callout_ = &(new DesktopCallOut(std::move(holder), *anchor, keyboardFocusHolder))->callout();
    if (onOpened) onOpened(*callout_);
    raw->setWantsKeyboardFocus(true);
    raw->grabKeyboardFocus();
}

void PopoverHost::close() {
    if (holder_ != nullptr && keys_) holder_->content().removeKeyListener(keys_.get());
    holder_ = nullptr;
    kind_.reset();
    if (auto* box = callout_.getComponent()) {
        callout_ = nullptr;
        // Out of its modal state and hidden now, as JUCE's dismiss() does only at a message it posts:
        // the window's keys reach the window again at once. Deleted by JUCE once out of its modal state.
        box->exitModalState(0);
        box->setVisible(false);
    }
    keys_.reset();
}

void PopoverHost::holderGone(Holder* holder) {
    if (holder == holder_) {
        // The user dismissed it: its flag is cleared now, so that nothing opens it again meanwhile.
        holder_ = nullptr;
        keys_.reset();
        const auto kind = kind_;
        kind_.reset();
        callout_ = nullptr;
        if (kind) provider_.dismissedByUser(*kind);
    }
    if (callout_ == nullptr && onClosed) onClosed();
}

} // namespace torvane
