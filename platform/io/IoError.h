#pragma once

#include <string>

namespace torvane {

// A failed file-system operation: what was attempted, on which path, and the errno it gave.
struct IoError {
    std::string operation;
    std::string path;
    int errorNumber = 0;

    // "write /path/file: No space left on device"
    std::string message() const;

    bool operator==(const IoError&) const = default;
};

} // namespace torvane
