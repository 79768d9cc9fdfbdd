/*
 * Runs a private jackd for tests and cleans up after it. The constructor first looks for another
 * JACK server of the same user and refuses to start beside one; otherwise it spawns jackd with the
 * dummy driver and polls until a client can connect. A positive pid_ means there is a child still
 * to be stopped, and stop() is the common way to end it. A server ended through kill() cannot
 * clean up after itself, so the destructor then does that work.
 */
#include "JackServerProcess.h"

#include <fcntl.h>
#include <glob.h>
#include <jack/jack.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <thread>
#include <vector>

extern char** environ;

namespace torvane::testing {

namespace {

void ignoreJackMessage(const char*) {}

// Finds out by opening a client and closing it again. JackNoStartServer keeps the attempt from
// starting a server of its own.
bool acceptsClients(const std::string& server) {
    // libjack reports every refused attempt on standard error.
    jack_set_error_function(&ignoreJackMessage);
    jack_set_info_function(&ignoreJackMessage);
    jack_status_t status{};
    jack_client_t* probe = jack_client_open("torvane-probe", static_cast<jack_options_t>(JackNoStartServer | JackServerName),
                                            &status, server.c_str());
    if (probe != nullptr) jack_client_close(probe);
    // The message handlers are process-wide; nullptr brings back libjack's default ones.
    jack_set_error_function(nullptr);
    jack_set_info_function(nullptr);
    return probe != nullptr;
}

// Reads to the end of the stream rather than by file size, which /proc reports as 0. A file that
// cannot be opened, such as that of a process just ended, gives an empty string.
std::string readFile(const std::filesystem::path& path) {
    std::ifstream file(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

// The server name a jackd command line gives ("default" without -n); the driver's options follow -d.
std::string jackdName(const std::string& cmdline) {
    std::vector<std::string> arguments;
    // /proc separates arguments with NUL bytes: "jackd\0-n\0x\0" gives "jackd", "-n" and "x". The
    // final NUL puts start at the end, so no empty argument follows.
    for (std::size_t start = 0; start < cmdline.size();) {
        const auto end = cmdline.find('\0', start);
        arguments.push_back(cmdline.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos) break;
        start = end + 1;
    }
    std::string name = "default";
    for (std::size_t i = 1; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        // The ALSA driver has a -n of its own for its periods: without this stop, "jackd -d alsa
        // -n 3" would give the name "3" instead of "default".
        if (argument.starts_with("-d") || argument.starts_with("--driver")) break;
        if ((argument == "-n" || argument == "--name") && i + 1 < arguments.size()) name = arguments[i + 1];
        else if (argument.starts_with("--name=")) name = argument.substr(7);
        else if (argument.starts_with("-n") && argument.size() > 2) name = argument.substr(2);
    }
    return name;
}

} // namespace

// Returns the name of the first server found that counts, or an empty string. Processes may end
// during the walk, so an entry whose files can no longer be read is passed over.
std::string JackServerProcess::otherServerOfUser() {
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator("/proc", error)) {
        const std::string pid = entry.path().filename().string();
        if (pid.find_first_not_of("0123456789") != std::string::npos) continue;
        struct stat status {};
        if (::stat(entry.path().c_str(), &status) != 0 || status.st_uid != getuid()) continue;
        std::string comm = readFile(entry.path() / "comm");
        if (!comm.empty() && comm.back() == '\n') comm.pop_back();
        if (comm != "jackd" && comm != "jackdbus") continue;
        // A server in a mount namespace of its own (its own /dev/shm) shares neither the registry nor
        // the metadata.
        std::error_code ours, theirs;
        const auto ownMounts = std::filesystem::read_symlink("/proc/self/ns/mnt", ours);
        const auto itsMounts = std::filesystem::read_symlink(entry.path() / "ns" / "mnt", theirs);
        // Skipped only when both links were read and differ; if either is unreadable, the server
        // is taken to share ours.
        if (!ours && !theirs && ownMounts != itsMounts) continue;
        // A server that ended and waits to be reaped (a zombie) uses nothing.
        const std::string line = readFile(entry.path() / "stat");
        // The line looks like "812 (jackd) S 1 ...". The state letter follows the last ") ", since
        // a process name may contain parentheses itself.
        const auto state = line.rfind(") ");
        if (state == std::string::npos || line.compare(state + 2, 1, "Z") == 0) continue;
        if (comm == "jackdbus") return "jackdbus";
        const std::string name = jackdName(readFile(entry.path() / "cmdline"));
        // Servers with the tests' own prefix do not count, so they do not make a new one refuse.
        if (!name.starts_with("torvane-")) return name;
    }
    return {};
}

// The process id separates programs running at the same time and the counter separates calls
// within one: "torvane-absent-4321-0", then "torvane-absent-4321-1".
std::string JackServerProcess::uniqueName(const std::string& prefix) {
    static std::atomic<int> counter{0};
    return prefix + "-" + std::to_string(getpid()) + "-" + std::to_string(counter++);
}

JackServerProcess::JackServerProcess(std::string name) : name_(std::move(name)) {
    if (const std::string other = otherServerOfUser(); !other.empty()) {
        refusal_ = "another JACK server of this user runs (" + other +
                   "): a test server that stops would clear its metadata";
        return;
    }
    // The dummy driver needs no sound hardware. 128 frames at 48000 Hz make a cycle of about 2.7
    // ms.
    std::vector<std::string> arguments{"jackd", "--no-realtime", "-S", "-n", name_, "-d", "dummy", "-r", "48000", "-p", "128"};
    std::vector<char*> argv;
    // argv points into the strings of arguments, which therefore must stay unchanged until the
    // spawn.
    for (auto& argument : arguments) argv.push_back(argument.data());
    argv.push_back(nullptr);

    std::string logTemplate = (std::filesystem::temp_directory_path() / "torvane-jackd-XXXXXX").string();
    // mkstemp creates the file and writes its final name into the template. The child opens it
    // again by path, so the descriptor is not kept; on failure the output goes to /dev/null.
    if (const int log = mkstemp(logTemplate.data()); log >= 0) {
        close(log);
        logPath_ = logTemplate;
    }
    const char* const log = logPath_.empty() ? "/dev/null" : logPath_.c_str();
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, log, O_WRONLY | O_APPEND, 0);
    // Comes after the open, so that standard error joins standard output in the log.
    posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
    // Set before the spawn, because the child receives a copy of environ as it is then.
    setenv("JACK_NO_AUDIO_RESERVATION", "1", 1);
    const int result = posix_spawnp(&pid_, "jackd", &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    if (result != 0) {
        pid_ = -1;
        return;
    }
    // Generous: a busy machine starts a server slowly.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    // Ends when the server accepts a client, when the child exits early, or after 30 seconds.
    while (!acceptsClients(name_)) {
        int status = 0;
        if (waitpid(pid_, &status, WNOHANG) == pid_ || std::chrono::steady_clock::now() >= deadline) {
            stop(SIGKILL);
            return;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

JackServerProcess::~JackServerProcess() {
    stop(SIGTERM);
    if (killed_) tidyAfterKill();
    if (!logPath_.empty()) unlink(logPath_.c_str());
}

std::string JackServerProcess::report() const {
    std::string said = "the server ";
    siginfo_t ended{};
    // WNOWAIT leaves an ended child unreaped, so stop() can still collect it. With WNOHANG a
    // running child leaves si_pid at the 0 it was initialized with.
    if (pid_ <= 0) {
        said += "is stopped";
    } else if (waitid(P_PID, static_cast<id_t>(pid_), &ended, WEXITED | WNOHANG | WNOWAIT) == 0 && ended.si_pid == pid_) {
        said += ended.si_code == CLD_EXITED ? "exited with status " + std::to_string(ended.si_status)
                                            : "ended on signal " + std::to_string(ended.si_status);
    } else {
        said += "runs";
    }
    // Only the end of a long log is shown: of 5000 characters, those from 3000 on.
    constexpr std::size_t shown = 2000;
    const std::string printed = logPath_.empty() ? std::string() : readFile(logPath_);
    return said + "; it printed" + (printed.size() > shown ? " (the end)" : "") + ":\n" +
           (printed.size() > shown ? printed.substr(printed.size() - shown) : printed);
}

void JackServerProcess::kill() {
    stop(SIGKILL);
    killed_ = true;
}

// Nobody calls kill() on the temporary server, so its destructor ends it with SIGTERM and does not
// come back here.
void JackServerProcess::tidyAfterKill() {
    // jackd holds one of a few slots of a machine-wide server registry and gives it back only when
    // it exits cleanly, or when a server of the same name starts again. Without this, every test
    // run would leave a slot taken until no server could start.
    { JackServerProcess again(name_); }
    // Semaphores of clients the killed server never closed.
    glob_t leftovers{};
    // The underscores around the name keep "torvane-77-1" from matching files of "torvane-77-10".
    if (glob(("/dev/shm/jack_sem.*_" + name_ + "_*").c_str(), 0, nullptr, &leftovers) == 0) {
        for (std::size_t i = 0; i < leftovers.gl_pathc; ++i) unlink(leftovers.gl_pathv[i]);
    }
    globfree(&leftovers);
}

// Returns only once the child is reaped, so no zombie remains. A second call finds pid_ at -1 and
// does nothing.
void JackServerProcess::stop(int signal) {
    if (pid_ <= 0) return;
    ::kill(pid_, signal);
    int status = 0;
    // A server killed at the deadline keeps its registry slot: the wait is generous.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (waitpid(pid_, &status, WNOHANG) == 0) {
        if (std::chrono::steady_clock::now() >= deadline) {
            ::kill(pid_, SIGKILL);
            // This wait may block, since SIGKILL cannot be caught or ignored.
            waitpid(pid_, &status, 0);
            break;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    pid_ = -1;
}

} // namespace torvane::testing
