/*
 * Checks which MIDI backend is selected when a JACK server runs and when the default server name
 * belongs to none.
 */
#include <gtest/gtest.h>

#include <jack/jack.h>
#include <unistd.h>

#include "JackServerProcess.h"
#include "platform/midi/MidiServiceSelection.h"

namespace torvane {
namespace {

TEST(MidiServiceSelectionWithJack, ARunningServerIsChosen) {
    const auto selected = selectMidiService("Torvane Client");
    EXPECT_EQ(selected.backend, MidiBackend::jack);
    ASSERT_NE(selected.service, nullptr);
    EXPECT_TRUE(selected.service->createClient("Torvane Client", {}).ok());
}

TEST(MidiServiceSelectionWithJack, WithoutAServerNoneIsStartedAndThisMachineHasNoSequencer) {
    // A server name nobody runs: JACK must not start one.
    const std::string name = testing::JackServerProcess::uniqueName("torvane-absent");
    // The variable stays set for the rest of the process, so whatever needs the running server has
    // to come earlier or run in another process.
    setenv("JACK_DEFAULT_SERVER", name.c_str(), 1);
    const auto selected = selectMidiService("Torvane Client");
    EXPECT_NE(selected.backend, MidiBackend::jack);
    // With a sequencer device present, another backend may be chosen, and only JACK is ruled out.
    if (access("/dev/snd/seq", F_OK) != 0) {
        EXPECT_EQ(selected.backend, MidiBackend::none);
    }
    jack_status_t status{};
    // JackNoStartServer keeps this probe from starting the very server whose absence it checks.
    jack_client_t* probe = jack_client_open("probe", static_cast<jack_options_t>(JackNoStartServer | JackServerName), &status,
                                            name.c_str());
    EXPECT_EQ(probe, nullptr) << "no server was started";
    if (probe) jack_client_close(probe);
}

} // namespace
} // namespace torvane
