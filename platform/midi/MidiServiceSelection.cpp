/*
 * Runs the openers in order and stops at the first that yields a service, so ALSA is not opened
 * once JACK has been.
 */
#include "platform/midi/MidiServiceSelection.h"

#include <string>

#include "platform/midi/alsa/AlsaMidiService.h"
#include "platform/midi/jack/JackMidiService.h"

namespace torvane {

SelectedMidiService selectMidiService(const MidiServiceOpeners& openers) {
    // Calling an empty std::function throws, so an unset opener counts as an absent backend.
    if (openers.jack) {
        if (auto service = openers.jack()) return {MidiBackend::jack, std::move(service)};
    }
    if (openers.alsa) {
        if (auto service = openers.alsa()) return {MidiBackend::alsa, std::move(service)};
    }
    return {};
}

SelectedMidiService selectMidiService(std::string_view clientName) {
    const std::string name(clientName);
    // The openers hold name by reference, which works because they run before this function
    // returns.
    return selectMidiService(MidiServiceOpeners{
        [&] { return std::unique_ptr<MidiService>(JackMidiService::open(name)); },
        [&] { return std::unique_ptr<MidiService>(AlsaMidiService::open(name)); },
    });
}

} // namespace torvane
