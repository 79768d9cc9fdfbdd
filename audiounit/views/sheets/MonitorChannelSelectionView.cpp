/*
 * Shows the sixteen channels as a four-column grid with a line of quick sets below, and turns
 * clicks into changes of the selection. The page model is derived from the binding, and
 * contentHeight() computes the rectangles that painting, hit testing and the accessible pieces
 * share. Until that layout has run the rectangles are empty and no tap hits anything. A tap
 * changes only the selection behind the binding; the page itself changes when refresh() finds a
 * different model.
 */
#include "audiounit/views/sheets/MonitorChannelSelectionView.h"

#include "audiounit/views/sheets/SheetLook.h"
#include "ui/AppTypography.h"
#include "ui/JuceText.h"
#include "ui/MIDIPalette.h"
#include "ui/PaintedText.h"

namespace torvane {
namespace {

constexpr float cardPadding = 10.0f;
constexpr float buttonHeight = 34.0f;
constexpr float gridSpacing = 7.0f;

// The page's own section titles: 10 pt, white58 at 0.74, tracking 0.3.
void sectionTitle(juce::Graphics& g, const std::string& title, juce::Rectangle<float> area) {
    sheet_look::trackedCapitals(g, title, area, 10.0f, 0.3f, withOpacity(MIDIPalette::white58(), 0.74));
}

void card(juce::Graphics& g, juce::Rectangle<float> area) {
    sheet_look::framedBox(g, area, 10.0f, juce::Colours::white.withAlpha(0.045f), MIDIPalette::white13());
}

} // namespace

MonitorChannelSelectionView::MonitorChannelSelectionView(visible_channels::SelectionBinding binding, bool usesAscendingChannelOrder)
    : binding_(std::move(binding)), ascending_(usesAscendingChannelOrder) {
    setWantsKeyboardFocus(false);
    // The model comes first because the number of quick-set pieces is taken from it below.
    model_ = visible_channels::pageModel(binding_.get(), ascending_);
    for (std::size_t i = 0; i < channelPieces_.size(); ++i) {
        auto piece = std::make_unique<AccessiblePiece>(juce::AccessibilityRole::button);
        // The rectangle is read at the time of the press, so the piece follows later layouts, and
        // tapAt() applies the same enabled check as for a click.
        piece->setPressAction([this, i] { tapAt(buttons_[i].getCentre()); });
        addAndMakeVisible(*piece);
        channelPieces_[i] = std::move(piece);
    }
    for (std::size_t i = 0; i < model_.quickSets.size(); ++i) {
        auto piece = std::make_unique<AccessiblePiece>(juce::AccessibilityRole::button);
        piece->setPressAction([this, i] {
            // quickSets_ is filled by contentHeight(), so a press before the first layout finds no
            // entry.
            if (i < quickSets_.size()) tapAt(quickSets_[i].getCentre());
        });
        addAndMakeVisible(*piece);
        quickSetPieces_.push_back(std::move(piece));
    }
    describePieces();
}

void MonitorChannelSelectionView::describePieces() {
    for (const auto& button : model_.buttons) {
        // Pieces and rectangles are indexed by channel number less one, so the order of the
        // buttons in the model does not matter here.
        auto& piece = *channelPieces_[static_cast<std::size_t>(button.channel - 1)];
        piece.describe(toJuce(button.accessibilityLabel));
        piece.setEnabled(button.enabled);
    }
    // The pieces are made once in the constructor while the model is replaced on refresh, so the
    // loop stops at the shorter of the two.
    for (std::size_t i = 0; i < quickSetPieces_.size() && i < model_.quickSets.size(); ++i) {
        quickSetPieces_[i]->describe(toJuce(model_.quickSets[i].label));
    }
}

void MonitorChannelSelectionView::refresh() {
    auto model = visible_channels::pageModel(binding_.get(), ascending_);
    // An unchanged model needs neither new descriptions nor a repaint, so publications about other
    // settings cost little here.
    if (model == model_) return;
    model_ = std::move(model);
    describePieces();
    repaint();
}

float MonitorChannelSelectionView::contentHeight(float width) {
    const float inner = width - 2.0f * sheet_look::padding;
    float y = sheet_look::padding;
    channelsTitle_ = {sheet_look::padding, y, inner, 13.0f};
    y += 13.0f + 9.0f;
    const float cardTop = y;
    y += cardPadding;
    const float textWidth = inner - 2.0f * cardPadding;
    const float helpHeight = sheet_look::wrappedHeight(model_.helpText, 10.0f, FontWeight::semibold, textWidth);
    help_ = {sheet_look::padding + cardPadding, y, textWidth, helpHeight};
    y += helpHeight + 8.0f;
    // Four columns share the width left by three gaps: a text width of 301 gives (301 - 21) / 4 =
    // 70 each.
    const float columnWidth = (textWidth - 3.0f * gridSpacing) / 4.0f;
    for (std::size_t i = 0; i < 16; ++i) {
        // Index i is the channel less one. Channel 6 has i = 5, so row 1 and column 1; with
        // columns 70 wide it sits 77 to the right of and 41 below channel 1.
        const auto row = static_cast<float>(i / 4);
        const auto column = static_cast<float>(i % 4);
        buttons_[i] = {sheet_look::padding + cardPadding + column * (columnWidth + gridSpacing), y + row * (buttonHeight + gridSpacing), columnWidth,
                       buttonHeight};
    }
    y += 4.0f * buttonHeight + 3.0f * gridSpacing + 8.0f;
    note_ = {sheet_look::padding + cardPadding, y, textWidth, 13.0f};
    y += 13.0f + cardPadding;
    // The card is measured last, because its height depends on how far the help text wraps.
    channelsCard_ = {sheet_look::padding, cardTop, inner, y - cardTop};
    y += 12.0f;
    quickTitle_ = {sheet_look::padding, y, inner, 13.0f};
    y += 13.0f + 9.0f;
    quickCard_ = {sheet_look::padding, y, inner, 30.0f + 2.0f * cardPadding};
    const auto count = static_cast<float>(model_.quickSets.size());
    // The sets divide the full width whatever their number: three sets in a text width of 314 get
    // (314 - 14) / 3 = 100 each.
    const float setWidth = (textWidth - (count - 1.0f) * gridSpacing) / count;
    // Layout can run many times, and without clearing, the new rectangles would be appended after
    // the old ones.
    quickSets_.clear();
    for (std::size_t i = 0; i < model_.quickSets.size(); ++i) {
        quickSets_.push_back({sheet_look::padding + cardPadding + static_cast<float>(i) * (setWidth + gridSpacing), y + cardPadding, setWidth, 30.0f});
    }
    y += quickCard_.getHeight() + sheet_look::padding;
    // The pieces take whole-pixel bounds, while painting and tapAt() use the unrounded rectangles.
    for (std::size_t i = 0; i < channelPieces_.size(); ++i) channelPieces_[i]->setBounds(buttons_[i].toNearestInt());
    for (std::size_t i = 0; i < quickSetPieces_.size() && i < quickSets_.size(); ++i) quickSetPieces_[i]->setBounds(quickSets_[i].toNearestInt());
    return y;
}

void MonitorChannelSelectionView::paint(juce::Graphics& g) {
    sectionTitle(g, "Visible Channels", channelsTitle_);
    card(g, channelsCard_);
    sheet_look::wrapped(g, model_.helpText, 10.0f, FontWeight::semibold, withOpacity(MIDIPalette::white58(), 0.78), help_);
    for (const auto& button : model_.buttons) {
        const auto area = buttons_[static_cast<std::size_t>(button.channel - 1)];
        // Held until the end of this iteration, so it covers the button's frame, badge and number
        // but not the next button.
        const sheet_look::ScopedOpacity faded(g, area, button.opacity);
        sheet_look::framedBox(g, area, 8.0f,
                              button.selected ? withOpacity(MIDIPalette::green086(), 0.88) : juce::Colours::white.withAlpha(0.045f),
                              button.selected ? withOpacity(MIDIPalette::green086(), 0.95) : MIDIPalette::white13());
        auto label = area.reduced(9.0f, 0.0f);
        if (button.selected) {
            // Cutting the badge and then a gap from the label's area keeps the channel number,
            // drawn last, out of the 23 points on the right.
            const auto badge = label.removeFromRight(17.0f).withSizeKeepingCentre(17.0f, 17.0f);
            g.setColour(juce::Colours::black.withAlpha(0.12f));
            g.fillEllipse(badge);
            sheet_look::line(g, std::to_string(button.position), 9.0f, FontWeight::black, juce::Colours::black.withAlpha(0.74f), badge,
                             juce::Justification::centred);
            label.removeFromRight(6.0f);
        }
        sheet_look::line(g, std::to_string(button.channel), 13.0f, FontWeight::black,
                         button.selected ? juce::Colours::black : MIDIPalette::white92(), label);
    }
    sheet_look::line(g, model_.emptySelectionNote, 9.5f, FontWeight::semibold, withOpacity(MIDIPalette::white58(), 0.66), note_);

    sectionTitle(g, "Quick Sets", quickTitle_);
    card(g, quickCard_);
    for (std::size_t i = 0; i < model_.quickSets.size() && i < quickSets_.size(); ++i) {
        sheet_look::framedBox(g, quickSets_[i], 7.0f, juce::Colours::white.withAlpha(0.055f), MIDIPalette::white13());
        sheet_look::line(g, model_.quickSets[i].label, 10.5f, FontWeight::bold, MIDIPalette::white92(), quickSets_[i].reduced(4.0f, 0.0f),
                         juce::Justification::centred, 0.75f);
    }
}

void MonitorChannelSelectionView::mouseUp(const juce::MouseEvent& event) {
    // A press that turned into a drag selects nothing.
    if (!event.mouseWasDraggedSinceMouseDown()) tapAt(event.position);
}

void MonitorChannelSelectionView::tapAt(juce::Point<float> point) {
    for (const auto& button : model_.buttons) {
        if (buttons_[static_cast<std::size_t>(button.channel - 1)].contains(point)) {
            // A disabled button still ends the search, so the tap has no effect. The return right
            // after the toggle also matters: if the change refreshes the page at once, model_ and
            // the buttons being looped over may be replaced.
            if (button.enabled) visible_channels::toggleChannel(binding_, button.channel);  // the store's publication refreshes the page
            return;
        }
    }
    for (std::size_t i = 0; i < quickSets_.size() && i < model_.quickSets.size(); ++i) {
        if (quickSets_[i].contains(point)) {
            visible_channels::applyQuickSet(binding_, model_.quickSets[i].channels);
            return;
        }
    }
}

} // namespace torvane
