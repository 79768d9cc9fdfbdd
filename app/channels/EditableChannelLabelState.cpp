/*
 * Keeps the name, the draft and the editing and focus flags in step while a name is edited.
 * beginEditing copies the name into the draft, and either commit hands the draft to the callback
 * or cancelEditing drops it.
 */
#include "app/channels/EditableChannelLabelState.h"

namespace torvane {

void EditableChannelLabelState::setInputs(std::string text, std::string placeholder, bool isEditable, Commit onCommit) {
    const bool textChanged = text != text_;
    text_ = std::move(text);
    placeholder_ = std::move(placeholder);
    isEditable_ = isEditable;
    onCommit_ = std::move(onCommit);
    if (!hasAppeared_) {
        hasAppeared_ = true;
        draft_ = text_;
    } else if (textChanged && !isEditing_) {
        draft_ = text_;  // while editing, the draft is the user's
    }
}

void EditableChannelLabelState::beginEditing() {
    if (!isEditable_) return;
    draft_ = text_;
    isEditing_ = true;
    // The weak pointer and the editing check turn the task into a no-op if the state is destroyed
    // or editing ends first.
    scheduler_.post([alive = std::weak_ptr<EditableChannelLabelState*>(alive_)] {
        auto state = alive.lock();
        if (!state || !(*state)->isEditing_) return;
        (*state)->isFocused_ = true;
        if ((*state)->onFocusRequested) (*state)->onFocusRequested();
    });
}

void EditableChannelLabelState::focusChanged(bool focused) {
    // Only a focus held before can be lost, so a false report ahead of the focus request commits
    // nothing.
    const bool lost = isFocused_ && !focused;
    isFocused_ = focused;
    if (lost && isEditing_) commit();
}

void EditableChannelLabelState::commit() {
    if (!isEditing_) return;
    // Editing ends before the focus goes, so the loss of focus that follows commits nothing.
    isEditing_ = false;
    isFocused_ = false;
    if (onCommit_) onCommit_(draft_);
}

void EditableChannelLabelState::cancelEditing() {
    isEditing_ = false;
    isFocused_ = false;
    draft_ = text_;
}

} // namespace torvane
