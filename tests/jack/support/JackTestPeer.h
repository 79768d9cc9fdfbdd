#pragma once

#include <jack/jack.h>
#include <jack/ringbuffer.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace torvane::testing {

// Another JACK client for the tests: a program with MIDI output ports that play what the test
// queues, and MIDI input ports that record what arrives. Its process callback copies through
// lock-free rings, like a well-behaved JACK program.
class JackTestPeer {
public:
    struct Ports {
        std::vector<std::string> outputs;
        std::vector<std::string> inputs;
    };

    // Opens and activates the client on the default server, or on serverName; never starts a
    // server. isOpen() tells whether that worked.
    JackTestPeer(const std::string& name, const Ports& ports, const std::string& serverName = {});
    ~JackTestPeer();
    JackTestPeer(const JackTestPeer&) = delete;
    JackTestPeer& operator=(const JackTestPeer&) = delete;

    bool isOpen() const { return client_ != nullptr; }
    jack_client_t* client() const { return client_; }
    std::string clientName() const;
    std::string outputName(std::size_t output) const;
    std::string inputName(std::size_t input) const;

    // Queues one message for an output port; it leaves in a coming cycle, after everything queued
    // before it. False when the queue is full.
    bool send(std::size_t output, const std::vector<std::uint8_t>& bytes);
    // At most this many queued messages leave per cycle, spread evenly over the cycle's frames.
    void setMessagesPerCycle(std::uint32_t count) { messagesPerCycle_ = count; }
    // Messages still queued.
    bool sendQueueEmpty(std::size_t output) const;
    // The process cycles the client has run so far.
    std::uint64_t cyclesRun() const { return cyclesRun_.load(std::memory_order_relaxed); }
    // The full names of the ports an output port is connected to, as the server has them now.
    std::vector<std::string> connectionsOfOutput(std::size_t output) const;

    // What an input port received so far, one entry per JACK event.
    std::vector<std::vector<std::uint8_t>> received(std::size_t input);
    // Waits until an input received at least count events.
    bool waitForReceived(std::size_t input, std::size_t count, std::chrono::milliseconds timeout);

    // Connects one of its output ports to a port of another client and waits until cycles carry
    // the connection (jack_connect may return earlier).
    bool connectOutput(std::size_t output, const std::string& destination);

    // Closes the client now (its ports disappear).
    void close();

private:
    struct Port {
        jack_port_t* port = nullptr;
        jack_ringbuffer_t* ring = nullptr;
    };

    static int process(jack_nframes_t frames, void* arg);
    void drain(std::size_t input);

    jack_client_t* client_ = nullptr;
    std::vector<Port> outputs_;
    std::vector<Port> inputs_;
    std::atomic<std::uint32_t> messagesPerCycle_{64};
    std::atomic<std::uint64_t> cyclesRun_{0};
    std::mutex receivedMutex_;
    std::vector<std::vector<std::vector<std::uint8_t>>> received_;
};

// Opens a client of the tests on the default server, or on serverName; never starts a server.
// Nothing when that fails.
jack_client_t* openTestClient(const std::string& name, const std::string& serverName = {});

// Waits until condition() holds; false when it still does not after the timeout, which is generous:
// a busy machine may hold a test's threads back for seconds.
template <typename Condition>
bool eventually(Condition condition, std::chrono::milliseconds timeout = std::chrono::seconds(30)) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (!condition()) {
        if (std::chrono::steady_clock::now() >= deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

// The full names of every port of a JACK client, sorted, as another client sees them.
inline std::vector<std::string> portsOfClient(jack_client_t* observer, const std::string& client) {
    std::vector<std::string> names;
    const char** ports = jack_get_ports(observer, (client + ":").c_str(), nullptr, 0);
    for (const char** name = ports; name && *name; ++name) names.push_back(*name);
    jack_free(static_cast<void*>(ports));
    std::sort(names.begin(), names.end());
    return names;
}

} // namespace torvane::testing
