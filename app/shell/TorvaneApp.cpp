#include <juce_gui_basics/juce_gui_basics.h>

#if JUCE_LINUX
#include <pthread.h>
#include <signal.h>
#include <sys/signalfd.h>
#include <unistd.h>
#endif

#include <csignal>
#include <iostream>
#include <memory>

#include "app/shell/MainWindow.h"
#include "app/shell/SingleInstance.h"
#include "ui/FrameClock.h"

namespace torvane {
namespace {

#if JUCE_LINUX

sigset_t quitSignals() {
    sigset_t signals;
    ::sigemptyset(&signals);
    ::sigaddset(&signals, SIGINT);
    ::sigaddset(&signals, SIGTERM);
    return signals;
}

// Ctrl-C in the terminal or a service manager's stop quits as closing the window does. The quit
// signals are blocked on every thread, from before any but the message thread starts, and the
// message loop reads them from a signalfd, so nothing polls for them. One that was sent stays
// pending until the message thread reads it: a start that quits knows of it before taking in a
// later start that came after it, whichever thread the kernel would have handed it to.
[[maybe_unused]] const int quitSignalsBlocked = [] {
    const auto signals = quitSignals();
    return ::pthread_sigmask(SIG_BLOCK, &signals, nullptr);
}();

bool quitSignalled = false;

bool quitSignalCame() {
    if (quitSignalled) return true;
    sigset_t pending;
    return ::sigpending(&pending) == 0 && (::sigismember(&pending, SIGINT) == 1 || ::sigismember(&pending, SIGTERM) == 1);
}

class QuitSignalWatcher final {
public:
    QuitSignalWatcher() {
        const auto signals = quitSignals();
        descriptor_ = ::signalfd(-1, &signals, SFD_NONBLOCK | SFD_CLOEXEC);
        if (descriptor_ < 0) {
            ::pthread_sigmask(SIG_UNBLOCK, &signals, nullptr);  // then Ctrl-C at least ends it
            return;
        }
        juce::LinuxEventLoop::registerFdCallback(descriptor_, [](int fd) {
            signalfd_siginfo info{};
            while (::read(fd, &info, sizeof info) == static_cast<ssize_t>(sizeof info)) quitSignalled = true;
            if (quitSignalled) juce::JUCEApplication::getInstance()->systemRequestedQuit();
        });
    }
    ~QuitSignalWatcher() {
        if (descriptor_ < 0) return;
        juce::LinuxEventLoop::unregisterFdCallback(descriptor_);
        ::close(descriptor_);
    }
    QuitSignalWatcher(const QuitSignalWatcher&) = delete;
    QuitSignalWatcher& operator=(const QuitSignalWatcher&) = delete;

private:
    int descriptor_ = -1;
};

#else

volatile std::sig_atomic_t quitSignalled = 0;

extern "C" void onQuitSignal(int) { quitSignalled = 1; }

bool quitSignalCame() { return quitSignalled != 0; }

// Ctrl-C in the terminal or a service manager's stop quits as closing the window does: the
// handler only raises a flag, which the message thread looks at ten times a second.
class QuitSignalWatcher final : private juce::Timer {
public:
    QuitSignalWatcher() {
        std::signal(SIGINT, onQuitSignal);
        std::signal(SIGTERM, onQuitSignal);
        startTimer(100);
    }
    ~QuitSignalWatcher() override { stopTimer(); }

private:
    void timerCallback() override {
        if (quitSignalled != 0) juce::JUCEApplication::getInstance()->systemRequestedQuit();
    }
};

#endif

} // namespace

// The application: one window; closing it quits. One instance per user: a second start says so,
// shows the first one's window and ends (JUCE hands nothing from one start to another on Linux).
class TorvaneApp final : public juce::JUCEApplication {
public:
    const juce::String getApplicationName() override { return "Torvane"; }
    const juce::String getApplicationVersion() override { return "1.0"; }
    bool moreThanOneInstanceAllowed() override { return true; }

    void initialise(const juce::String&) override {
        signals_ = std::make_unique<QuitSignalWatcher>();
        claim();
    }

    void shutdown() override {
        giveUpClaim();
        stopAwaitingFirst();
        window_.reset();
        frames_.reset();
        signals_.reset();
        instance_.reset();
    }

    void systemRequestedQuit() override {
        giveUpClaim();
        quit();
    }
    // JUCE's hook for a later start, which it never calls on Linux: the socket's watch does.
    void anotherInstanceStarted(const juce::String&) override {
        if (window_ != nullptr) window_->showAgain();
    }

private:
    void claim() {
        instance_ = std::make_unique<SingleInstance>(SingleInstance::userFolder());
        if (instance_->isFirst()) {
            start();
            return;
        }
        if (firstAwaitedUntil_ == 0) firstAwaitedUntil_ = juce::Time::getMillisecondCounter() + 20000;
        awaitFirst();
    }

    void start() {
        juce::LookAndFeel::getDefaultLookAndFeel().setColour(juce::TooltipWindow::backgroundColourId,
                                                             juce::Colour(0xff1d2024));
        frames_ = std::make_unique<FrameClock>();
        auto services = MIDIContentRootView::systemServices();
        window_ = std::make_unique<MainWindow>(std::move(services));
        watchLaterStarts();
    }

    // A later start: ends once the first one has taken it in. Where that one quits meanwhile, or is
    // between giving up its socket and its lock, this start claims again. A first start that never
    // answers is taken as running, after a while.
    void awaitFirst() {
        answer_ = instance_->tellFirst();
        if (answer_ >= 0) {
            juce::LinuxEventLoop::registerFdCallback(answer_, [this](int) { heardFromFirst(); });
        }
        const auto now = juce::Time::getMillisecondCounter();
        if (now >= firstAwaitedUntil_) {
            alreadyRunning();
            return;
        }
        claimAgain_.startTimer(answer_ >= 0 ? static_cast<int>(firstAwaitedUntil_ - now) : 50);
    }

    void heardFromFirst() {
        const auto takenIn = SingleInstance::wasTakenIn(answer_);
        if (!takenIn) return;
        stopAwaitingFirst();
        if (*takenIn) {
            alreadyRunning();
            return;
        }
        claim();
    }

    void stopAwaitingFirst() {
        claimAgain_.stopTimer();
        if (answer_ < 0) return;
        juce::LinuxEventLoop::unregisterFdCallback(answer_);
        ::close(answer_);
        answer_ = -1;
    }

    void alreadyRunning() {
        stopAwaitingFirst();
        std::cerr << "Torvane is already running." << std::endl;
        setApplicationReturnValue(0);
        quit();
    }

    // A later start that connects from now on is not answered, and the next one is the first.
    void giveUpClaim() {
        if (instance_ == nullptr || !instance_->isFirst()) return;
        if (instance_->socket() >= 0) juce::LinuxEventLoop::unregisterFdCallback(instance_->socket());
        instance_->giveUp();
    }

    // A later start connects to the first one's socket, which wakes the message thread. One that
    // comes once a quit was asked for is not taken in.
    void watchLaterStarts() {
        if (instance_->socket() < 0) return;
        juce::LinuxEventLoop::registerFdCallback(instance_->socket(), [this](int) {
            if (quitSignalCame()) {
                systemRequestedQuit();
                return;
            }
            if (instance_->takeLaterStarts() > 0) anotherInstanceStarted({});
        });
    }

    struct ClaimAgain final : juce::Timer {
        explicit ClaimAgain(TorvaneApp& app) : app_(app) {}
        void timerCallback() override {
            stopTimer();
            app_.stopAwaitingFirst();
            app_.claim();
        }
        TorvaneApp& app_;
    };

    std::unique_ptr<SingleInstance> instance_;
    std::unique_ptr<QuitSignalWatcher> signals_;
    std::unique_ptr<FrameClock> frames_;
    std::unique_ptr<MainWindow> window_;
    int answer_ = -1;  // a later start's connection to the first one
    juce::uint32 firstAwaitedUntil_ = 0;
    ClaimAgain claimAgain_{*this};
};

} // namespace torvane

START_JUCE_APPLICATION(torvane::TorvaneApp)
