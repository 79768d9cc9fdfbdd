#pragma once

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

namespace torvane::testing {

// Voluntary context switches so far of this process's threads with that name, added up; nullopt
// when no such thread runs.
inline std::optional<long> wakeUpsOfThread(const std::string& name) {
    std::optional<long> wakeUps;
    for (const auto& task : std::filesystem::directory_iterator("/proc/self/task")) {
        std::ifstream comm(task.path() / "comm");
        std::string threadName;
        if (!std::getline(comm, threadName) || threadName != name) continue;
        std::ifstream status(task.path() / "status");
        for (std::string line; std::getline(status, line);) {
            if (line.starts_with("voluntary_ctxt_switches:")) {
                wakeUps = wakeUps.value_or(0) + std::stol(line.substr(line.find(':') + 1));
            }
        }
    }
    return wakeUps;
}

} // namespace torvane::testing
