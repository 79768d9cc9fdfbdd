#include "JackServerProcess.h"

#include <fcntl.h>
#include <jack/jack.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <thread>
#include <vector>

extern char** environ;

namespace torvane::testing {

namespace {

bool acceptsClients(const std::string& server) {
    jack_status_t status{};
    jack_client_t* probe = jack_client_open("torvane-probe", static_cast<jack_options_t>(JackNoStartServer | JackServerName),
                                            &status, server.c_str());
    if (probe == nullptr) return false;
    jack_client_close(probe);
    return true;
}

} // namespace

std::string JackServerProcess::uniqueName(const std::string& prefix) {
    static std::atomic<int> counter{0};
    return prefix + "-" + std::to_string(getpid()) + "-" + std::to_string(counter++);
}

JackServerProcess::JackServerProcess(std::string name) : name_(std::move(name)) {
    std::vector<std::string> arguments{"jackd", "--no-realtime", "-n", name_, "-d", "dummy", "-r", "48000", "-p", "128"};
    std::vector<char*> argv;
    for (auto& argument : arguments) argv.push_back(argument.data());
    argv.push_back(nullptr);

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    setenv("JACK_NO_AUDIO_RESERVATION", "1", 1);
    const int result = posix_spawnp(&pid_, "jackd", &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (result != 0) {
        pid_ = -1;
        return;
    }
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!acceptsClients(name_)) {
        int status = 0;
        if (waitpid(pid_, &status, WNOHANG) == pid_ || std::chrono::steady_clock::now() >= deadline) {
            stop(SIGKILL);
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

JackServerProcess::~JackServerProcess() { stop(SIGTERM); }

void JackServerProcess::kill() { stop(SIGKILL); }

void JackServerProcess::stop(int signal) {
    if (pid_ <= 0) return;
    ::kill(pid_, signal);
    int status = 0;
    for (int attempt = 0; attempt < 250 && waitpid(pid_, &status, WNOHANG) == 0; ++attempt) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        if (attempt == 249) {
            ::kill(pid_, SIGKILL);
            waitpid(pid_, &status, 0);
        }
    }
    pid_ = -1;
}

} // namespace torvane::testing
