#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/time/Scheduler.h"

namespace torvane {

// The states and hooks of a channel's name that the user renames in place, without the view: a
// display form showing the name (or the placeholder for an empty name) and an editing form with a
// draft. Editing starts by double-click or the "Rename Channel" menu item when renaming is
// allowed; Return and losing the focus commit the draft (once), Escape discards it. The focus
// request of a new editing form runs one turn of the main thread later. Main thread only.
class EditableChannelLabelState {
public:
    using Commit = std::function<void(const std::string&)>;

    explicit EditableChannelLabelState(Scheduler& scheduler) : scheduler_(scheduler) {}
    EditableChannelLabelState(const EditableChannelLabelState&) = delete;
    EditableChannelLabelState& operator=(const EditableChannelLabelState&) = delete;

    // The builder's inputs, set on each rebuild (the first one is the label's appearance).
    void setInputs(std::string text, std::string placeholder, bool isEditable, Commit onCommit);

    // What the display form shows.
    const std::string& displayText() const { return text_.empty() ? placeholder_ : text_; }
    const std::string& text() const { return text_; }
    const std::string& placeholder() const { return placeholder_; }
    bool isEditable() const { return isEditable_; }
    bool isEditing() const { return isEditing_; }
    bool isFocused() const { return isFocused_; }
    const std::string& draft() const { return draft_; }
    // The menu's one item, "Rename Channel", exists only while renaming is allowed.
    bool hasRenameMenuItem() const { return isEditable_; }

    // Called when the focus should go to the editing form (the focus request of beginEditing).
    std::function<void()> onFocusRequested;

    void beginEditing();
    void setDraft(std::string draft) { draft_ = std::move(draft); }
    void focusChanged(bool focused);
    void commit();
    void cancelEditing();

private:
    Scheduler& scheduler_;
    std::string text_;
    std::string placeholder_;
    bool isEditable_ = false;
    Commit onCommit_;
    bool hasAppeared_ = false;
    bool isEditing_ = false;
    bool isFocused_ = false;
    std::string draft_;
    std::shared_ptr<EditableChannelLabelState*> alive_ = std::make_shared<EditableChannelLabelState*>(this);
};

} // namespace torvane
