#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "app/toolbar/ClockTempoBadge.h"
#include "app/toolbar/ToolbarModel.h"

namespace torvane {

// What the toolbar's controls ask the main view to do.
enum class ToolbarCommand {
    openInputPopover,
    openClockSourcePopover,
    togglePause,
    clearAll,
    openPanicDestinationPopover,  // a single click on the panic button
    sendPanic,                    // a double click
    toggleSingleChannelInspection,
    toggleLayout,
    toggleChannelOrder,
    toggleGlobalLog,
    fitWindow,
    toggleSettings,
    togglePinWindow,
};

// The toolbar drawn from its model: one row, or the inspector's two rows. No control takes the
// keyboard focus (the window's keys go to the key router); each control's help is its tooltip and
// its accessibility label its title. Only what changed repaints.
class ToolbarView final : public juce::Component {
public:
    explicit ToolbarView(Scheduler& scheduler);
    ~ToolbarView() override;

    std::function<void(ToolbarCommand)> onCommand;

    void setModel(ToolbarModel model, const MIDIClockTempoState& clock, std::uint64_t beatPulseID);
    // Paints what lies under a control (in the control's coordinates) where the toolbar stands on a
    // view that paints it: the pill then keeps its frames over it and paints as an opaque component.
    void setPillBackdrop(std::function<void(juce::Graphics&, const juce::Component&)> backdrop);
    // What lies under the toolbar may have changed: the pill paints its backdrop again (its own moves
    // and the toolbar's tell it already). Otherwise the pill's frames blit the pictures they keep.
    void pillBackdropMayHaveChanged();
    // How many times the pill has painted what lies under it, for tests.
    std::size_t pillBackdropsPainted() const;
    // How many of the pill's frames went straight onto the window, without a repaint.
    std::uint64_t pillFramesPut() const;
    // The status pill's next pulse phase: shows the pill alone anew.
    void showPulsePhase(double phase);
    const ToolbarModel& model() const { return model_; }

    // The control of a command, for tests and for anchoring popovers.
    juce::Component* control(ToolbarCommand command);
    ClockTempoBadge& badge() { return badge_; }

    void resized() override { layOut(); }
    void moved() override { pillBackdropMayHaveChanged(); }

private:
    class PillButton;
    class IconButton;
    class PanicButton;
    class SelectorButton;

    void layOut();

    Scheduler& scheduler_;
    ToolbarModel model_;
    bool hasModel_ = false;
    std::unique_ptr<PillButton> pill_;
    ClockTempoBadge badge_;
    std::unique_ptr<IconButton> pause_;
    std::unique_ptr<IconButton> clear_;
    std::unique_ptr<PanicButton> panic_;
    std::unique_ptr<SelectorButton> mode_;
    std::unique_ptr<SelectorButton> layout_;
    std::unique_ptr<SelectorButton> order_;
    std::unique_ptr<IconButton> log_;
    std::unique_ptr<IconButton> fit_;
    std::unique_ptr<IconButton> settings_;
    std::unique_ptr<IconButton> pin_;
};

} // namespace torvane
