#pragma once

#include <array>
#include <memory>

#include "audiounit/views/sheets/SettingsBinding.h"
#include "audiounit/views/sheets/SheetHost.h"
#include "ui/AccessiblePiece.h"

namespace torvane {

// One channel's name: "Ch. n", a text field (committing on Return, on focus loss, on clear and
// when the page goes) and, while the draft is not empty, a painted clear button, which assistive
// technology finds as "Clear channel n name".
class ChannelNameEditorRow final : public juce::Component, private juce::TextEditor::Listener {
public:
    ChannelNameEditorRow(std::int64_t channel, std::function<void(const std::string&)> onCommit);
    ~ChannelNameEditorRow() override;

    // A name that arrived from elsewhere: shown unless the field is being edited.
    void setLabel(const std::optional<std::string>& label);
    void commit();
    void clear();
    // The field has the focus, or holds other text than it showed when the row last committed or
    // took a name: a click elsewhere takes the focus before the field hears of it, so the focus
    // alone does not tell.
    bool isBeingEdited() const { return field_.hasKeyboardFocus(true) || field_.getText() != settled_; }

    juce::TextEditor& field() { return field_; }
    bool showsClearButton() const { return !field_.getText().isEmpty(); }
    juce::Rectangle<float> clearButtonArea() const;
    const AccessiblePiece& clearButtonPiece() const { return clearPiece_; }

    void paint(juce::Graphics& g) override;
    void resized() override;
    void mouseUp(const juce::MouseEvent& event) override;

private:
    void textEditorTextChanged(juce::TextEditor&) override;
    void textEditorReturnKeyPressed(juce::TextEditor&) override;
    void textEditorEscapeKeyPressed(juce::TextEditor&) override;
    void textEditorFocusLost(juce::TextEditor&) override;
    void showClearButton();

    std::int64_t channel_;
    std::function<void(const std::string&)> onCommit_;
    juce::TextEditor field_;
    juce::String settled_;
    AccessiblePiece clearPiece_{juce::AccessibilityRole::button};
};

// "Channel Names": the note and one row per channel 1...16, every build.
class ChannelNameSettingsEditor final : public SheetPage {
public:
    explicit ChannelNameSettingsEditor(SettingsBinding settings);

    std::string title() const override { return "Channel Names"; }
    float contentHeight(float width) override;
    void refresh() override;
    void willHide() override;

    ChannelNameEditorRow& row(std::int64_t channel) { return *rows_[static_cast<std::size_t>(channel - 1)]; }
    void paint(juce::Graphics& g) override;

private:
    SettingsBinding settings_;
    std::array<std::unique_ptr<ChannelNameEditorRow>, 16> rows_;
    juce::Rectangle<float> header_, note_;
};

} // namespace torvane
