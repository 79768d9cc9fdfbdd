/*
 * Draws the preset list and the watched-controller list, count and summary from models handed in
 * through setters, and reports clicks through onPick and onToggle. A click changes no stored row
 * here; the new state has to come back through a setter. Rows are painted rather than being
 * components, so painting and hit testing each work out positions from row height plus spacing and
 * must agree. WatchedControllerListFrame puts its list in a scrolling viewport and sizes it to the
 * content.
 */
#include "app/settings/SettingsCardViews.h"

#include "ui/AppTypography.h"
#include "ui/FloatPoints.h"
#include "ui/JuceText.h"
#include "ui/MIDIPalette.h"

namespace torvane {
namespace {


} // namespace

// --- Presets

void UserSetupPresetList::setSection(UserSetupPresetSection section, const ResponsiveMetrics& metrics) {
    section_ = std::move(section);
    // Row height and hit testing use these metrics while each row's look carries its own copy, so
    // pass the ones the section was made with.
    metrics_ = metrics;
    repaint();
}

// Builds a row with nothing but the metrics, just to ask its height.
float UserSetupPresetList::rowHeight() const { return ToolbarDropdownRow{.responsiveMetrics = metrics_}.height(); }

float UserSetupPresetList::preferredHeight() const {
    // With no presets there is still the one-line message to make room for.
    if (section_.rows.empty()) return std::ceil(AppTypography::font(f(metrics_.utilityScaled(11)), FontWeight::medium).height());
    return section_.listHeight(metrics_);
}

const UserSetupPresetSection::Row* UserSetupPresetList::rowAt(juce::Point<float> point) const {
    // A row and the gap below it. With rows 30 high the pitch is 35: y = 72 is 2 into row 2, a
    // hit, while y = 67 is 32 into row 1, past its 30, and so in the gap.
    const float pitch = rowHeight() + UserSetupPresetSection::rowSpacing;
    // Negative values must go before the cast to an unsigned index: -0.5 would truncate to row 0,
    // and -1 or less is undefined.
    if (point.y < 0.0f || point.x < 0.0f || point.x > f(getWidth())) return nullptr;
    const auto index = static_cast<std::size_t>(point.y / pitch);
    if (index >= section_.rows.size() || point.y - static_cast<float>(index) * pitch > rowHeight()) return nullptr;
    // Points into section_, so it is valid only until the next setSection.
    return &section_.rows[index];
}

void UserSetupPresetList::paint(juce::Graphics& g) {
    if (section_.rows.empty()) {
        const auto font = AppTypography::font(f(metrics_.utilityScaled(11)), FontWeight::medium);
        g.setColour(MIDIPalette::white58().withMultipliedAlpha(0.82f));
        font.drawText(g, UserSetupPresetSection::emptyText, getLocalBounds().toFloat().reduced(2.0f, 0.0f),
                      juce::Justification::centredLeft);
        return;
    }
    const float height = rowHeight();
    float y = 0.0f;
    for (const auto& row : section_.rows) {
        row.look.paint(g, {0.0f, y, f(getWidth()), height});
        y += height + UserSetupPresetSection::rowSpacing;
    }
}

void UserSetupPresetList::mouseUp(const juce::MouseEvent& event) {
    // A release that ends a drag is not a pick.
    if (event.mouseWasDraggedSinceMouseDown()) return;
    if (const auto* row = rowAt(event.position); row != nullptr && onPick) {
        const TorvaneSetup setup = row->setup;  // loading rebuilds the rows
        onPick(setup);
    }
}

// --- Watched controllers

void WatchedControllerList::setRows(std::vector<WatchedCCOptionRow> rows) {
    rows_ = std::move(rows);
    repaint();
}

// With rows 24 high, row 2 starts at 6 + 2 * 30 = 66; the padding is also taken off both sides of
// the width.
juce::Rectangle<float> WatchedControllerList::rowFrame(std::size_t index) const {
    const float pad = WatchedControllerEditor::listPadding;
    return {pad, pad + static_cast<float>(index) * (rowHeight() + WatchedControllerEditor::rowSpacing), f(getWidth()) - 2.0f * pad,
            rowHeight()};
}

int WatchedControllerList::rowIndexAt(juce::Point<float> point) const {
    if (rows_.empty()) return -1;
    const float pitch = rowHeight() + WatchedControllerEditor::rowSpacing;
    const float y = point.y - WatchedControllerEditor::listPadding;
    // The top padding belongs to no row, and a negative value must not reach the unsigned cast.
    if (y < 0.0f) return -1;
    const auto index = static_cast<std::size_t>(y / pitch);
    // The division only names a candidate; the frame test then rejects the gap below the row and
    // the side padding.
    if (index >= rows_.size() || !rowFrame(index).contains(point)) return -1;
    return static_cast<int>(index);
}

void WatchedControllerList::paint(juce::Graphics& g) {
    if (rows_.empty()) return;
    const auto clip = g.getClipBounds().toFloat();
    const float pitch = rowHeight() + WatchedControllerEditor::rowSpacing;
    // Starts at the first row that can touch the clip. With a pitch of 30 and a clip top of 300,
    // 294 / 30 gives row 9. The max covers a clip that starts inside the top padding, where the
    // value is negative.
    const auto first = static_cast<std::size_t>(std::max(0.0f, (clip.getY() - WatchedControllerEditor::listPadding) / pitch));
    for (std::size_t i = first; i < rows_.size(); ++i) {
        const auto frame = rowFrame(i);
        // Frames only go down from here, so no later row can be visible.
        if (frame.getY() > clip.getBottom()) break;
        rows_[i].paint(g, frame);
    }
}

void WatchedControllerList::mouseUp(const juce::MouseEvent& event) {
    if (event.mouseWasDraggedSinceMouseDown()) return;
    const int index = rowIndexAt(event.position);
    if (index < 0) return;
    const auto& row = rows_[static_cast<std::size_t>(index)];
    if (!row.isDisabled && onToggle) onToggle(row.number);
}

juce::String WatchedControllerList::getTooltip() {
    // Rows have no components of their own, so the tooltip is chosen from where the mouse is now.
    const int index = rowIndexAt(getMouseXYRelative().toFloat());
    return index < 0 ? juce::String() : toJuce(rows_[static_cast<std::size_t>(index)].tooltip());
}

WatchedControllerListFrame::WatchedControllerListFrame() {
    // The false keeps ownership here: list_ is a member and the viewport must not delete it.
    viewport_.setViewedComponent(&list_, false);
    // Shows only the vertical bar; the last two arguments allow wheel scrolling without a bar
    // vertically but not horizontally.
    viewport_.setScrollBarsShown(true, false, true, false);
    viewport_.setScrollBarThickness(7);
    viewport_.getVerticalScrollBar().setColour(juce::ScrollBar::thumbColourId, juce::Colours::white.withAlpha(0.28f));
    addAndMakeVisible(viewport_);
}

// Detaches the list while both members still exist, so the viewport is not left pointing at a
// destroyed component.
WatchedControllerListFrame::~WatchedControllerListFrame() { viewport_.setViewedComponent(nullptr, false); }

void WatchedControllerListFrame::setEditor(const WatchedControllerEditor& editor) {
    contentHeight_ = editor.contentHeight();
    list_.setRows(editor.rows);
    // Called directly because the frame's own bounds have not changed; it reads contentHeight_,
    // which must be set first.
    resized();
}

void WatchedControllerListFrame::resized() {
    viewport_.setBounds(getLocalBounds().reduced(1));
    // The viewport needs its bounds before its visible width is asked for. Rounding the height up
    // keeps the last row's bottom edge from being cut.
    list_.setSize(std::max(0, viewport_.getMaximumVisibleWidth()), static_cast<int>(std::ceil(contentHeight_)));
}

void WatchedControllerListFrame::paint(juce::Graphics& g) {
    g.setColour(juce::Colours::black.withAlpha(0.18f));
    g.fillRoundedRectangle(getLocalBounds().toFloat().reduced(0.4f), 7.0f);
}

// Drawn after the children so that scrolling rows cannot cover the border.
void WatchedControllerListFrame::paintOverChildren(juce::Graphics& g) {
    g.setColour(MIDIPalette::green086().withMultipliedAlpha(0.28f));
    g.drawRoundedRectangle(getLocalBounds().toFloat().reduced(0.4f), 7.0f, 0.8f);
}

void WatchedControllerCount::setText(const std::string& text, const ResponsiveMetrics& metrics) {
    // Only the utility scale is compared, as paint uses nothing else from the metrics.
    if (toJuce(text) == text_ && metrics.utilityScale() == metrics_.utilityScale()) return;
    text_ = toJuce(text);
    metrics_ = metrics;
    repaint();
}

void WatchedControllerCount::paint(juce::Graphics& g) {
    g.setColour(MIDIPalette::white58());
    AppTypography::font(f(metrics_.utilityScaled(10)), FontWeight::bold)
        .drawText(g, text_, getLocalBounds().toFloat(), juce::Justification::centredLeft);
}

void WatchedControllerSummary::setEditor(const WatchedControllerEditor& editor, const ResponsiveMetrics& metrics) {
    blocks_ = {Block{toJuce(editor.selectedHeading), toJuce(editor.selectedTitles), MIDIPalette::white58()},
               Block{"Default", toJuce(editor.defaultTitles), MIDIPalette::white30()}};
    metrics_ = metrics;
    repaint();
}

juce::TextLayout WatchedControllerSummary::layoutOf(const Block& block, float width) const {
    juce::AttributedString text;
    text.append(block.titles, AppTypography::font(f(metrics_.utilityScaled(9.4)), FontWeight::medium).font(), block.titleColour);
    text.setJustification(juce::Justification::topLeft);
    text.setWordWrap(juce::AttributedString::byWord);
    juce::TextLayout layout;
    // At least 1, so that a view without a size yet does not ask for an empty or negative width.
    layout.createLayout(text, std::max(1.0f, width));
    return layout;
}

float WatchedControllerSummary::heightFor(float width) const {
    const float heading = AppTypography::font(f(metrics_.utilityScaled(8.8)), FontWeight::bold).height();
    float height = 0.0f;
    for (const auto& block : blocks_) height += heading + 2.0f + std::ceil(layoutOf(block, width).getHeight());
    // The 7 is the single gap between the two blocks. With a heading of 11 and titles of 24 and
    // 12, the height is 37 + 25 + 7 = 69.
    return height + 7.0f;
}

void WatchedControllerSummary::paint(juce::Graphics& g) {
    const auto headingFont = AppTypography::font(f(metrics_.utilityScaled(8.8)), FontWeight::bold);
    const float width = f(getWidth());
    float y = 0.0f;
    for (const auto& block : blocks_) {
        g.setColour(MIDIPalette::white30());
        headingFont.drawText(g, block.heading, {0.0f, y, width, headingFont.height()}, juce::Justification::centredLeft);
        y += headingFont.height() + 2.0f;
        const auto layout = layoutOf(block, width);
        layout.draw(g, {0.0f, y, width, layout.getHeight()});
        // Must advance by the same amounts as heightFor; the gap added after the last block moves
        // nothing.
        y += std::ceil(layout.getHeight()) + 7.0f;
    }
}

} // namespace torvane
