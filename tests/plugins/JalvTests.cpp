#include <gtest/gtest.h>

#include <jack/jack.h>
#include <jack/midiport.h>

#include <array>
#include <atomic>
#include <chrono>
#include <csignal>
#include <fstream>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include "BuiltPlugins.h"

extern char** environ;

// Each LV2 build runs in jalv, the reference LV2 host, under the test JACK server: a JACK peer plays
// MIDI into the plugin and reads it back from the plugin's MIDI output.
namespace torvane {
namespace {

using Message = std::vector<std::uint8_t>;
using namespace std::chrono_literals;

template <class Condition>
bool waitFor(Condition condition, std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        std::this_thread::sleep_for(10ms);
    }
    return true;
}

// A JACK client with one MIDI output and one MIDI input. Messages to play are handed to the
// process callback through a flag; what arrives is recorded into fixed buffers.
class MidiPeer {
public:
    explicit MidiPeer(const std::string& name) {
        jack_status_t status{};
        client_ = jack_client_open(name.c_str(), JackNoStartServer, &status);
        if (client_ == nullptr) {
            return;
        }
        out_ = jack_port_register(client_, "out", JACK_DEFAULT_MIDI_TYPE, JackPortIsOutput, 0);
        in_ = jack_port_register(client_, "in", JACK_DEFAULT_MIDI_TYPE, JackPortIsInput, 0);
        jack_set_process_callback(client_, &MidiPeer::process, this);
        jack_activate(client_);
    }
    ~MidiPeer() {
        if (client_ != nullptr) {
            jack_deactivate(client_);
            jack_client_close(client_);
        }
    }
    MidiPeer(const MidiPeer&) = delete;
    MidiPeer& operator=(const MidiPeer&) = delete;

    jack_client_t* client() const { return client_; }
    std::uint64_t cycles() const { return cycles_.load(std::memory_order_relaxed); }
    std::string portName(const char* port) const { return std::string(jack_get_client_name(client_)) + ":" + port; }

    // Plays the messages in the next cycle and waits until it has written them; withdraws them if no
    // cycle came (the messages are not touched again while a cycle may read them).
    void play(const std::vector<Message>& messages) {
        const auto before = played_.load(std::memory_order_acquire);
        toPlay_ = messages;
        playPending_.store(true, std::memory_order_release);
        const auto written = [&] { return played_.load(std::memory_order_acquire) != before; };
        if (!waitFor(written, 20000ms) && !playPending_.exchange(false, std::memory_order_acq_rel)) {
            waitFor(written, 20000ms);  // a cycle took them as they were withdrawn
        }
    }

    // Forgets what was received (call between cycles' deliveries only when nothing is in flight).
    void clearReceived() { clearPending_.store(true, std::memory_order_release); }

    std::vector<Message> received() const {
        const std::size_t count = receivedCount_.load(std::memory_order_acquire);
        std::vector<Message> messages;
        std::size_t offset = 0;
        for (std::size_t i = 0; i < count; ++i) {
            messages.emplace_back(receivedBytes_.begin() + static_cast<std::ptrdiff_t>(offset),
                                  receivedBytes_.begin() + static_cast<std::ptrdiff_t>(offset + receivedSizes_[i]));
            offset += receivedSizes_[i];
        }
        return messages;
    }

private:
    static int process(jack_nframes_t frames, void* argument) {
        auto& self = *static_cast<MidiPeer*>(argument);
        self.cycles_.fetch_add(1, std::memory_order_relaxed);
        void* out = jack_port_get_buffer(self.out_, frames);
        jack_midi_clear_buffer(out);
        if (self.playPending_.exchange(false, std::memory_order_acq_rel)) {
            jack_nframes_t time = 0;
            for (const auto& message : self.toPlay_) {
                jack_midi_event_write(out, time, message.data(), message.size());
                time = std::min<jack_nframes_t>(time + 3, frames - 1);
            }
            self.played_.fetch_add(1, std::memory_order_acq_rel);
        }
        void* in = jack_port_get_buffer(self.in_, frames);
        if (self.clearPending_.exchange(false, std::memory_order_acq_rel)) {
            self.receivedUsed_ = 0;
            self.receivedCount_.store(0, std::memory_order_release);
        }
        std::size_t count = self.receivedCount_.load(std::memory_order_relaxed);
        for (jack_nframes_t i = 0, n = jack_midi_get_event_count(in); i < n; ++i) {
            jack_midi_event_t event;
            if (jack_midi_event_get(&event, in, i) != 0 || count == self.receivedSizes_.size() ||
                self.receivedUsed_ + event.size > self.receivedBytes_.size()) {
                continue;
            }
            std::copy(event.buffer, event.buffer + event.size, self.receivedBytes_.begin() + static_cast<std::ptrdiff_t>(self.receivedUsed_));
            self.receivedUsed_ += event.size;
            self.receivedSizes_[count++] = event.size;
        }
        self.receivedCount_.store(count, std::memory_order_release);
        return 0;
    }

    jack_client_t* client_ = nullptr;
    jack_port_t* out_ = nullptr;
    jack_port_t* in_ = nullptr;
    std::vector<Message> toPlay_;
    std::atomic<std::uint64_t> cycles_{0};
    std::atomic<bool> playPending_{false};
    std::atomic<std::uint64_t> played_{0};
    std::atomic<bool> clearPending_{false};
    std::array<std::uint8_t, 16384> receivedBytes_{};
    std::array<std::size_t, 1024> receivedSizes_{};
    std::size_t receivedUsed_ = 0;
    std::atomic<std::size_t> receivedCount_{0};
};

// jalv running one plugin; it runs while its standard input stays open.
class Jalv {
public:
    Jalv(const std::string& clientName, const std::string& uri, const std::string& lv2Path) {
        int input[2];
        if (pipe(input) != 0) {
            return;
        }
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, input[0], STDIN_FILENO);
        posix_spawn_file_actions_addclose(&actions, input[1]);
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);

        std::vector<std::string> environment = {"LV2_PATH=" + lv2Path};
        for (char** entry = environ; *entry != nullptr; ++entry) {
            if (std::string_view(*entry).rfind("LV2_PATH=", 0) != 0) {
                environment.emplace_back(*entry);
            }
        }
        std::vector<char*> envp;
        for (auto& entry : environment) {
            envp.push_back(entry.data());
        }
        envp.push_back(nullptr);
        std::vector<std::string> arguments = {"jalv", "-x", "-n", clientName, uri};
        std::vector<char*> argv;
        for (auto& argument : arguments) {
            argv.push_back(argument.data());
        }
        argv.push_back(nullptr);

        if (posix_spawnp(&pid_, "jalv", &actions, nullptr, argv.data(), envp.data()) != 0) {
            pid_ = -1;
        }
        posix_spawn_file_actions_destroy(&actions);
        close(input[0]);
        stdin_ = input[1];
    }

    ~Jalv() {
        if (stdin_ >= 0) {
            close(stdin_);  // end of input: jalv exits
        }
        if (pid_ <= 0) {
            return;
        }
        // jalv closes its JACK client as it ends, which waits for the server's cycle; it is killed
        // only if it hangs. A client killed in the graph of the synchronous test server holds every
        // cycle until the server has seen it go, which takes seconds to minutes and fails the other
        // tests on the server.
        int status = 0;
        if (!waitFor([&] { return waitpid(pid_, &status, WNOHANG) == pid_; }, 60000ms)) {
            ADD_FAILURE() << "jalv did not end within a minute of its input's end";
            kill(pid_, SIGTERM);
            waitpid(pid_, &status, 0);
        }
    }
    Jalv(const Jalv&) = delete;
    Jalv& operator=(const Jalv&) = delete;

    bool started() const { return pid_ > 0; }
    // Not ended, nor ended and waiting to be reaped.
    bool running() const {
        std::ifstream stat("/proc/" + std::to_string(pid_) + "/stat");
        std::string line;
        std::getline(stat, line);
        const auto state = line.rfind(") ");
        return state != std::string::npos && line.compare(state + 2, 1, "Z") != 0;
    }

private:
    pid_t pid_ = -1;
    int stdin_ = -1;
};

class JalvTest : public ::testing::TestWithParam<testing::BuiltPlugin> {};

TEST_P(JalvTest, MIDIComesBackByteExact) {
    const auto& plugin = GetParam();
    const std::string suffix = std::to_string(getpid()) + "-" + std::to_string(static_cast<int>(plugin.variant));
    MidiPeer peer("torvane-peer-" + suffix);
    ASSERT_NE(peer.client(), nullptr) << "no JACK server (JACK_DEFAULT_SERVER)";

    const std::string binary = plugin.lv2Binary;
    const std::string bundle = binary.substr(0, binary.rfind('/'));
    const std::string jalvName = "torvane-jalv-" + suffix;
    Jalv jalv(jalvName, plugin.lv2Uri, bundle.substr(0, bundle.rfind('/')));
    ASSERT_TRUE(jalv.started());
    // jalv's ports can be connected once its client is active.
    const auto connect = [&](const std::string& from, const std::string& to) {
        return waitFor([&] { return jack_connect(peer.client(), from.c_str(), to.c_str()) == 0; }, 60000ms);
    };
    ASSERT_TRUE(connect(peer.portName("out"), jalvName + ":in")) << "jalv did not bring up " << plugin.lv2Uri;
    ASSERT_TRUE(connect(jalvName + ":out", peer.portName("in")));

    // The path is live once a probe comes back. The test server is synchronous: a client that died
    // in its graph holds each cycle for its timeout (5 s) until the server has seen it go, so the
    // deadlines here are generous.
    const std::vector<Message> probe = {{0xFE}};
    ASSERT_TRUE(waitFor([&] {
        peer.play(probe);
        std::this_thread::sleep_for(20ms);
        return !peer.received().empty();
    }, 60000ms)) << "nothing came back through jalv; the peer ran " << peer.cycles() << " cycles, jalv "
                  << (jalv.running() ? "runs" : "has ended");
    std::this_thread::sleep_for(50ms);

    const std::vector<Message> notes = {
        {0x90, 60, 100}, {0x91, 64, 90}, {0xB0, 7, 127}, {0xF8}, {0xE2, 0x00, 0x40},
        {0xC3, 5},       {0xF2, 0x01, 0x02}, {0x80, 60, 0}, {0x81, 64, 10}, {0xFA},
    };
    // A JACK server that is not synchronous may skip a late client's cycle on a busy machine and
    // lose that cycle's MIDI; such a loss is the server's, so the notes are played up to three times.
    std::vector<Message> received;
    for (int attempt = 0; attempt < 3 && received != notes; ++attempt) {
        peer.clearReceived();
        std::this_thread::sleep_for(50ms);
        peer.play(notes);
        waitFor([&] { return peer.received().size() >= notes.size(); }, 20000ms);
        std::this_thread::sleep_for(50ms);
        received = peer.received();
    }
    EXPECT_EQ(received, notes);
}

INSTANTIATE_TEST_SUITE_P(LV2Builds, JalvTest, ::testing::ValuesIn(testing::builtPlugins), [](const auto& test) {
    const std::string binary = test.param.lv2Uri;
    return binary.substr(binary.rfind('/') + 1);
});

} // namespace
} // namespace torvane
