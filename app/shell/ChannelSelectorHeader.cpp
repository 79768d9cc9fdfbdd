/*
 * Routes clicks from the toggle, the page buttons and the strip to the owner's callbacks, and
 * sizes and paints the header around them. All new state comes in through setState, which stores
 * the metrics, passes them to the children, takes the new bounds and then runs one layout. layOut
 * works from those stored metrics and the strip's model, and leaves behind the title's rectangle
 * that paint draws into. The header changes no selection itself: a click only reports out, and the
 * result shows at the next setState.
 */
#include "app/shell/ChannelSelectorHeader.h"

#include "ui/AppTypography.h"
#include "ui/FittedLine.h"
#include "ui/MIDIPalette.h"

namespace torvane {

ChannelSelectorHeader::ChannelSelectorHeader(Use use) : use_(use) {
    addAndMakeVisible(toggle_);
    // The callback is looked up at the click, so the owner may assign it after construction; while
    // it is unset a click does nothing.
    toggle_.onClick = [this] {
        if (onToggle) onToggle();
    };
    // Builds the click handler for one page button. Both ends are included: page(9, 16) reports
    // the eight channels 9 to 16.
    const auto page = [this](std::int64_t first, std::int64_t last) {
        return [this, first, last] {
            std::set<std::int64_t> channels;
            for (std::int64_t c = first; c <= last; ++c) channels.insert(c);
            if (onPage) onPage(channels);
        };
    };
    showAll_.onClick = page(1, 16);
    firstEight_.onClick = page(1, 8);
    lastEight_.onClick = page(9, 16);
    // Added hidden: setState shows them once it knows whether the selector is expanded.
    for (auto* button : {&showAll_, &firstEight_, &lastEight_}) addChildComponent(*button);
    addChildComponent(strip_);
    strip_.onSelect = [this](int channel) {
        if (onSelect) onSelect(channel);
    };
}

void ChannelSelectorHeader::setState(const ChannelSelectorHeaderMetrics& metrics, ChannelSelectorStripModel::Mode mode,
                                     double width, juce::Rectangle<int> bounds) {
    // What the header paints itself: its title in its look (a new size repaints it anyway).
    const bool looksDifferent = !painted_ || metrics.title() != metrics_.title() ||
                                !(metrics.drawingMetrics() == metrics_.drawingMetrics());
    painted_ = true;
    // The comparison above needs the metrics last painted, so they are replaced only after it.
    metrics_ = metrics;
    const bool multi = use_ == Use::multiChannel;
    const auto drawing = metrics.drawingMetrics();
    const bool shown = metrics.isExpanded;
    if (multi) {
        toggle_.setLook(shown, drawing, shown ? "Hide visible channel selector (C)" : "Show visible channel selector (C)",
                        shown ? "Hide visible channel selector" : "Show visible channel selector");
    } else {
        toggle_.setLook(shown, drawing, shown ? "Hide channel selector (C)" : "Show channel selector (C)",
                        shown ? "Hide channel selector" : "Show channel selector");
    }
    for (auto* button : {&showAll_, &firstEight_, &lastEight_}) {
        button->setMetrics(drawing);
        button->setVisible(multi && shown);
    }
    strip_.setVisible(shown);
    if (shown) {
        // The strip gets its model before layOut runs, because layOut takes the strip's width and
        // height from that model.
        strip_.setModel(ChannelSelectorStripModel{std::move(mode),
                                                  multi ? ChannelSelectorStripModel::Layout::singleRowWhenPossible
                                                        : ChannelSelectorStripModel::Layout::twoRows,
                                                  multi ? metrics.stripWidth() : width, drawing});
    }
    {
        // setBounds calls resized() at once when the size changes, which would lay out here and
        // again below. With the hold on, the single layOut below covers both cases, including new
        // metrics in unchanged bounds, where JUCE calls no resized().
        const juce::ScopedValueSetter<bool> hold(holdsLayout_, true);
        setBounds(bounds);
    }
    layOut();
    if (looksDifferent) repaint();
}

// Works downwards with y as the top of the next row: toggle and title, then the page buttons
// (multi-channel only), then the strip.
void ChannelSelectorHeader::layOut() {
    const bool multi = use_ == Use::multiChannel;
    const auto& m = metrics_;
    const float padX = multi ? static_cast<float>(m.horizontalPadding()) : 0.0f;
    const float padY = multi ? static_cast<float>(m.verticalPadding()) : 0.0f;
    float y = padY;
    const float side = static_cast<float>(m.m(20));
    toggle_.setBounds(juce::Rectangle<float>(padX, y, side, side).toNearestInt());
    titleArea_ = juce::Rectangle<float>(padX + side + static_cast<float>(m.m(8)), y,
                                        std::max(0.0f, static_cast<float>(getWidth()) - 2.0f * padX - side), side);
    y += static_cast<float>(m.titleRowHeight());
    // The buttons and the strip keep their old bounds here, which does not show because setState
    // has hidden them.
    if (!m.isExpanded) return;
    y += static_cast<float>(m.rowGap());
    if (multi) {
        float x = padX;
        const auto height = static_cast<float>(m.pageButtonRowHeight());
        for (auto* button : {&showAll_, &firstEight_, &lastEight_}) {
            const auto width = static_cast<float>(button->idealWidth());
            button->setBounds(juce::Rectangle<float>(x, y, width, height).toNearestInt());
            x += width + static_cast<float>(m.m(6));
        }
        y += height + static_cast<float>(m.rowGap());
    }
    const auto& model = strip_.model();
    // Rounded outwards, so a strip 300.4 wide at x = 0 gets 301 pixels and its last column is not
    // cut.
    strip_.setBounds(juce::Rectangle<float>(padX, y, static_cast<float>(model.width), static_cast<float>(model.height()))
                         .getSmallestIntegerContainer());
}

void ChannelSelectorHeader::paint(juce::Graphics& g) {
    const bool multi = use_ == Use::multiChannel;
    if (multi) {
        // The half-pixel inset puts the one-pixel outline on whole pixels: a stroke centred on 0.5
        // covers 0 to 1.
        const auto area = getLocalBounds().toFloat().reduced(0.5f);
        g.setGradientFill(juce::ColourGradient(MIDIPalette::dark095().withMultipliedAlpha(0.58f), 0.0f, area.getY(),
                                               MIDIPalette::dark056().withMultipliedAlpha(0.72f), 0.0f,
                                               area.getBottom(), false));
        g.fillRoundedRectangle(area, 8.0f);
        g.setColour(juce::Colours::white.withAlpha(0.08f));
        g.drawRoundedRectangle(area, 8.0f, 1.0f);
    }
    const auto font = AppTypography::font(static_cast<float>(metrics_.drawingMetrics().utilityScaled(10)), FontWeight::bold);
    g.setColour(MIDIPalette::white58());
    const auto title = multi ? metrics_.title() : std::string("Channel Selector");
    FittedLine::fit(font, title, titleArea_.getWidth(), 1.0f).draw(g, titleArea_, juce::Justification::centredLeft);
}

} // namespace torvane
