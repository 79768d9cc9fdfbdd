/*
 * Edits the names of the sixteen channels, one row per channel. A row's draft goes through
 * commit(), which puts it in its committed form, hands it to the callback and shows the result;
 * the page's callback writes that one label into the settings through the binding. Names travel
 * the other way through refresh() and setLabel(), which leaves a row alone while it is being
 * edited. Both directions record the shown text in settled_, and comparing the field with it tells
 * a draft from a settled name.
 */
#include "audiounit/views/sheets/ChannelNameSettingsEditor.h"

#include "audiounit/views/layout/SettingsSheetModel.h"
#include "audiounit/views/sheets/SheetLook.h"
#include "ui/AppTypography.h"
#include "ui/JuceText.h"
#include "ui/MIDIPalette.h"
#include "ui/PaintedText.h"
#include "ui/SymbolIcons.h"

namespace torvane {
namespace {

constexpr float nameRowHeight = 36.0f;
constexpr float rowSpacing = 5.0f;


} // namespace

ChannelNameEditorRow::ChannelNameEditorRow(std::int64_t channel, std::function<void(const std::string&)> onCommit)
    : channel_(channel), onCommit_(std::move(onCommit)) {
    setWantsKeyboardFocus(false);
    sheet_look::styleTextField(field_, "Channel name");
    field_.setTitle("Channel " + juce::String(channel) + " name");
    field_.addListener(this);
    addAndMakeVisible(field_);
    clearPiece_.describe("Clear channel " + juce::String(channel) + " name");
    clearPiece_.setPressAction([this] { clear(); });
    // Added hidden, since the field starts empty; showClearButton() reveals it once there is text.
    addChildComponent(clearPiece_);
}

// The clear button is painted while the draft is not empty; its piece follows.
void ChannelNameEditorRow::showClearButton() {
    clearPiece_.setBounds(clearButtonArea().toNearestInt());
    clearPiece_.setVisible(showsClearButton());
    repaint();
}

ChannelNameEditorRow::~ChannelNameEditorRow() { field_.removeListener(this); }

void ChannelNameEditorRow::setLabel(const std::optional<std::string>& label) {
    // A refresh can follow a change to any setting, so without this return it would overwrite a
    // half-typed name.
    if (isBeingEdited()) return;
    const auto text = toJuce(label.value_or(""));
    settled_ = text;
    if (field_.getText() != text) {
        // Passing false sends no change notification, so textEditorTextChanged() does not run and
        // the clear button has to be updated by hand.
        field_.setText(text, false);
        showClearButton();
    }
}

void ChannelNameEditorRow::commit() {
    const auto committed = settings_sheet::committedChannelName(field_.getText().toStdString());
    // settled_ still holds the old text during the callback, so a changed draft counts as being
    // edited and a setLabel() arriving from within the callback leaves it alone.
    onCommit_(committed);
    settled_ = toJuce(committed);
    // The committed form may differ from what was typed, and the field then takes it over so that
    // it matches settled_ again.
    if (field_.getText() != settled_) field_.setText(settled_, false);
    showClearButton();
}

void ChannelNameEditorRow::clear() {
    field_.setText({}, false);
    commit();
}

juce::Rectangle<float> ChannelNameEditorRow::clearButtonArea() const {
    // In a row 300 wide the area runs from x = 273 to 291 at full row height, a larger target than
    // the 14 by 14 symbol painted in its middle.
    return {static_cast<float>(getWidth()) - 9.0f - 18.0f, 0.0f, 18.0f, static_cast<float>(getHeight())};
}

void ChannelNameEditorRow::resized() {
    // The left side keeps a margin, the 44 wide "Ch. n" label and a gap, 62 in all; the right side
    // keeps 36 for the clear button. A row 300 wide leaves the field 202.
    const float left = 9.0f + 44.0f + 9.0f;
    const float right = 9.0f + 18.0f + 9.0f;
    field_.setBounds(juce::Rectangle<float>(left, 0.0f, static_cast<float>(getWidth()) - left - right, static_cast<float>(getHeight()))
                         .withSizeKeepingCentre(static_cast<float>(getWidth()) - left - right, 20.0f)
                         .toNearestInt());
    clearPiece_.setBounds(clearButtonArea().toNearestInt());
}

void ChannelNameEditorRow::paint(juce::Graphics& g) {
    const auto area = getLocalBounds().toFloat();
    const bool focused = field_.hasKeyboardFocus(true);
    sheet_look::framedBox(g, area, 7.0f, juce::Colours::white.withAlpha(0.035f),
                          focused ? withOpacity(MIDIPalette::green086(), 0.42) : MIDIPalette::white13());
    sheet_look::line(g, "Ch. " + std::to_string(channel_), 11.0f, FontWeight::black, MIDIPalette::white92(),
                     juce::Rectangle<float>(9.0f, 0.0f, 44.0f, area.getHeight()));
    if (showsClearButton()) {
        SymbolIcons::draw(g, "xmark.circle.fill", clearButtonArea().withSizeKeepingCentre(14.0f, 14.0f),
                          withOpacity(MIDIPalette::white58(), 0.72));
    }
}

void ChannelNameEditorRow::mouseUp(const juce::MouseEvent& event) {
    if (showsClearButton() && clearButtonArea().contains(event.position)) clear();
}

void ChannelNameEditorRow::textEditorTextChanged(juce::TextEditor&) { showClearButton(); }
// commit() does not move the focus, so the row still counts as being edited after Return and
// commits once more when the focus leaves.
void ChannelNameEditorRow::textEditorReturnKeyPressed(juce::TextEditor&) { commit(); }
// Escape ends the editing only (the focus leaves the field, which commits).
void ChannelNameEditorRow::textEditorEscapeKeyPressed(juce::TextEditor&) { field_.giveAwayKeyboardFocus(); }
void ChannelNameEditorRow::textEditorFocusLost(juce::TextEditor&) {
    commit();
    repaint();
}

ChannelNameSettingsEditor::ChannelNameSettingsEditor(SettingsBinding settings) : settings_(std::move(settings)) {
    const auto& labels = settings_.get().channelLabels;
    for (std::int64_t channel = 1; channel <= 16; ++channel) {
        // Each callback holds its own copy of the binding and channel number, and change() starts
        // from the current settings, so committing one row keeps the names other rows have
        // written.
        auto row = std::make_unique<ChannelNameEditorRow>(channel, [binding = settings_, channel](const std::string& text) {
            binding.change([&](AUv3MonitorSettings& s) { s = settings_sheet::withChannelLabel(s, text, channel); });
        });
        row->setLabel(lookupChannelLabel(channel, labels));
        addAndMakeVisible(*row);
        rows_[static_cast<std::size_t>(channel - 1)] = std::move(row);
    }
}

// Places the header, note and rows as well as measuring them, so it has to run before paint() has
// areas to draw in. The rows take 16 * 36 + 15 * 5 = 651; the spacing added after the last row is
// taken off again in the result.
float ChannelNameSettingsEditor::contentHeight(float width) {
    const float inner = width - 2.0f * sheet_look::padding;
    float y = sheet_look::padding;
    header_ = {sheet_look::padding, y, inner, sheet_look::sectionHeaderHeight};
    y += sheet_look::sectionHeaderHeight + 6.0f;
    const float noteHeight = sheet_look::wrappedHeight(std::string(settings_sheet::channelNamesNote), 10.0f, FontWeight::semibold, inner);
    note_ = {sheet_look::padding, y, inner, noteHeight};
    y += noteHeight + 2.0f + rowSpacing;
    for (auto& row : rows_) {
        row->setBounds(juce::Rectangle<float>(sheet_look::padding, y, inner, nameRowHeight).toNearestInt());
        y += nameRowHeight + rowSpacing;
    }
    return y - rowSpacing + sheet_look::padding;
}

void ChannelNameSettingsEditor::refresh() {
    const auto& labels = settings_.get().channelLabels;
    for (std::int64_t channel = 1; channel <= 16; ++channel) row(channel).setLabel(lookupChannelLabel(channel, labels));
}

void ChannelNameSettingsEditor::willHide() {
    for (auto& row : rows_) {
        // Only rows with the focus or an unsettled draft commit, so closing the page does not
        // write back names nobody touched.
        if (row->isBeingEdited()) row->commit();
    }
}

void ChannelNameSettingsEditor::paint(juce::Graphics& g) {
    sheet_look::sectionHeader(g, "Channel Names", header_);
    sheet_look::wrapped(g, std::string(settings_sheet::channelNamesNote), 10.0f, FontWeight::semibold,
                        withOpacity(MIDIPalette::white58(), 0.78), note_);
}

} // namespace torvane
