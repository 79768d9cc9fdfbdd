#pragma once

#include <fstream>
#include <sstream>
#include <string>

namespace torvane::testing {

// The text of a file in tests/persistence/fixtures.
inline std::string fixture(const std::string& name) {
    std::ifstream file(std::string(TORVANE_PERSISTENCE_FIXTURES) + "/" + name, std::ios::binary);
    if (!file) throw std::runtime_error("missing fixture " + name);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

} // namespace torvane::testing
