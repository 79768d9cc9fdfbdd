#pragma once

#include <memory>

#include "audiounit/views/AUv3MonitorView.h"
#include "tests/support/JuceGuiTest.h"
#include "tools/view_gallery/InspectorStoreRig.h"

namespace torvane::testing {

// The editor's root view on the desktop (text fields and assistive technology need a window), on
// the rig's real store, once its first layout and paint have run.
inline std::unique_ptr<AUv3MonitorView> openEditorOnDesktop(InspectorStoreRig& rig, int width, int height) {
    auto view = std::make_unique<AUv3MonitorView>(AUv3MonitorView::Services{rig.store(), rig.scheduler(), {}});
    view->setBounds(0, 0, width, height);
    view->addToDesktop(0);
    view->setVisible(true);
    runMessageLoop(30);
    return view;
}

} // namespace torvane::testing
