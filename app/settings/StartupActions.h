#pragma once

#include "app/engine/MIDIManager.h"
#include "app/persistence/AppSettings.h"
#include "app/content/ContentActions.h"
#include "platform/defaults/UserDefaults.h"

namespace torvane {

// The "Startup & Reset" card's four actions: save the current state as the startup state, load it
// back (or the factory state), reset the display settings, reset every setting.
class StartupActions {
public:
    StartupActions(ContentActions& actions, UserDefaults& defaults) : actions_(actions), defaults_(defaults) {}

    // The startup record of the engine's current state.
    static AppSettings startupStateSnapshot(const MIDIManager& engine);

    void saveStartupState();
    void loadStartupState();
    void resetDisplaySettings();
    void resetAllSettings();

private:
    ContentActions& actions_;
    UserDefaults& defaults_;
};

} // namespace torvane
