#include "app/channels/EditableChannelLabel.h"

#include "ui/MIDIPalette.h"

namespace torvane {
namespace {

// The rename field's text lies this far inside its ground.
constexpr int fieldPaddingX = 5;
constexpr int fieldPaddingY = 1;

} // namespace

EditableChannelLabel::EditableChannelLabel(Scheduler& scheduler)
    : state_(scheduler), scheduler_(scheduler), keyboardReturn_(scheduler) {
    state_.onFocusRequested = [this] {
        if (editor_ != nullptr && editor_->isShowing()) editor_->grabKeyboardFocus();
    };
}

EditableChannelLabel::~EditableChannelLabel() {
    keyboardReturn_.cancel();
    state_.onFocusRequested = nullptr;
    onEditingChanged = nullptr;
    // Deleting a focused editor moves the focus: none of its callbacks may reach this label then.
    const auto silence = [](juce::TextEditor& editor) {
        editor.onTextChange = nullptr;
        editor.onReturnKey = nullptr;
        editor.onEscapeKey = nullptr;
        editor.onFocusLost = nullptr;
    };
    if (editor_ != nullptr) silence(*editor_);
    for (auto& editor : retired_) silence(*editor);
    editor_.reset();
    retired_.clear();
}

std::unique_ptr<juce::TextEditor> EditableChannelLabel::makeEditor() {
    auto editor = std::make_unique<juce::TextEditor>();
    editor->setMultiLine(false);
    editor->setReturnKeyStartsNewLine(false);
    editor->setScrollbarsShown(false);
    editor->setPopupMenuEnabled(true);
    // The label paints the field's ground and rim; the editor draws only the text.
    editor->setColour(juce::TextEditor::backgroundColourId, juce::Colours::transparentBlack);
    editor->setColour(juce::TextEditor::outlineColourId, juce::Colours::transparentBlack);
    editor->setColour(juce::TextEditor::focusedOutlineColourId, juce::Colours::transparentBlack);
    editor->setColour(juce::TextEditor::shadowColourId, juce::Colours::transparentBlack);
    editor->setBorder({});
    editor->setIndents(0, 0);
    editor->setJustification(juce::Justification::centredLeft);

    // Each callback acts only while its editor is the current one: a retired editor, hidden in
    // one of its own callbacks, may still lose its focus or report a key afterwards.
    auto* field = editor.get();
    editor->onTextChange = [this, field] {
        if (isCurrent(field)) state_.setDraft(field->getText().toStdString());
    };
    editor->onReturnKey = [this, field] {
        if (isCurrent(field)) commitEditing();
    };
    editor->onEscapeKey = [this, field] {
        if (!isCurrent(field)) return;
        state_.cancelEditing();
        endEditing();
    };
    editor->onFocusLost = [this, field] {
        if (!isCurrent(field)) return;
        state_.setDraft(field->getText().toStdString());
        state_.focusChanged(false);
        endEditing();
    };
    return editor;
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
    if (editor_ != nullptr) editor_->setBounds(getLocalBounds().reduced(fieldPaddingX, fieldPaddingY));
}

void EditableChannelLabel::mouseDoubleClick(const juce::MouseEvent&) { beginEditing(); }

void EditableChannelLabel::mouseDown(const juce::MouseEvent& event) {
    if (!event.mods.isPopupMenu() || !state_.hasRenameMenuItem()) return;
    juce::PopupMenu menu;
    menu.addItem("Rename Channel", [safe = juce::Component::SafePointer<EditableChannelLabel>(this)] {
        // Clicking the item gave the menu's window the keyboard: editing starts once it is back, so
        // that the field keeps it.
        if (safe) safe->keyboardReturn_.afterClosing(*safe, [label = safe.getComponent()] { label->beginEditing(); });
    });
    menu.showMenuAsync(juce::PopupMenu::Options().withTargetComponent(this));
}

void EditableChannelLabel::commitEditing() {
    if (!state_.isEditing()) return;
    if (editor_ != nullptr) state_.setDraft(editor_->getText().toStdString());
    state_.commit();
    endEditing();
}

void EditableChannelLabel::beginEditing() {
    if (!state_.isEditable() || state_.isEditing()) return;
    state_.beginEditing();
    if (area_.isEmpty()) area_ = getBounds();
    editor_ = makeEditor();
    addAndMakeVisible(*editor_);
    place(area_);
    resized();  // the editor's bounds, also where the label's own size did not change
    editor_->setText(juce::String::fromUTF8(state_.draft().c_str()), juce::dontSendNotification);
    applyFieldLook();
    editor_->selectAll();
    repaint();
    if (onEditingChanged) onEditingChanged();
}

void EditableChannelLabel::applyFieldLook() {
    if (editor_ == nullptr) return;
    const auto colour = look_.colour;
    editor_->setColour(juce::TextEditor::textColourId, colour);
    editor_->setColour(juce::CaretComponent::caretColourId, colour);
    editor_->applyFontToAllText(look_.font.font());
    editor_->applyColourToAllText(colour);
    // The prompt: the placeholder, fainter than a typed name.
    editor_->setTextToShowWhenEmpty(juce::String::fromUTF8(state_.placeholder().c_str()), colour.withMultipliedAlpha(0.5f));
}

void EditableChannelLabel::endEditing() {
    retireEditor();
    place(area_);
    repaint();
    if (onEditingChanged) onEditingChanged();
}

// Hiding the editor may move its focus, which then finds editing over; it is deleted a turn later,
// as this may run inside one of its own callbacks.
void EditableChannelLabel::retireEditor() {
    if (editor_ == nullptr) return;
    retired_.push_back(std::move(editor_));
    retired_.back()->setVisible(false);
    if (!deleteRetired_.isActive()) {
        deleteRetired_ = scheduler_.postAfter(Duration::zero(), [this] { retired_.clear(); });
    }
}

} // namespace torvane
