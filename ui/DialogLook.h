#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace torvane {

// The look of the application's dialogs (the setup alerts, the save dialog and the alerts JUCE
// raises from it): the application's type and a small icon in the alert's corner. One instance for
// the process, alive as long as it (JUCE may delete a dialog after its owner has gone).
juce::LookAndFeel& dialogLook();

} // namespace torvane
