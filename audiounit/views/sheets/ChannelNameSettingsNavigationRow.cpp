/*
 * Paints a two-line row with a chevron and calls onOpen when it is clicked or its accessible piece
 * is pressed. The count text feeds both the painting and the piece's description, so
 * setCountText() updates the two together. The owner assigns onOpen; while it is empty, both
 * routes do nothing.
 */
#include "audiounit/views/sheets/ChannelNameSettingsNavigationRow.h"

#include "audiounit/views/sheets/SheetLook.h"
#include "ui/JuceText.h"
#include "ui/MIDIPalette.h"
#include "ui/SymbolIcons.h"

namespace torvane {

ChannelNameSettingsNavigationRow::ChannelNameSettingsNavigationRow() {
    setWantsKeyboardFocus(false);
    setMouseClickGrabsKeyboardFocus(false);
    setPaintingIsUnclipped(true);  // everything it paints lies inside it
    piece_.setPressAction([this] {
        if (onOpen) onOpen();
    });
    addAndMakeVisible(piece_);
}

void ChannelNameSettingsNavigationRow::setCountText(const std::string& countText) {
    if (countText == countText_) return;
    countText_ = countText;
    piece_.describe("Edit Channel Names", toJuce(countText_));
    repaint();
}

void ChannelNameSettingsNavigationRow::resized() { piece_.setBounds(getLocalBounds()); }

void ChannelNameSettingsNavigationRow::paint(juce::Graphics& g) {
    const auto area = getLocalBounds().toFloat();
    sheet_look::framedBox(g, area, 7.0f, juce::Colours::white.withAlpha(0.035f), MIDIPalette::white13());
    // Each removeFrom call shrinks what is left, so the chevron and its gap come off before the
    // text lines. The lines need 14 + 2 + 15 = 31, which with the 7 point insets fills a row 45
    // high.
    auto content = area.reduced(9.0f, 7.0f);
    SymbolIcons::draw(g, "chevron.right", content.removeFromRight(10.0f).withSizeKeepingCentre(10.0f, 10.0f), MIDIPalette::white58());
    content.removeFromRight(8.0f);
    sheet_look::line(g, "Edit Channel Names", 11.0f, FontWeight::bold, MIDIPalette::white58(), content.removeFromTop(14.0f));
    content.removeFromTop(2.0f);
    sheet_look::line(g, countText_, 12.0f, FontWeight::bold, MIDIPalette::white92(), content.removeFromTop(15.0f));
}

void ChannelNameSettingsNavigationRow::mouseUp(const juce::MouseEvent& event) {
    // JUCE sends the release to the component that was pressed, even when the pointer has left it,
    // hence the bounds check.
    if (!event.mouseWasDraggedSinceMouseDown() && getLocalBounds().toFloat().contains(event.position) && onOpen) onOpen();
}

} // namespace torvane
