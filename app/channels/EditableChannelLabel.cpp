#include "app/channels/EditableChannelLabel.h"

namespace torvane {

EditableChannelLabel::EditableChannelLabel(Scheduler& scheduler) : state_(scheduler) {
    editor_.setMultiLine(false);
    editor_.setReturnKeyStartsNewLine(false);
    editor_.setScrollbarsShown(false);
    editor_.setPopupMenuEnabled(true);
    editor_.setColour(juce::TextEditor::backgroundColourId, juce::Colours::black.withAlpha(0.35f));
    editor_.setColour(juce::TextEditor::outlineColourId, juce::Colours::white.withAlpha(0.25f));
    editor_.setColour(juce::TextEditor::focusedOutlineColourId, juce::Colours::white.withAlpha(0.45f));
    editor_.setColour(juce::TextEditor::textColourId, juce::Colours::white);
    editor_.setIndents(3, 0);
    editor_.setVisible(false);
    addChildComponent(editor_);

    editor_.onTextChange = [this] { state_.setDraft(editor_.getText().toStdString()); };
    // The editor only hides in its own callbacks; hiding it may take its focus, which then finds
    // editing already over and commits nothing more.
    editor_.onReturnKey = [this] {
        state_.setDraft(editor_.getText().toStdString());
        state_.commit();
        endEditing();
    };
    editor_.onEscapeKey = [this] {
        state_.cancelEditing();
        endEditing();
    };
    editor_.onFocusLost = [this] {
        state_.setDraft(editor_.getText().toStdString());
        state_.focusChanged(false);
        endEditing();
    };
    state_.onFocusRequested = [this] {
        if (editor_.isShowing()) editor_.grabKeyboardFocus();
    };
}

EditableChannelLabel::~EditableChannelLabel() {
    editor_.onFocusLost = nullptr;
    state_.onFocusRequested = nullptr;
}

void EditableChannelLabel::setInputs(std::string text, std::string placeholder, bool isEditable,
                                     EditableChannelLabelState::Commit onCommit, const PaintedText& look) {
    const bool changed = text != state_.text() || placeholder != state_.placeholder() || !(look.font.font() == look_.font.font()) ||
                         look.colour != look_.colour || look.text != look_.text;
    state_.setInputs(std::move(text), std::move(placeholder), isEditable, std::move(onCommit));
    look_ = look;
    look_.area = getLocalBounds().toFloat();
    if (!state_.isEditable() && state_.isEditing()) {
        state_.cancelEditing();
        endEditing();
    }
    if (changed) repaint();
}

void EditableChannelLabel::paint(juce::Graphics& g) {
    if (state_.isEditing()) return;
    look_.paint(g);
}

void EditableChannelLabel::resized() {
    look_.area = getLocalBounds().toFloat();
    editor_.setBounds(getLocalBounds());
    editor_.setFont(look_.font.font());
}

void EditableChannelLabel::mouseDoubleClick(const juce::MouseEvent&) { beginEditing(); }

void EditableChannelLabel::mouseDown(const juce::MouseEvent& event) {
    if (!event.mods.isPopupMenu() || !state_.hasRenameMenuItem()) return;
    juce::PopupMenu menu;
    menu.addItem("Rename Channel", [safe = juce::Component::SafePointer<EditableChannelLabel>(this)] {
        if (safe) safe->beginEditing();
    });
    menu.showMenuAsync(juce::PopupMenu::Options().withTargetComponent(this));
}

void EditableChannelLabel::beginEditing() {
    if (!state_.isEditable() || state_.isEditing()) return;
    state_.beginEditing();
    editor_.setFont(look_.font.font());
    editor_.setText(juce::String::fromUTF8(state_.draft().c_str()), juce::dontSendNotification);
    editor_.selectAll();
    editor_.setVisible(true);
    repaint();
}

void EditableChannelLabel::endEditing() {
    editor_.setVisible(false);
    repaint();
}

} // namespace torvane
