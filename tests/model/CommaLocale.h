#pragma once

#include <clocale>
#include <locale>
#include <string>

namespace torvane::testing {

// Switches the C and C++ global locales to one that writes a decimal comma, for as long as it lives.
// `active()` is false when the machine has no such locale; checks that need it are then skipped.
class CommaLocale {
public:
    CommaLocale() : previousC_(std::setlocale(LC_ALL, nullptr)) {
        for (const char* name : {"de_DE.UTF-8", "de_DE.utf8", "de_DE", "fr_FR.UTF-8", "fr_FR.utf8"}) {
            if (std::setlocale(LC_ALL, name) != nullptr && *std::localeconv()->decimal_point == ',') {
                try {
                    previousCpp_ = std::locale::global(std::locale(name));
                    active_ = true;
                    return;
                } catch (const std::runtime_error&) {
                }
            }
        }
        std::setlocale(LC_ALL, previousC_.c_str());
    }
    ~CommaLocale() {
        if (active_) std::locale::global(previousCpp_);
        std::setlocale(LC_ALL, previousC_.c_str());
    }
    CommaLocale(const CommaLocale&) = delete;
    CommaLocale& operator=(const CommaLocale&) = delete;

    bool active() const { return active_; }

private:
    std::string previousC_;
    std::locale previousCpp_;
    bool active_ = false;
};

} // namespace torvane::testing
