#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <string>

#include "app/channels/EditableChannelLabelState.h"
#include "ui/PaintedText.h"

namespace torvane {

// A channel's name that the user renames in place: painted as text, edited in a text editor child
// that is shown only while editing (and never deleted while one of its own callbacks runs). Double-
// click or the "Rename Channel" menu item starts editing where renaming is allowed; Return or a
// click elsewhere commits, Escape discards.
class EditableChannelLabel final : public juce::Component {
public:
    explicit EditableChannelLabel(Scheduler& scheduler);
    ~EditableChannelLabel() override;

    // The builder's inputs and the look of the display form (its area is replaced by the bounds).
    void setInputs(std::string text, std::string placeholder, bool isEditable, EditableChannelLabelState::Commit onCommit,
                   const PaintedText& look);

    const EditableChannelLabelState& state() const { return state_; }
    juce::TextEditor& editor() { return editor_; }

    void paint(juce::Graphics& g) override;
    void resized() override;
    void mouseDoubleClick(const juce::MouseEvent& event) override;
    void mouseDown(const juce::MouseEvent& event) override;

private:
    void beginEditing();
    void endEditing();

    EditableChannelLabelState state_;
    PaintedText look_;
    juce::TextEditor editor_;
};

} // namespace torvane
