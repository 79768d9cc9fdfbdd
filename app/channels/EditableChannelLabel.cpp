#include "app/channels/EditableChannelLabel.h"

#include "ui/MIDIPalette.h"

namespace torvane {
namespace {

// The rename field's text lies this far inside its ground.
constexpr int fieldPaddingX = 5;
constexpr int fieldPaddingY = 1;

} // namespace

EditableChannelLabel::EditableChannelLabel(Scheduler& scheduler) : state_(scheduler) {
    editor_.setMultiLine(false);
    editor_.setReturnKeyStartsNewLine(false);
    editor_.setScrollbarsShown(false);
    editor_.setPopupMenuEnabled(true);
    // The label paints the field's ground and rim; the editor draws only the text.
    editor_.setColour(juce::TextEditor::backgroundColourId, juce::Colours::transparentBlack);
    editor_.setColour(juce::TextEditor::outlineColourId, juce::Colours::transparentBlack);
    editor_.setColour(juce::TextEditor::focusedOutlineColourId, juce::Colours::transparentBlack);
    editor_.setColour(juce::TextEditor::shadowColourId, juce::Colours::transparentBlack);
    editor_.setBorder({});
    editor_.setIndents(0, 0);
    editor_.setJustification(juce::Justification::centredLeft);
    editor_.setVisible(false);
    addChildComponent(editor_);

    editor_.onTextChange = [this] { state_.setDraft(editor_.getText().toStdString()); };
    // The editor only hides in its own callbacks; hiding it may take its focus, which then finds
    // editing already over and commits nothing more.
    editor_.onReturnKey = [this] { commitEditing(); };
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
    onEditingChanged = nullptr;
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
    if (!changed) return;
    if (state_.isEditing()) applyFieldLook();
    repaint();
}

void EditableChannelLabel::place(juce::Rectangle<int> area) {
    area_ = area;
    setBounds(state_.isEditing() ? area.expanded(0, fieldPaddingY) : area);
}

void EditableChannelLabel::paint(juce::Graphics& g) {
    if (!state_.isEditing()) {
        look_.paint(g);
        return;
    }
    const auto ground = getLocalBounds().toFloat().reduced(0.5f);
    g.setColour(juce::Colours::white.withAlpha(0.075f));
    g.fillRoundedRectangle(ground, 4.0f);
    g.setColour(MIDIPalette::green086().withMultipliedAlpha(0.45f));
    g.drawRoundedRectangle(ground, 4.0f, 1.0f);
}

void EditableChannelLabel::resized() {
    look_.area = getLocalBounds().toFloat();
    editor_.setBounds(getLocalBounds().reduced(fieldPaddingX, fieldPaddingY));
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

void EditableChannelLabel::commitEditing() {
    if (!state_.isEditing()) return;
    state_.setDraft(editor_.getText().toStdString());
    state_.commit();
    endEditing();
}

void EditableChannelLabel::beginEditing() {
    if (!state_.isEditable() || state_.isEditing()) return;
    state_.beginEditing();
    if (area_.isEmpty()) area_ = getBounds();
    place(area_);
    editor_.setText(juce::String::fromUTF8(state_.draft().c_str()), juce::dontSendNotification);
    applyFieldLook();
    editor_.selectAll();
    editor_.setVisible(true);
    repaint();
    if (onEditingChanged) onEditingChanged();
}

void EditableChannelLabel::applyFieldLook() {
    const auto colour = look_.colour;
    editor_.setColour(juce::TextEditor::textColourId, colour);
    editor_.setColour(juce::CaretComponent::caretColourId, colour);
    editor_.applyFontToAllText(look_.font.font());
    editor_.applyColourToAllText(colour);
    // The prompt: the placeholder, fainter than a typed name.
    editor_.setTextToShowWhenEmpty(juce::String::fromUTF8(state_.placeholder().c_str()), colour.withMultipliedAlpha(0.5f));
}

void EditableChannelLabel::endEditing() {
    editor_.setVisible(false);
    place(area_);
    repaint();
    if (onEditingChanged) onEditingChanged();
}

} // namespace torvane
