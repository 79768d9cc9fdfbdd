#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <vector>

#include "audiounit/views/layout/WatchedControllerEditorModel.h"
#include "platform/time/Scheduler.h"
#include "ui/AccessiblePiece.h"

namespace torvane {

// The watched-controller editor: label style, one tile per slot with the open slot's picker under
// it, add and remove, reset. Painted by one component, which maps clicks to its parts; the picker's
// search field is its only child. A tap on a tile or a picker row slides the picker in from its top
// edge, or out, fading, in 0.16 s (ease in and out) on the scheduler; the rest follows at once.
// Every option, tile, picker row and button is there for assistive technology as a light piece over
// what is painted, pressing as a click does.
class WatchedControllerSettingsEditor final : public juce::Component, private juce::TextEditor::Listener {
public:
    static constexpr double transitionSeconds = 0.16;

    // Without a scheduler pickers open and close at once.
    explicit WatchedControllerSettingsEditor(watched_controllers::Bindings bindings, Scheduler* scheduler = nullptr);
    ~WatchedControllerSettingsEditor() override;

    // Lays the editor out for a width; returns its height.
    float layOut(float width);
    // The settings changed: show them, keeping the picker and the search as they are.
    void refresh();
    std::function<void()> heightChanged;

    const watched_controllers::EditorState& state() const { return state_; }
    // How far the open picker is in (0...1), and whether one is still on its way in or out.
    double pickerReveal() const { return openReveal_; }
    bool isAnimating() const { return animation_.isActive(); }
    juce::TextEditor& searchField() { return search_; }
    // Where things are, for tests and the gallery.
    juce::Rectangle<float> slotArea(std::size_t slot) const { return slotAreas_.at(slot); }
    juce::Rectangle<float> pickerRowArea(std::size_t row) const { return rowAreas_.at(row); }
    juce::Rectangle<float> labelStyleArea(std::size_t option) const { return styleAreas_.at(option); }
    juce::Rectangle<float> addArea() const { return add_; }
    juce::Rectangle<float> removeArea() const { return remove_; }
    juce::Rectangle<float> resetArea() const { return reset_; }
    const std::vector<watched_controllers::PickerRow>& pickerRows() const { return rows_; }

    // What a click at the point does.
    void tapAt(juce::Point<float> point);

    void paint(juce::Graphics& g) override;
    void mouseUp(const juce::MouseEvent& event) override;

private:
    void textEditorTextChanged(juce::TextEditor&) override;
    void setState(watched_controllers::EditorState state, bool animated = false);
    void rebuild();
    void step();
    static float pickerHeight(const std::vector<watched_controllers::PickerRow>& rows);
    void paintPicker(juce::Graphics& g, const std::vector<watched_controllers::PickerRow>& rows, juce::Rectangle<float> area,
                     double reveal) const;
    // The pieces follow what is shown and where.
    void syncPieces();

    watched_controllers::Bindings bindings_;
    watched_controllers::EditorState state_;
    std::vector<std::int64_t> numbers_;
    MonitorWatchedCCLabelStyle style_ = MonitorWatchedCCLabelStyle::nameAndCCNumber;
    std::vector<watched_controllers::Slot> slots_;
    std::vector<watched_controllers::PickerRow> rows_;

    Scheduler* scheduler_;
    ScopedTask animation_;
    MonotonicTime animationStart_{};
    double openReveal_ = 1.0;
    std::optional<std::int64_t> leavingSlot_;  // a picker on its way out
    std::vector<watched_controllers::PickerRow> leavingRows_;
    double leavingReveal_ = 0.0;

    float width_ = 0.0f;
    juce::Rectangle<float> styleSection_, styleTitle_, picker_, leavingPicker_, searchRow_, add_, remove_, reset_;
    std::vector<juce::Rectangle<float>> styleAreas_, slotAreas_, rowAreas_;
    juce::TextEditor search_;
    std::vector<std::unique_ptr<AccessiblePiece>> stylePieces_, slotPieces_, rowPieces_;
    std::unique_ptr<AccessiblePiece> addPiece_, removePiece_, resetPiece_;
};

} // namespace torvane
