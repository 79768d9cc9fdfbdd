/*
 * Sends MIDI clock from a JACK process callback and records when each tick was due. The
 * constructor prepares the port and the writer before it activates the client; from then on the
 * callback runs on JACK's thread while tests read the recorded times from theirs.
 */
#include "JackClockSource.h"

#include "JackTestPeer.h"
#include "platform/midi/jack/JackPrettyName.h"

namespace torvane::testing {

JackClockSource::JackClockSource(const std::string& name, double bpm, double floodPerSecond,
                                 const std::string& serverName) {
    client_ = openTestClient(name, serverName);
    if (client_ == nullptr) return;
    port_ = jack_port_register(client_, "out", JACK_DEFAULT_MIDI_TYPE, JackPortIsOutput, 0);
    // Port ids are reused, and a program that died may have left a name on this one.
    if (port_ != nullptr) jack::forgetPrettyName(client_, port_);
    // Has to exist before activation, since the first cycle already uses it.
    writer_.emplace(bpm, jack_get_sample_rate(client_), floodPerSecond);
    jack_set_process_callback(client_, &process, this);
    // A client whose activation failed never runs a cycle.
    if (jack_activate(client_) != 0) {
        // Clearing the pointer makes isOpen() false and keeps the destructor from closing the
        // client twice.
        jack_client_close(client_);
        client_ = nullptr;
        port_ = nullptr;
    }
}

JackClockSource::~JackClockSource() {
    if (client_ != nullptr) {
        jack_deactivate(client_);
        jack_client_close(client_);
    }
}

std::string JackClockSource::outputName() const { return port_ ? jack_port_name(port_) : ""; }

std::vector<jack_time_t> JackClockSource::tickTimes() const {
    // Pairs with the release store in process(): a count of 3 guarantees that entries 0 to 2 are
    // fully written.
    const std::size_t count = tickCount_.load(std::memory_order_acquire);
    return {tickTimes_.begin(), tickTimes_.begin() + static_cast<std::ptrdiff_t>(count)};
}

int JackClockSource::process(jack_nframes_t frames, void* arg) {
    auto& source = *static_cast<JackClockSource*>(arg);
    if (void* buffer = jack_port_get_buffer(source.port_, frames)) {
        source.writer_->writeCycle(buffer, jack_last_frame_time(source.client_), frames, [&](jack_nframes_t frame) {
            const std::size_t count = source.tickCount_.load(std::memory_order_relaxed);
            // Once full, further ticks go unrecorded; growing the vector would allocate in the
            // callback and move entries under a reader. At 120 bpm, 48 ticks a second, the room
            // lasts about 170 seconds.
            if (count == tickCapacity) return;
            source.tickTimes_[count] = jack_frames_to_time(source.client_, frame);
            source.tickCount_.store(count + 1, std::memory_order_release);
        });
    }
    return 0;
}

} // namespace torvane::testing
