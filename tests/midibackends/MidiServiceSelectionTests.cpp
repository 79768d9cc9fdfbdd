/*
 * Checks the order in which MIDI services are tried: each opener returns a service or null, and
 * the first that returns one decides the backend. In-memory services stand in for the real ones.
 */
#include <gtest/gtest.h>

#include "platform/midi/MidiServiceSelection.h"
#include "platform/midi/memory/MemoryMidiService.h"

namespace torvane {
namespace {

TEST(MidiServiceSelection, PrefersJackThenAlsaThenNone) {
    const auto available = [] { return std::unique_ptr<MidiService>(std::make_unique<MemoryMidiService>()); };
    const auto missing = [] { return std::unique_ptr<MidiService>(); };
    struct Case {
        bool jack;
        bool alsa;
        MidiBackend expected;
    };
    for (const Case c : {Case{true, true, MidiBackend::jack}, Case{false, true, MidiBackend::alsa},
                         Case{false, false, MidiBackend::none}}) {
        int alsaOpened = 0;
        const auto selected = selectMidiService(MidiServiceOpeners{
            c.jack ? std::function(available) : std::function(missing),
            [&] {
                // Counts the calls, because the result alone would not show whether ALSA was
                // opened and then dropped in favour of JACK.
                ++alsaOpened;
                return c.alsa ? available() : missing();
            },
        });
        EXPECT_EQ(selected.backend, c.expected);
        EXPECT_EQ(selected.service != nullptr, c.expected != MidiBackend::none);
        EXPECT_EQ(alsaOpened, c.jack ? 0 : 1) << "ALSA is not opened when JACK runs";
    }
}

} // namespace
} // namespace torvane
