#include "ui/HoverTooltips.h"

#include <algorithm>
#include <tuple>

namespace torvane {
namespace {

// JUCE's tooltip window looks at the pointer at this interval (it starts its timer so, once).
constexpr int tooltipTimerMilliseconds = 123;

// JUCE keeps the timers of its tooltip window and of the desktop's global mouse listeners as
// private bases; a C-style cast reaches an inaccessible base as a static_cast would an accessible one.
juce::Timer& timerOf(juce::TooltipWindow& window) { return *(juce::Timer*)(&window); }
juce::Timer& timerOf(juce::Desktop& desktop) { return *(juce::Timer*)(&desktop); }

} // namespace

HoverTooltips::HoverTooltips(int millisecondsBeforeTipAppears, juce::Component* parent)
    : delay_(millisecondsBeforeTipAppears), parent_(parent) {}

HoverTooltips::~HoverTooltips() {
    stopTimer();
    alive_.reset();
    for (auto& window : watched_) {
        auto* component = window.getComponent();
        if (component == nullptr) continue;
        component->removeMouseListener(this);
    }
    repaints_.clear();
}

void HoverTooltips::watch(juce::Component& window) {
    std::erase_if(watched_, [](const auto& component) { return component == nullptr; });
    window.addMouseListener(this, true);
    std::erase_if(repaints_, [](const auto& watch) { return !watch.isWatching(); });
    // A window that keeps an image of its own is not watched for repaints: over it, the tooltip
    // window follows a pointer at rest too.
    repaints_.emplace_back(window, [this, &window](juce::Rectangle<int> area) {
        // Whether the window is minimised is not asked: on X11 that is a round trip to the server,
        // and a flood of rows under the pointer makes dozens of repaints a frame.
        if (resting_ && window.localAreaToGlobal(area).contains(pointer_) && window.isVisible() &&
            window.getPeer() != nullptr) {
            lookAgain();
        }
    });
    watched_.emplace_back(&window);
    if (window.isMouseOver(true)) stir(juce::Desktop::getMousePosition());
}

bool HoverTooltips::isFollowing() const {
    return tooltips_ != nullptr && timerOf(*tooltips_).isTimerRunning();
}

void HoverTooltips::show() {
    if (!tooltips_) tooltips_ = std::make_unique<juce::TooltipWindow>(parent_, delay_);
}

void HoverTooltips::stir(juce::Point<int> screen) {
    pointer_ = screen;
    stirredAt_ = juce::Time::getMillisecondCounter();
    show();
    if (resting_) {
        resting_ = false;
        auto& timer = timerOf(*tooltips_);
        if (!timer.isTimerRunning()) timer.startTimer(tooltipTimerMilliseconds);
    }
    if (!isTimerRunning()) startTimer(delay_);
}

void HoverTooltips::timerCallback() {
    if (std::any_of(watched_.begin(), watched_.end(), [](const auto& window) {
            return window != nullptr && !RepaintWatch::isWatched(*window) && window->isMouseOver(true);
        })) {
        return;
    }
    // At rest long enough for a tip to have appeared, and for the tooltip window to have looked
    // once more after that.
    const auto restMilliseconds = static_cast<juce::uint32>(delay_ + 2 * tooltipTimerMilliseconds + 60);
    const auto rested = juce::Time::getMillisecondCounter() - stirredAt_;
    if (rested < restMilliseconds) {
        startTimer(static_cast<int>(restMilliseconds - rested));
        return;
    }
    stopTimer();
    rest();
}

std::pair<juce::Component*, juce::String> HoverTooltips::underPointer() const {
    auto* component = juce::Desktop::getInstance().getMainMouseSource().getComponentUnderMouse();
    if (component == nullptr || !tooltips_) return {component, {}};
    return {component, tooltips_->getTipFor(*component)};
}

void HoverTooltips::lookAgain() {
    if (!resting_) return;
    const auto [component, tip] = underPointer();
    if (component != restedOn_.getComponent() || tip != restedTip_) {
        stir(pointer_);
        return;
    }
    // The move that JUCE sends after a component moved under the pointer sets the desktop's timer
    // going again: nothing changed for the tooltip window, which listens to it alone.
    timerOf(juce::Desktop::getInstance()).stopTimer();
}

void HoverTooltips::rest() {
    if (!tooltips_) return;
    resting_ = true;
    std::tie(restedOn_, restedTip_) = underPointer();
    timerOf(*tooltips_).stopTimer();
    // The desktop's timer looks for the pointer moving outside JUCE's windows, for the global mouse
    // listeners (the tooltip window alone here); the pointer rests in a watched window, whose
    // events start it again.
    timerOf(juce::Desktop::getInstance()).stopTimer();
}

void HoverTooltips::mouseEnter(const juce::MouseEvent& event) { stir(event.getScreenPosition()); }
void HoverTooltips::mouseMove(const juce::MouseEvent& event) {
    // A move to where the pointer rests is JUCE's own, after a component moved under it.
    if (resting_ && event.getScreenPosition() == pointer_) {
        lookAgain();
        return;
    }
    stir(event.getScreenPosition());
}
void HoverTooltips::mouseDown(const juce::MouseEvent& event) { stir(event.getScreenPosition()); }
void HoverTooltips::mouseUp(const juce::MouseEvent& event) { stir(event.getScreenPosition()); }
void HoverTooltips::mouseDrag(const juce::MouseEvent& event) { stir(event.getScreenPosition()); }
void HoverTooltips::mouseWheelMove(const juce::MouseEvent& event, const juce::MouseWheelDetails&) {
    stir(event.getScreenPosition());
}

void HoverTooltips::mouseExit(const juce::MouseEvent& event) {
    stir(event.getScreenPosition());
    // The pointer may only be passing on to another component of this application: looked at once
    // the exit is over and the component under it is known.
    juce::MessageManager::callAsync([alive = std::weak_ptr<HoverTooltips*>(alive_)] {
        const auto self = alive.lock();
        if (!self) return;
        if (juce::Desktop::getInstance().getMainMouseSource().getComponentUnderMouse() == nullptr) {
            (*self)->stopTimer();
            (*self)->resting_ = false;
            (*self)->tooltips_.reset();
        }
    });
}

} // namespace torvane
