#pragma once

#include <functional>
#include <memory>
#include <string_view>

#include "platform/midi/MidiService.h"

namespace torvane {

enum class MidiBackend { jack, alsa, none };

struct SelectedMidiService {
    MidiBackend backend = MidiBackend::none;
    // Empty for MidiBackend::none: the application runs without MIDI.
    std::unique_ptr<MidiService> service;
};

// How to open each backend; each gives nothing when its service is not there.
struct MidiServiceOpeners {
    std::function<std::unique_ptr<MidiService>()> jack;
    std::function<std::unique_ptr<MidiService>()> alsa;
};

// The choice at start-up: a running JACK server → JACK; else the ALSA sequencer if it opens; else
// none.
SelectedMidiService selectMidiService(const MidiServiceOpeners& openers);

// The same with the real backends, both opening their client under clientName. JACK is opened
// without starting a server.
SelectedMidiService selectMidiService(std::string_view clientName);

} // namespace torvane
