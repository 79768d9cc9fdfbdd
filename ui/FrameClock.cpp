#if defined(__linux__)
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1
#endif
#include "ui/FrameClock.h"

#include <algorithm>
#include <cstdint>

#include "ui/DisplayRefreshRate.h"
#include "ui/XRequestBuffer.h"

#if defined(__linux__)
#include <unistd.h>
#endif

namespace torvane {
namespace {

FrameClock* runningClock = nullptr;

} // namespace

bool FrameClock::Request::ask() {
    const auto before = state_.fetch_or(asked);
    if ((before & closed) != 0) return false;
    if (juce::MessageManager::existsAndIsCurrentThread()) {
        if (clock_ != nullptr) clock_->stir();
        return true;
    }
    // A frame within the display's frame looks at `asked`, or a message is already on its way.
    if ((before & (asked | pacing)) != 0) return true;
    messages_.fetch_add(1, std::memory_order_relaxed);
    juce::MessageManager::callAsync([self = self_] {
        if (const auto request = self.lock(); request != nullptr && request->clock_ != nullptr) request->clock_->stir();
    });
    return true;
}

FrameClock::FrameClock()
    : request_(std::make_shared<Request>()),
      frameInterval_(std::chrono::nanoseconds(1'000'000'000LL / std::max(1, displayFrameRate()))) {
    jassert(runningClock == nullptr);
    runningClock = this;
    request_->clock_ = this;
    request_->self_ = request_;
    assumeCommonRefreshRateWhereUnreported();
    listenToTheServer();
}

FrameClock::~FrameClock() {
    request_->state_.fetch_or(Request::closed);
    request_->clock_ = nullptr;
    stopTimer();
#if defined(__linux__)
    if (serverEvents_ >= 0) {
        juce::LinuxEventLoop::unregisterFdCallback(serverEvents_);
        ::close(serverEvents_);
    }
#endif
    windows_.clear();
    runningClock = nullptr;
    assumeCommonRefreshRateWhereUnreported();
}

FrameClock* FrameClock::running() { return runningClock; }

std::uint64_t FrameClock::timerSettings() const {
#if defined(__linux__)
    return descriptorSettings();
#else
    return 0;
#endif
}


void FrameClock::listenToTheServer() {
#if defined(__linux__)
    // A second descriptor of JUCE's own connection: the message loop polls it beside JUCE's, so a
    // frame follows whatever the server sends, after JUCE has handled it.
    auto* system = juce::XWindowSystem::getInstance();
    ::Display* display = system != nullptr ? system->getDisplay() : nullptr;
    if (display == nullptr) return;
    serverEvents_ = ::dup(ConnectionNumber(display));
    if (serverEvents_ < 0) return;
    juce::LinuxEventLoop::registerFdCallback(serverEvents_, [this](int) { heardFromTheServer(); });
#endif
}

void FrameClock::heardFromTheServer() {
    // While a picture is on its way, what the server sends is mostly its word that it arrived, which
    // needs no frame of its own: a frame comes within a few of the display's anyway (the pill
    // breathes), and at the latest after this while. Anything else gets one at the display's pace.
    if (picturesOnTheirWay() > 0 || picturesOnTheirWay_ > 0) {
        picturesOnTheirWay_ = picturesOnTheirWay();
        const auto latest = std::chrono::steady_clock::now() + std::chrono::milliseconds(100);
        if (!frameBy_ || latest < *frameBy_) {
            frameBy_ = latest;
            arm();
        }
        return;
    }
    stir();
}

int FrameClock::picturesOnTheirWay() const {
    int pictures = 0;
#if defined(__linux__)
    if (auto* system = juce::XWindowSystem::getInstanceWithoutCreating()) {
        for (int i = 0; i < juce::ComponentPeer::getNumPeers(); ++i) {
            if (auto* peer = juce::ComponentPeer::getPeer(i)) {
                pictures += system->getNumPaintsPendingForWindow(
                    static_cast<::Window>(reinterpret_cast<std::uintptr_t>(peer->getNativeHandle())));
            }
        }
    }
#endif
    return pictures;
}

void FrameClock::stir() {
    if (stirred_) return;
    stirred_ = true;
    arm();
}

void FrameClock::frameAt(TimePoint when) {
    if (wanted_ && *wanted_ <= when) return;
    wanted_ = when;
    arm();
}

std::uint64_t FrameClock::attach(juce::Component* component, std::function<void()> callback) {
    const auto id = nextId_++;
    attachments_.push_back({id, component != nullptr, component, std::move(callback)});
    return id;
}

void FrameClock::detach(std::uint64_t id) {
    for (auto& attachment : attachments_) {
        if (attachment.id == id) attachment.callback = nullptr;
    }
    if (!callingAttachments_) std::erase_if(attachments_, [](const auto& attachment) { return !attachment.callback; });
}

void FrameClock::arm() {
    // What a frame asks for while it runs is looked at once, as it ends.
    if (framing_) return;
    const auto now = std::chrono::steady_clock::now();
    std::optional<TimePoint> due = wanted_;
    if (frameBy_) due = due ? std::min(*due, *frameBy_) : *frameBy_;
    if (stirred_ || asked()) due = now;
    // Every frame, whatever asked for it, comes at the earliest one display frame after the last.
    const auto earliest = lastFrame_ + frameInterval_;
    // A timer that fires later than a display frame from now does not look at what other threads
    // ask: they send a message from now on, unless one asked meanwhile.
    constexpr auto rounding = std::chrono::milliseconds(1);
    if (!due || std::max(*due, earliest) > now + frameInterval_ + rounding) {
        pace(false);
        if (asked()) due = now;
        // What the last frame painted goes to the X server now, not at a frame far off (a frame
        // within the display's frame sends it, and takes the server's word, as it looks whether
        // the window may paint).
        sendPictures();
    }
    if (!due) {
        stopTimer();
        armedFor_.reset();
        return;
    }
    due = std::max({*due, now, earliest});
    if (*due <= now + frameInterval_ + rounding) pace(true);
    // A timer set for that time, or within its millisecond of rounding after, stays.
    if (isTimerRunning() && armedFor_ && *armedFor_ >= *due && *armedFor_ <= *due + rounding) return;
    const auto wait = std::clamp<std::int64_t>(std::chrono::ceil<std::chrono::milliseconds>(*due - now).count(), 1, 60'000);
    startTimer(static_cast<int>(wait));
    armedFor_ = now + std::chrono::milliseconds(wait);
}

void FrameClock::pace(bool pacing) {
    auto& state = request_->state_;
    if (pacing) {
        state.fetch_or(Request::pacing);
        return;
    }
    // Cleared only while nobody asked: an asker that still saw the clock pacing is answered by the
    // caller, who looks at `asked` after this.
    auto current = state.load();
    while ((current & Request::pacing) != 0 && (current & Request::asked) == 0 &&
           !state.compare_exchange_weak(current, current & ~Request::pacing)) {
    }
}

void FrameClock::watchWindows() {
    std::erase_if(windows_, [](const auto& watch) { return !watch.isWatching(); });
    auto& desktop = juce::Desktop::getInstance();
    for (int i = 0; i < desktop.getNumComponents(); ++i) {
        auto* window = desktop.getComponent(i);
        const bool watched = std::any_of(windows_.begin(), windows_.end(), [&](const auto& watch) {
            return watch.watches(*window);
        });
        if (!watched) windows_.emplace_back(*window, [this](juce::Rectangle<int>) {
            // What is asked while the attachments are called is painted in this same frame.
            if (!callingAttachments_) stir();
        });
    }
}

void FrameClock::timerCallback() {
    const auto now = std::chrono::steady_clock::now();
    // The timer counts whole milliseconds (JUCE's, where it stands in, now and then fires early by
    // a few): a frame due within the next millisecond is this one; one not due yet is waited for.
    const auto soon = now + std::chrono::milliseconds(1);
    // The timer starts its next period as it fires: while frames follow one another at the
    // display's pace, it is left to run.
    armedFor_ = now + std::chrono::milliseconds(getTimerInterval());
    // The pace allows a timer's few milliseconds of rounding and drift: a frame is not put off by them.
    const bool paced = lastFrame_ + frameInterval_ <= now + std::chrono::milliseconds(3);
    if (!paced || !(stirred_ || asked() || (wanted_ && *wanted_ <= soon) || (frameBy_ && *frameBy_ <= soon))) {
        arm();
        return;
    }
    if (wanted_ && *wanted_ <= soon) wanted_.reset();
    stirred_ = false;
    // What is asked from now on, during this frame too, is answered by the next.
    const bool askedFromAnotherThread = (request_->state_.fetch_and(~Request::asked) & Request::asked) != 0;
    frameBy_.reset();
    lastFrame_ = now;
    ++frames_;
    framing_ = true;
    watchWindows();

    callingAttachments_ = true;
    // By index: an attachment may come while the others are called, and is called in this frame.
    for (std::size_t i = 0; i < attachments_.size(); ++i) {
        auto* component = attachments_[i].component.getComponent();
        if (!attachments_[i].callback) continue;
        if (attachments_[i].onScreenOnly && (component == nullptr || component->getPeer() == nullptr)) continue;
        const auto callback = attachments_[i].callback;
        callback();
    }
    callingAttachments_ = false;
    std::erase_if(attachments_, [](const auto& attachment) { return !attachment.callback; });

    // A window whose last picture has not arrived yet is looked at again at the next frame.
    if (!paintWhatWaitsInEveryWindow()) stir();
    picturesOnTheirWay_ = picturesOnTheirWay();
    framing_ = false;
    // While frames asked by other threads (a flood of messages) come at the display's pace, the
    // timer runs one more period: what goes on asks again within it, and a timer left running is no
    // timer set anew. A period that brings nothing sets it for what is wanted next, or stops it.
    // Frames that come for other reasons (an animation's next phase) set it for what comes next.
    const auto period = static_cast<int>(std::chrono::ceil<std::chrono::milliseconds>(frameInterval_).count());
    if (askedFromAnotherThread && isTimerRunning() && getTimerInterval() == period && armedFor_ &&
        (!wanted_ || *wanted_ >= *armedFor_)) {
        pace(true);
        return;
    }
    arm();
}

void FrameClock::sendPictures() {
#if defined(__linux__)
    // JUCE leaves a window's new picture in the connection's buffer; its own frame timer flushes it
    // at the next tick, a display frame later, as it looks for the server's word that the last one
    // arrived. Where the next frame is far off (or none comes), the pictures go now.
    // Only where something waits.
    auto* system = juce::XWindowSystem::getInstanceWithoutCreating();
    ::Display* display = system != nullptr ? system->getDisplay() : nullptr;
    if (display != nullptr && requestsWaitToBeSent(display)) {
        juce::XWindowSystemUtilities::ScopedXLock lock;
        sendWaitingRequests(display);
        ++flushes_;
    }
#endif
}

bool paintWhatWaits(juce::ComponentPeer& peer) {
#if defined(__linux__)
    // A window paints no more while its last picture is still on its way to the server (shared
    // memory): the server's word that it arrived is taken first.
    auto* system = juce::XWindowSystem::getInstanceWithoutCreating();
    const auto window = static_cast<::Window>(reinterpret_cast<std::uintptr_t>(peer.getNativeHandle()));
    if (system != nullptr && window != 0) {
        system->processPendingPaintsForWindow(window);
        if (system->getNumPaintsPendingForWindow(window) > 0) return false;
    }
#endif
    peer.performAnyPendingRepaintsNow();
    return true;
}

bool paintWhatWaitsInEveryWindow() {
    bool all = true;
    for (int i = 0; i < juce::ComponentPeer::getNumPeers(); ++i) {
        if (auto* peer = juce::ComponentPeer::getPeer(i)) all = paintWhatWaits(*peer) && all;
    }
    return all;
}

FrameAttachment::FrameAttachment(juce::Component* component, std::function<void()> callback) {
    if (auto* clock = FrameClock::running()) {
        clock_ = clock->request();
        id_ = clock->attach(component, std::move(callback));
        clock->stir();
    } else if (component != nullptr) {
        vblank_ = juce::VBlankAttachment(component, std::move(callback));
    }
}

FrameAttachment::~FrameAttachment() { release(); }

FrameAttachment::FrameAttachment(FrameAttachment&& other) noexcept
    : clock_(std::move(other.clock_)), id_(std::exchange(other.id_, 0)), vblank_(std::move(other.vblank_)) {}

FrameAttachment& FrameAttachment::operator=(FrameAttachment&& other) noexcept {
    if (this != &other) {
        release();
        clock_ = std::move(other.clock_);
        id_ = std::exchange(other.id_, 0);
        vblank_ = std::move(other.vblank_);
    }
    return *this;
}

void FrameAttachment::wantNextFrame() {
    if (auto* clock = attachedClock()) clock->stir();
}

void FrameAttachment::wantFrameAt(FrameClock::TimePoint when) {
    if (auto* clock = attachedClock()) clock->frameAt(when);
}

FrameClock* FrameAttachment::attachedClock() const { return id_ != 0 && clock_ ? clock_->clock() : nullptr; }

void FrameAttachment::release() {
    if (auto* clock = attachedClock()) clock->detach(id_);
    id_ = 0;
    clock_.reset();
    vblank_ = juce::VBlankAttachment();
}

} // namespace torvane
