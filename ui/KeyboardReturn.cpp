#include "ui/KeyboardReturn.h"

#include <chrono>
#include <utility>

#include "ui/KeyboardFocus.h"
#include "ui/XEventsReadMeanwhile.h"

namespace torvane {
namespace {

bool isIn(const juce::Component* focused, const juce::Component& window) {
    return focused != nullptr && focused->getTopLevelComponent() == &window;
}

} // namespace

KeyboardReturn::~KeyboardReturn() { cancel(); }

void KeyboardReturn::afterClosing(juce::Component& component, std::function<void()> whenBack) {
    cancel();
    auto* peer = component.getPeer();
    if (!component.isShowing() || peer == nullptr) return;
    const auto holder = keyboardFocusHolder();
    auto* window = component.getTopLevelComponent();
    const auto* focused = juce::Component::getCurrentlyFocusedComponent();
    const bool windowHasIt = holder == KeyboardFocusHolder::thisApplication && isIn(focused, *window);
    if (windowHasIt || holder == KeyboardFocusHolder::anotherApplication) {
        if (whenBack) whenBack();
        return;
    }
    window_ = window;
    whenBack_ = std::move(whenBack);
    juce::Desktop::getInstance().addFocusChangeListener(this);
    peer->grabFocus();
    polls_ = 0;
    serverGaveIt_ = false;
    poll_ = scheduler_.repeatEvery(std::chrono::milliseconds(50), [this] { poll(); });
}

// A window manager may hand the keyboard back to a window that had it all along, without a word: once
// the server gives it to the window, whatever word it sent of that has come a turn later, and then
// the window has it. Whatever happens, the step runs after a while.
void KeyboardReturn::poll() {
    // The window's word that it has the keyboard back may wait in Xlib's queue until the next key,
    // and then hand the keyboard to the component that had it before.
    handleXEventsReadMeanwhile();
    if (!poll_.isActive()) return;  // the focus the events brought finished the wait
    if (window_ == nullptr) {       // the window went meanwhile: there is nothing to wait for
        cancel();
        return;
    }
    if (serverGaveIt_ || ++polls_ >= 40) {
        finish();
        return;
    }
    if (auto* peer = window_->getPeer()) serverGaveIt_ = holdsKeyboardFocus(*peer);
}

void KeyboardReturn::cancel() {
    juce::Desktop::getInstance().removeFocusChangeListener(this);
    poll_ = {};
    whenBack_ = nullptr;
    window_ = nullptr;
}

void KeyboardReturn::globalFocusChanged(juce::Component* focused) {
    if (window_ != nullptr && isIn(focused, *window_)) finish();
}

void KeyboardReturn::finish() {
    auto step = std::move(whenBack_);
    const bool windowStands = window_ != nullptr;
    cancel();
    if (step && windowStands) step();
}

} // namespace torvane
