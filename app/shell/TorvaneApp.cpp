#include <juce_gui_basics/juce_gui_basics.h>

#if JUCE_LINUX
#include <fcntl.h>
#include <signal.h>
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

// Ctrl-C in the terminal or a service manager's stop quits as closing the window does: the handler
// only writes a byte into a pipe that the message loop watches, so nothing polls for it.
int quitPipe[2] = {-1, -1};
// Raised by the signal too: a later start that comes meanwhile is not taken in by a start that quits.
volatile std::sig_atomic_t quitSignalled = 0;

extern "C" void onQuitSignal(int) {
    quitSignalled = 1;
    const char byte = 'q';
    [[maybe_unused]] const auto written = ::write(quitPipe[1], &byte, 1);
}

// Whether a quit signal came: handled, or still waiting to be delivered to one of the threads (the
// message thread may take a later start in while another thread is yet to run the handler).
bool quitSignalCame() {
    if (quitSignalled != 0) return true;
    sigset_t pending;
    return ::sigpending(&pending) == 0 && (::sigismember(&pending, SIGINT) == 1 || ::sigismember(&pending, SIGTERM) == 1);
}

class QuitSignalWatcher final {
public:
    QuitSignalWatcher() {
        if (::pipe2(quitPipe, O_CLOEXEC | O_NONBLOCK) != 0) return;
        juce::LinuxEventLoop::registerFdCallback(quitPipe[0], [](int fd) {
            char bytes[16];
            while (::read(fd, bytes, sizeof bytes) > 0) {
            }
            juce::JUCEApplication::getInstance()->systemRequestedQuit();
        });
        std::signal(SIGINT, onQuitSignal);
        std::signal(SIGTERM, onQuitSignal);
    }
    ~QuitSignalWatcher() {
        if (quitPipe[0] < 0) return;
        std::signal(SIGINT, SIG_DFL);
        std::signal(SIGTERM, SIG_DFL);
        juce::LinuxEventLoop::unregisterFdCallback(quitPipe[0]);
        ::close(quitPipe[0]);
        ::close(quitPipe[1]);
        quitPipe[0] = quitPipe[1] = -1;
    }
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

    void initialise(const juce::String&) override { claim(); }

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
        signals_ = std::make_unique<QuitSignalWatcher>();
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
