#pragma once

#include <optional>
#include <vector>

#include "app/persistence/JsonFields.h"
#include "app/persistence/TorvaneSetup.h"
#include "platform/defaults/UserDefaults.h"

namespace torvane {

// Reads and writes the user's setups under "Torvane.userMonitorSetups": one JSON array, sorted
// by name, without built-in setups.
//
// One damaged record never costs the user the others: a stored record that does not decode is
// skipped when loading and written back unchanged, after the others, when saving. A stored
// value that is not an array of records at all reads as no setups and is kept under
// "Torvane.userMonitorSetups.unreadable" before a save replaces it.
class SetupStore {
public:
    explicit SetupStore(UserDefaults& defaults) : defaults_(defaults) {}

    // Nothing is written when a setup cannot be encoded (a creation time that is not a finite
    // number); that is returned as an error too.
    std::optional<IoError> saveUserSetups(std::vector<TorvaneSetup> setups);
    std::vector<TorvaneSetup> loadUserSetups() const;

private:
    // What the last save wrote, so that the next one need not decode the stored list again to
    // find the records it could not read.
    struct WrittenList {
        std::string bytes;
        std::vector<json_fields::Json> unreadableRecords;
    };

    std::vector<json_fields::Json> unreadableStoredRecords(std::optional<IoError>& error);

    UserDefaults& defaults_;
    std::optional<WrittenList> lastWritten_;
};

} // namespace torvane
