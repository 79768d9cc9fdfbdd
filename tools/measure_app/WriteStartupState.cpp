// Writes a startup state that monitors every input ("All Inputs") into a defaults file, for
// measuring the application as a musician runs it.
//   write_startup_state <defaults file>
#include <cstdio>

#include "app/persistence/SettingsStore.h"
#include "platform/defaults/JsonFileUserDefaults.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: write_startup_state <defaults file>\n");
        return 2;
    }
    torvane::JsonFileUserDefaults defaults(argv[1]);
    auto settings = torvane::AppSettings::factoryDefault();
    settings.selectedInputID = -2;  // every input
    if (const auto error = torvane::SettingsStore(defaults).saveDefaultSettings(settings)) {
        std::fprintf(stderr, "could not write %s\n", argv[1]);
        return 1;
    }
    return 0;
}
