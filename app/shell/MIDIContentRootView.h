#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

#include "app/engine/MIDIManager.h"
#include "app/shell/ContentView.h"
#include "platform/defaults/UserDefaults.h"
#include "platform/midi/MidiServiceSelection.h"
#include "platform/time/CallerSerialExecutor.h"
#include "ui/MessageThreadScheduler.h"

namespace torvane {

// What the window's root needs to run an engine: given by the application, or by a test (which may
// keep its own reference to look at them after the window is gone).
struct RootServices {
    std::shared_ptr<UserDefaults> defaults;
    std::shared_ptr<MidiService> midi;
    MidiBackend backend = MidiBackend::none;
};

// The window's root: owns, in this order, the main thread's scheduler, the wall clock, the user
// defaults, the MIDI service, the parsing executor and the one engine, and shows the main view on
// them. Incoming bytes are parsed on the thread that receives them (the MIDI service's), one list
// at a time: a thread of its own would cost one more wake-up for each hand-off. Everything goes
// in the reverse order: the engine first, so it disposes of its MIDI objects while the service is
// still there.
class MIDIContentRootView final : public juce::Component {
public:
    explicit MIDIContentRootView(RootServices services);
    ~MIDIContentRootView() override;

    // The real defaults file and the first MIDI service that opens (JACK, else ALSA, else none).
    static RootServices systemServices();

    MIDIManager& engine() { return *engine_; }
    ContentView& content() { return *content_; }
    MidiBackend backend() const { return backend_; }
    MessageThreadScheduler& scheduler() { return scheduler_; }

    void resized() override { content_->setBounds(getLocalBounds()); }

private:
    MessageThreadScheduler scheduler_;
    SystemWallClock clock_;
    std::shared_ptr<UserDefaults> defaults_;
    std::shared_ptr<MidiService> midi_;
    MidiBackend backend_;
    CallerSerialExecutor dispatch_;
    std::unique_ptr<MIDIManager> engine_;
    SharedTicker halfSecondTicker_{scheduler_, std::chrono::milliseconds(500)};
    std::unique_ptr<ContentView> content_;
};

} // namespace torvane
