#include "app/shell/MainWindow.h"

#include "platform/text/LocalTimeText.h"

#include <cmath>

#include <X11/Xlib.h>

#include "app/settings/SettingsPopover.h"
#include "app/shell/WindowActivation.h"
#include "app/shell/WindowMaximised.h"
#include "ui/X11Connection.h"
#include "ui/DisplayRefreshRate.h"
#include "ui/KeyboardFocus.h"
#include "ui/MIDIPalette.h"

namespace torvane {
namespace {

int points(double length) { return static_cast<int>(std::ceil(std::min(length, 32768.0))); }

} // namespace

MainWindow::MainWindow(RootServices services)
    : juce::DocumentWindow("Torvane", MIDIPalette::dark035(),
                           juce::DocumentWindow::minimiseButton | juce::DocumentWindow::closeButton, false),
      root_(std::make_unique<MIDIContentRootView>(std::move(services))),
      accessor_(root_->scheduler()),
      keyboardReturn_(root_->scheduler()) {
    // The window's style is set before it goes on the desktop: JUCE replaces a desktop window whose
    // style changes with a new one, and shows it at once, at no size yet.
    setUsingNativeTitleBar(true);
    setResizable(true, false);
    addToDesktop();
    // Opaque (its background colour), and its views paint every pixel they repaint opaquely: the
    // window's repaints need no clear first.
    getProperties().set("repaintsWithoutClearing", true);
    auto& content = root_->content();
    content.isFullScreen = [this] { return isFullScreen(); };
    setContentNonOwned(root_.get(), false);
    // The size that shows the layout, within the screen, before the window is shown.
    const auto first = content.actions().windowLayoutRequest();
    const auto fitted = first.fittedWindowSize();
    const auto area = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay()->userArea;
    centreWithSize(std::min(points(fitted.width), area.getWidth()), std::min(points(fitted.height), area.getHeight()));
    content.onLayoutRequest = [this](const TorvaneWindowLayoutRequest& request) {
        accessor_.update(getPeer() != nullptr ? static_cast<WindowHost*>(this) : nullptr,
                         root_->content().state().pinWindow, request);
    };
    keys_ = std::make_unique<MainWindowKeys>(
        root_->scheduler(),
        [this] {
            auto context = root_->content().keyContext();
            auto* peer = getPeer();
            context.focus = peer != nullptr && peer->isFocused() ? KeyContext::Focus::mainWindow : KeyContext::Focus::elsewhere;
            context.isApplicationActive = juce::Process::isForegroundProcess();
            return context;
        },
        [this](const KeyDecision& decision) { root_->content().perform(decision); });
    addKeyListener(keys_.get());
    // The settings popover; its dialogs and notices float above a pinned window, else they would
    // open behind it.
    chooser_ = std::make_unique<JuceSaveFileChooser>(*this, [this] { return isFloating(); });
    alerts_ = std::make_unique<AlertSetupDialogPresenter>(*this, [this] { return isFloating(); }, keyboardReturn_);
    setupDialogs_ = std::make_unique<UserSetupDialogs>(root_->engine(), *alerts_, [] {
        return UserSetupDialogs::defaultUserSetupName(shortLocalTime(juce::Time::currentTimeMillis() / 1000.0));
    });
    content.makeSettings = [this]() -> std::unique_ptr<juce::Component> {
        auto& root = *root_;
        SettingsPopoverContent::Services settings{
            root.engine(),
            *chooser_,
            [this](const std::string& title, const std::string& message) {
                SetupDialogRequest notice;
                notice.style = SetupDialogRequest::Style::warning;
                notice.message = title;
                notice.informativeText = message;
                notice.buttons = {"OK"};
                notice.escapeAnswer = 1000;
                alerts_->present(std::move(notice), [](const SetupDialogAnswer&) {});
            },
            [](const std::string& text) { juce::SystemClipboard::copyTextToClipboard(juce::String::fromUTF8(text.c_str())); },
            &root.content().startup(),
            TORVANE_SUPPORT_MAIL,
            TORVANE_WEB_SITE,
            [this](const TorvaneSetup& setup) { root_->content().actions().applyUserSetup(setup); },
            setupDialogs_.get()};
        return std::make_unique<SettingsPopoverContent>(std::move(settings), root.content().metrics());
    };
    content.refreshSettings = [this](juce::Component& settings) {
        if (auto* popover = dynamic_cast<SettingsPopoverContent*>(&settings)) popover->refresh(root_->content().metrics());
    };
    // A popover takes the keys while it is open: it gets a listener of its own, deciding by the same
    // table with the popover as the focus.
    root_->content().popovers().keyListeners = [this](KeyContext::Focus focus) -> std::unique_ptr<juce::KeyListener> {
        return std::make_unique<MainWindowKeys>(
            root_->scheduler(),
            [this, focus] {
                auto context = root_->content().keyContext();
                context.focus = focus;
                context.isApplicationActive = juce::Process::isForegroundProcess();
                return context;
            },
            [this](const KeyDecision& decision) { root_->content().perform(decision); });
    };
    // Once a popover or a menu has gone, the window takes the keyboard back where no window manager
    // handed it on (it fell to the root window), so that its keys work again without a click.
    root_->content().popovers().onClosed = [this] { keyboardReturn_.afterClosing(*this, {}); };
    root_->content().logPanel().onMenuClosed = [this] { keyboardReturn_.afterClosing(*this, {}); };
    root_->content().popovers().keyboardFocusHolder = [] { return torvane::keyboardFocusHolder(); };
    root_->content().popovers().onOpened = [this](juce::Component& callout) { tooltips_.watch(callout); };
    tooltips_.watch(*this);
    // The window manager's "always on top" is the user's word: the pin follows it.
    pinning_.onChangedOutside = [this](bool above) { root_->content().setPinWindow(above); };
    setVisible(true);
}

MainWindow::~MainWindow() {
    if (watchedConnection_ >= 0) juce::LinuxEventLoop::unregisterFdCallback(watchedConnection_);
    root_->content().popovers().onClosed = nullptr;
    root_->content().logPanel().onMenuClosed = nullptr;
    root_->content().popovers().onOpened = nullptr;
    root_->content().popovers().keyboardFocusHolder = nullptr;
    keyboardReturn_.cancel();
    removeKeyListener(keys_.get());
    root_->content().onLayoutRequest = nullptr;
    pinning_.onChangedOutside = nullptr;
    clearContentComponent();
    setupDialogs_.reset();
    root_.reset();
}

void MainWindow::closeButtonPressed() { juce::JUCEApplication::getInstance()->systemRequestedQuit(); }

void MainWindow::showAgain() {
    auto* peer = getPeer();
    if (peer == nullptr) return;
    // Its open dialog and popover come up with it, the lowest first: raised alone, it would cover them.
    std::vector<unsigned long> over;
    auto& modals = *juce::ModalComponentManager::getInstance();
    for (int i = modals.getNumModalComponents(); --i >= 0;) {
        auto* modal = modals.getModalComponent(i);
        if (modal != nullptr && modal != this && modal->isVisible() && modal->getPeer() != nullptr) {
            over.push_back(reinterpret_cast<unsigned long>(modal->getPeer()->getNativeHandle()));
        }
    }
    activateWindow(reinterpret_cast<unsigned long>(peer->getNativeHandle()), over);
    // Its round trip read what the server had reported meanwhile, which wakes no one now.
    readWindowState();
}

void MainWindow::resized() {
    juce::DocumentWindow::resized();
    accessor_.windowDidResize();
}

void MainWindow::visibilityChanged() {
    // Restored from minimised under an open dialog, the window would bring itself to the front with
    // the keyboard (JUCE's top-level windows do as they show again): the window manager activated
    // it over the dialog, and the keyboard went to the window, which the dialog blocks, so that what
    // was typed into the dialog went nowhere. The window manager brings the dialog back with it; the
    // dialog keeps the keyboard.
    if (isShowing() && isCurrentlyBlockedByAnotherModalComponent()) return;
    juce::DocumentWindow::visibilityChanged();
}

void MainWindow::parentSizeChanged() {
    // Before the window next reads its display's rate, at its next move or resize.
    assumeCommonRefreshRateWhereUnreported();
    juce::DocumentWindow::parentSizeChanged();
}

WindowRect MainWindow::frame() const {
    const auto bounds = getBounds();
    return {static_cast<double>(bounds.getX()), static_cast<double>(bounds.getY()),
            static_cast<double>(bounds.getWidth()), static_cast<double>(bounds.getHeight())};
}

WindowRect MainWindow::visibleFrame() const {
    const auto* display = juce::Desktop::getInstance().getDisplays().getDisplayForRect(getScreenBounds());
    auto area = display != nullptr ? display->userArea : getBounds();
    if (auto* peer = getPeer()) {
        if (const auto border = peer->getFrameSizeIfPresent()) area = border->subtractedFrom(area);
    }
    return {static_cast<double>(area.getX()), static_cast<double>(area.getY()), static_cast<double>(area.getWidth()),
            static_cast<double>(area.getHeight())};
}

void MainWindow::setSizeLimits(LayoutSize minimum, LayoutSize maximum) {
    const int minWidth = points(minimum.width);
    const int minHeight = points(minimum.height);
    const int maxWidth = points(maximum.width);
    const int maxHeight = points(maximum.height);
    if (auto* constrainer = getConstrainer();
        constrainer != nullptr && constrainer->getMinimumWidth() == minWidth &&
        constrainer->getMinimumHeight() == minHeight && constrainer->getMaximumWidth() == maxWidth &&
        constrainer->getMaximumHeight() == maxHeight) {
        return;
    }
    setResizeLimits(minWidth, minHeight, maxWidth, maxHeight);
}

void MainWindow::setFrame(WindowRect frame) {
    const auto bounds = juce::Rectangle<double>(frame.x, frame.y, frame.width, frame.height).toNearestInt();
    // Every size the accessor sets is a fit, which a maximised window would not take. (Where the
    // window has that size already nothing is asked: the window manager would give it back the
    // size it had before it was maximised.)
    if (auto* peer = getPeer(); peer != nullptr && bounds != getBounds()) {
        dropMaximisedState(reinterpret_cast<unsigned long>(peer->getNativeHandle()));
    }
    setBounds(bounds);
}

void MainWindow::setFloating(bool floating) {
    auto* peer = getPeer();
    if (peer == nullptr) return;
    pinning_.update(reinterpret_cast<unsigned long>(peer->getNativeHandle()), floating, [this] { return isShowing(); });
    watchWindowState();
}

// The window manager or the user may change the pinned state at any time: the server's report of
// it wakes the message thread, which takes it in (the pinning reads every report waiting). Nothing
// polls.
void MainWindow::watchWindowState() {
    if (watchedConnection_ >= 0) return;
    Display* const x = x11Connection();
    if (x == nullptr) return;
    watchedConnection_ = ConnectionNumber(x);
    juce::LinuxEventLoop::registerFdCallback(watchedConnection_, [this](int) { readWindowState(); });
}

void MainWindow::readWindowState() {
    Display* const x = x11Connection();
    if (x == nullptr) return;
    if (getPeer() != nullptr) {
        setFloating(pinning_.isAbove());
    } else {
        while (XPending(x) > 0) {
            XEvent event;
            XNextEvent(x, &event);
        }
    }
}

} // namespace torvane
