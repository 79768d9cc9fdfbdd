#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/channels/EditableChannelLabelState.h"
#include "ui/KeyboardReturn.h"
#include "ui/PaintedText.h"

namespace torvane {

// A channel's name that the user renames in place: painted as text, edited in a text editor child
// that exists only while editing (a text editor listens to the mouse everywhere on screen, which
// keeps JUCE polling the pointer for as long as one lives). Once editing ends the editor is hidden
// and deleted a turn later, never while one of its own callbacks runs. Double-
// click or the "Rename Channel" menu item starts editing where renaming is allowed, and the field
// takes the keyboard; Return or a click elsewhere commits, Escape discards. The rename field is a borderless field in the name's
// font and colour, prompting with the placeholder, on a faint rounded ground with a green rim.
class EditableChannelLabel final : public juce::Component {
public:
    explicit EditableChannelLabel(Scheduler& scheduler);
    ~EditableChannelLabel() override;

    // The builder's inputs and the look of the display form (its area is replaced by the bounds).
    void setInputs(std::string text, std::string placeholder, bool isEditable, EditableChannelLabelState::Commit onCommit,
                   const PaintedText& look);
    // Places the name in its parent; the rename field stands a point taller above and below.
    void place(juce::Rectangle<int> area);
    // Ends a rename in progress as a click elsewhere would: what was typed is committed. For an
    // owner about to delete the label.
    void commitEditing();

    // Called when the rename field opens or closes (its owner may lay the header out anew).
    std::function<void()> onEditingChanged;

    const EditableChannelLabelState& state() const { return state_; }
    // The rename field while a name is being edited; null otherwise.
    juce::TextEditor* editor() { return editor_.get(); }

    void paint(juce::Graphics& g) override;
    void resized() override;
    void mouseDoubleClick(const juce::MouseEvent& event) override;
    void mouseDown(const juce::MouseEvent& event) override;

private:
    void beginEditing();
    void endEditing();
    void applyFieldLook();
    std::unique_ptr<juce::TextEditor> makeEditor();
    void retireEditor();
    bool isCurrent(const juce::TextEditor* editor) const { return editor != nullptr && editor == editor_.get(); }

    EditableChannelLabelState state_;
    PaintedText look_;
    juce::Rectangle<int> area_;
    Scheduler& scheduler_;
    std::unique_ptr<juce::TextEditor> editor_;
    // The menu's "Rename Channel" starts editing once the keyboard is back from the menu.
    KeyboardReturn keyboardReturn_;
    // Editors whose editing has ended, hidden, deleted by the pending task.
    std::vector<std::unique_ptr<juce::TextEditor>> retired_;
    ScopedTask deleteRetired_;
};

} // namespace torvane
