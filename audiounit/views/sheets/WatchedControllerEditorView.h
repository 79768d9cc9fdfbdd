#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

#include "audiounit/views/layout/WatchedControllerEditorModel.h"

namespace torvane {

// The watched-controller editor: label style, one tile per slot with the open slot's picker under
// it, add and remove, reset. Painted by one component, which maps clicks to its parts; the picker's
// search field is its only child.
class WatchedControllerEditorView final : public juce::Component, private juce::TextEditor::Listener {
public:
    explicit WatchedControllerEditorView(watched_controllers::Bindings bindings);
    ~WatchedControllerEditorView() override;

    // Lays the editor out for a width; returns its height.
    float layOut(float width);
    // The settings changed: show them, keeping the picker and the search as they are.
    void refresh();
    std::function<void()> heightChanged;

    const watched_controllers::EditorState& state() const { return state_; }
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
    void setState(watched_controllers::EditorState state);
    void rebuild();

    watched_controllers::Bindings bindings_;
    watched_controllers::EditorState state_;
    std::vector<std::int64_t> numbers_;
    MonitorWatchedCCLabelStyle style_ = MonitorWatchedCCLabelStyle::nameAndCCNumber;
    std::vector<watched_controllers::Slot> slots_;
    std::vector<watched_controllers::PickerRow> rows_;

    float width_ = 0.0f;
    juce::Rectangle<float> styleSection_, styleTitle_, picker_, searchRow_, add_, remove_, reset_;
    std::vector<juce::Rectangle<float>> styleAreas_, slotAreas_, rowAreas_;
    juce::TextEditor search_;
};

} // namespace torvane
