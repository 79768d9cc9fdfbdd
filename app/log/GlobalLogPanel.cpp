#include "app/log/GlobalLogPanel.h"

#include <algorithm>

#include "ui/AppTypography.h"
#include "ui/FittedLine.h"
#include "ui/JuceText.h"
#include "ui/SymbolIcons.h"

namespace torvane {
namespace {

namespace Palette = GlobalLogPalette;
using Row = GlobalLogPanelModel::Row;

float f(double value) { return static_cast<float>(value); }
constexpr float padding = 12.0f;
constexpr float rowSpacing = 5.0f;

} // namespace

// The rows, painted: only those in the visible part of the scrolling view.
class GlobalLogPanel::List final : public juce::Component, public juce::TooltipClient {
public:
    explicit List(GlobalLogPanel& owner) : owner_(owner) {}

    struct Geometry {
        float top = 0;
        float height = 0;
        float summaryHeight = 0;
    };

    // Row tops and heights for the model at this width; the wrapped bytes of open rows measured once
    // per event and width.
    void layOut(float width) {
        geometry_.clear();
        float y = 0.0f;
        for (const auto& row : owner_.model_.rows) {
            Geometry g{y, 0.0f, 0.0f};
            if (row.isSysEx) {
                g.summaryHeight = summaryHeight();
                g.height = g.summaryHeight + 6.0f;
                if (owner_.expanded_.contains(row.id)) g.height += 4.0f + bytesHeight(row, width);
            } else {
                g.height = plainHeight();
            }
            geometry_.push_back(g);
            y += g.height + rowSpacing;
        }
        setSize(static_cast<int>(width), static_cast<int>(std::ceil(std::max(0.0f, y - rowSpacing))));
        repaint();
    }

    void paint(juce::Graphics& g) override {
        const auto clip = g.getClipBounds().toFloat();
        const auto& rows = owner_.model_.rows;
        auto first = std::lower_bound(geometry_.begin(), geometry_.end(), clip.getY(),
                                      [](const Geometry& row, float y) { return row.top + row.height < y; });
        for (auto it = first; it != geometry_.end() && it->top <= clip.getBottom(); ++it) {
            const auto index = static_cast<std::size_t>(it - geometry_.begin());
            const juce::Rectangle<float> area(0.0f, it->top, f(getWidth()), it->height);
            if (rows[index].isSysEx) {
                paintSysEx(g, rows[index], area, *it);
            } else {
                paintPlain(g, rows[index], area);
            }
        }
    }

    void mouseUp(const juce::MouseEvent& event) override {
        const auto index = rowAt(event.position.y);
        if (!index) return;
        const Row& row = owner_.model_.rows[*index];
        if (event.mods.isPopupMenu()) {
            const bool open = row.isSysEx && owner_.expanded_.contains(row.id);
            const std::string text = open ? row.fullBytes : row.text;
            juce::PopupMenu menu;
            menu.addItem("Copy", [text] { juce::SystemClipboard::copyTextToClipboard(toJuce(text)); });
            menu.showMenuAsync(juce::PopupMenu::Options().withTargetComponent(this).withMousePosition());
            return;
        }
        // The summary of a system-exclusive row takes the click; its full bytes do not.
        const auto& g = geometry_[*index];
        if (row.isSysEx && event.mouseWasClicked() && event.position.y < g.top + g.summaryHeight + 6.0f) owner_.toggleSysEx(row.id);
    }

    juce::String getTooltip() override {
        const auto mouse = getMouseXYRelative().toFloat();
        const auto index = rowAt(mouse.y);
        if (!index || !owner_.model_.showsSourceLabels) return {};
        const auto label = sourceLabelArea(geometry_[*index], owner_.model_.rows[*index]);
        return label.contains(mouse) ? toJuce(owner_.model_.rows[*index].sourceLabel) : juce::String();
    }

private:
    const ResponsiveMetrics& m() const { return owner_.metrics_; }
    TabularFont font(double size, FontWeight weight) const { return AppTypography::font(f(size), weight); }
    float lineHeight() const { return font(m().utilityScaled(10), FontWeight::semibold).height(); }
    float labelHeight() const { return font(m().utilityScaled(9), FontWeight::bold).height() + 3.0f; }
    float plainHeight() const {
        return owner_.model_.showsSourceLabels ? std::max(lineHeight(), labelHeight()) + 3.0f + lineHeight() : lineHeight();
    }
    float summaryHeight() const {
        const float line = font(m().utilityScaled(9.5), FontWeight::semibold).height();
        return owner_.model_.showsSourceLabels ? std::max(line, labelHeight()) + 3.0f + line : line;
    }
    float bytesIndent() const { return f(m().mediumScaled(owner_.model_.showsSourceLabels ? 15 : 133)); }

    float bytesHeight(const Row& row, float width) {
        const float wrap = std::max(20.0f, width - 8.0f - bytesIndent() - 4.0f);
        const auto key = std::make_pair(row.id, static_cast<int>(wrap));
        if (const auto found = measured_.find(key); found != measured_.end()) return found->second;
        juce::GlyphArrangement glyphs;
        glyphs.addJustifiedText(font(m().utilityScaled(9), FontWeight::medium).font(), toJuce(row.fullBytes), 0.0f, 0.0f, wrap,
                                juce::Justification::left);
        const float height = std::ceil(glyphs.getBoundingBox(0, -1, true).getBottom() + 2.0f);
        measured_[key] = height;
        return height;
    }

    std::optional<std::size_t> rowAt(float y) const {
        for (std::size_t i = 0; i < geometry_.size(); ++i) {
            if (y >= geometry_[i].top && y < geometry_[i].top + geometry_[i].height) return i;
        }
        return std::nullopt;
    }

    // Where the source label sits: after the time on the row's first line.
    juce::Rectangle<float> sourceLabelArea(const Geometry& g, const Row& row) const {
        const float x = (row.isSysEx ? 4.0f + f(m().mediumScaled(8)) + 7.0f : 5.0f + 8.0f) + f(m().mediumScaled(82)) + 8.0f;
        const auto labelFont = font(m().utilityScaled(9), FontWeight::bold);
        const float width = std::min(labelFont.stringWidth(toJuce(row.sourceLabel)) + 10.0f, f(m().mediumScaled(220)));
        return {x, g.top + (row.isSysEx ? 3.0f : 0.0f), std::min(width, std::max(0.0f, f(getWidth()) - x)), labelHeight()};
    }

    void paintSourceLabel(juce::Graphics& g, const Row& row, juce::Rectangle<float> area) const {
        g.setColour(Palette::sourceFill());
        g.fillRoundedRectangle(area, area.getHeight() / 2.0f);
        g.setColour(Palette::sourceStroke());
        g.drawRoundedRectangle(area.reduced(0.3f), area.getHeight() / 2.0f, 0.6f);
        const auto labelFont = font(m().utilityScaled(9), FontWeight::bold);
        g.setColour(Palette::sourceText());
        FittedLine::fit(labelFont, toJuce(row.sourceLabel), area.getWidth() - 10.0f, 1.0f)
            .draw(g, area.reduced(5.0f, 0.0f), juce::Justification::centredLeft);
    }

    void paintPlain(juce::Graphics& g, const Row& row, juce::Rectangle<float> area) const {
        const auto timeFont = font(m().utilityScaled(10), FontWeight::medium);
        const auto textFont = font(m().utilityScaled(10), FontWeight::semibold);
        const float line = lineHeight();
        const bool labels = owner_.model_.showsSourceLabels;
        auto first = area.withHeight(labels ? std::max(line, labelHeight()) : line);
        g.setColour(Palette::dot());
        g.fillEllipse(first.getX(), first.getCentreY() - 2.5f, 5.0f, 5.0f);
        first.removeFromLeft(5.0f + 8.0f);
        const auto timeArea = first.removeFromLeft(f(m().mediumScaled(82)));
        g.setColour(Palette::timeText());
        timeFont.drawText(g, toJuce(row.time), timeArea, juce::Justification::centredLeft);
        auto second = first;
        if (labels) {
            first.removeFromLeft(8.0f);
            paintSourceLabel(g, row, sourceLabelArea({area.getY(), area.getHeight(), 0.0f}, row));
            second = area.withTrimmedTop(first.getHeight() + 3.0f).withHeight(line).withTrimmedLeft(13.0f);
        } else {
            second.removeFromLeft(8.0f);
        }
        const auto channelArea = second.removeFromLeft(f(m().mediumScaled(24)));
        g.setColour(Palette::accent().withMultipliedAlpha(0.82f));
        timeFont.drawText(g, toJuce(row.channel), channelArea, juce::Justification::centredRight);
        second.removeFromLeft(8.0f);
        g.setColour(Palette::eventText());
        FittedLine::fit(textFont, toJuce(row.text), second.getWidth(), 1.0f).draw(g, second, juce::Justification::centredLeft);
    }

    void paintSysEx(juce::Graphics& g, const Row& row, juce::Rectangle<float> area, const Geometry& geometry) const {
        const bool open = owner_.expanded_.contains(row.id);
        g.setColour(Palette::sysExFill().withMultipliedAlpha(open ? 0.12f : 0.065f));
        g.fillRoundedRectangle(area, 4.0f);
        g.setColour(Palette::line().withMultipliedAlpha(open ? 0.18f : 0.08f));
        g.drawRoundedRectangle(area.reduced(0.3f), 4.0f, 0.6f);
        const auto inner = area.reduced(4.0f, 3.0f);
        const auto labelFont = font(m().utilityScaled(9.5), FontWeight::medium);
        const auto previewFont = font(m().utilityScaled(9.5), FontWeight::semibold);
        const bool labels = owner_.model_.showsSourceLabels;
        const float line = labelFont.height();
        auto first = inner.withHeight(labels ? std::max(line, labelHeight()) : line);
        const auto chevron = first.removeFromLeft(f(m().mediumScaled(8)));
        const float side = f(m().utilityScaled(8));
        SymbolIcons::draw(g, open ? "chevron.down" : "chevron.right", chevron.withSizeKeepingCentre(side, side), Palette::accent());
        first.removeFromLeft(7.0f);
        const auto timeArea = first.removeFromLeft(f(m().mediumScaled(82)));
        g.setColour(Palette::timeText());
        labelFont.drawText(g, toJuce(row.time), timeArea, juce::Justification::centredLeft);
        auto second = first;
        if (labels) {
            paintSourceLabel(g, row, sourceLabelArea(geometry, row));
            second = inner.withTrimmedTop(first.getHeight() + 3.0f).withHeight(line).withTrimmedLeft(f(m().mediumScaled(8)) + 7.0f);
        } else {
            second.removeFromLeft(7.0f);
        }
        const auto kind = second.removeFromLeft(f(m().mediumScaled(36)));
        g.setColour(Palette::accent());
        labelFont.drawText(g, "SysEx", kind, juce::Justification::centredLeft);
        second.removeFromLeft(7.0f);
        g.setColour(Palette::eventText());
        FittedLine::fit(previewFont, toJuce(row.text), second.getWidth(), 1.0f).draw(g, second, juce::Justification::centredLeft);
        if (!open) return;
        const auto bytesFont = font(m().utilityScaled(9), FontWeight::medium);
        const float top = area.getY() + geometry.summaryHeight + 6.0f + 4.0f - 3.0f;
        const float x = inner.getX() + bytesIndent();
        g.setColour(Palette::accent());
        g.setFont(bytesFont.font());
        g.drawMultiLineText(toJuce(row.fullBytes), static_cast<int>(x), static_cast<int>(top + bytesFont.font().getAscent()),
                            static_cast<int>(inner.getRight() - 4.0f - x), juce::Justification::left);
    }

    GlobalLogPanel& owner_;
    std::vector<Geometry> geometry_;
    std::map<std::pair<Uuid, int>, float> measured_;
};

GlobalLogPanel::GlobalLogPanel(GlobalMIDIStreamStore& store) : store_(store), list_(std::make_unique<List>(*this)) {
    setOpaque(true);
    viewport_.setViewedComponent(list_.get(), false);
    viewport_.setScrollBarsShown(true, false);
    viewport_.setScrollBarThickness(8);
    viewport_.getVerticalScrollBar().setColour(juce::ScrollBar::thumbColourId, GlobalLogPalette::line().withAlpha(0.4f));
    addAndMakeVisible(viewport_);
    subscription_ = store_.events.subscribe([this](const MIDIEventLog&) { rebuild(); });
    rebuild();
}

GlobalLogPanel::~GlobalLogPanel() { viewport_.setViewedComponent(nullptr, false); }

void GlobalLogPanel::setOptions(MIDIDisplayMode mode, PitchBendDisplayRange range, bool showsSourceLabels,
                                const ResponsiveMetrics& metrics) {
    if (mode == mode_ && range == range_ && showsSourceLabels == showsSourceLabels_ &&
        metrics.containerSize == metrics_.containerSize) {
        return;
    }
    mode_ = mode;
    range_ = range;
    showsSourceLabels_ = showsSourceLabels;
    metrics_ = metrics;
    rebuild();
    resized();
    repaint();
}

void GlobalLogPanel::toggleSysEx(const Uuid& id) {
    if (!expanded_.erase(id)) expanded_.insert(id);
    layOutList();
}

void GlobalLogPanel::rebuild() {
    const bool countChanged = model_.count != store_.events->size();
    model_ = GlobalLogPanelModel::make(*store_.events, mode_, range_, showsSourceLabels_);
    viewport_.setVisible(!model_.rows.empty());
    layOutList();
    if (countChanged) repaint(0, 0, getWidth(), static_cast<int>(padding + 30.0f));
}

// The rows always leave room for the scroll bar: a bar that comes or goes would otherwise change
// the wrapping of open rows after they were measured.
void GlobalLogPanel::layOutList() {
    list_->layOut(static_cast<float>(std::max(0, viewport_.getWidth() - viewport_.getScrollBarThickness())));
}

void GlobalLogPanel::resized() {
    const float header = AppTypography::font(f(metrics_.mediumScaled(13)), FontWeight::bold).height();
    const auto area = getLocalBounds().toFloat().reduced(padding);
    viewport_.setBounds(area.withTrimmedTop(header + 8.0f).toNearestInt());
    layOutList();
}

void GlobalLogPanel::paint(juce::Graphics& g) {
    const auto bounds = getLocalBounds().toFloat();
    const auto paintBackground = [&bounds](juce::Graphics& target) {
        juce::ColourGradient background(GlobalLogPalette::backgroundEdge(), bounds.getTopLeft(),
                                        GlobalLogPalette::backgroundEdge(), bounds.getBottomRight(), false);
        background.addColour(0.5, GlobalLogPalette::backgroundCentre());
        target.setGradientFill(background);
        target.fillRect(bounds);
    };
    // The rows repaint with every new event over this gradient: where points are pixels, it is drawn
    // once per size and blitted.
    if (g.getInternalContext().getPhysicalPixelScaleFactor() == 1.0f && !getLocalBounds().isEmpty()) {
        if (backdrop_.getBounds() != getLocalBounds()) {
            backdrop_ = juce::Image(juce::Image::RGB, getWidth(), getHeight(), false);
            juce::Graphics painter(backdrop_);
            paintBackground(painter);
        }
        g.setOpacity(1.0f);
        g.drawImageAt(backdrop_, 0, 0);
    } else {
        paintBackground(g);
    }

    const auto titleFont = AppTypography::font(f(metrics_.mediumScaled(13)), FontWeight::bold);
    auto header = bounds.reduced(padding).withHeight(titleFont.height());
    const juce::String title = "Global MIDI Stream";
    const float titleWidth = titleFont.stringWidth(title);
    const auto titleArea = header.removeFromLeft(titleWidth);
    // The glow is a blur made anew for each paint: only where the paint reaches the title.
    if (g.clipRegionIntersects(titleArea.expanded(6.0f).getSmallestIntegerContainer())) {
        juce::GlyphArrangement glyphs;
        titleFont.addLine(glyphs, title, titleArea.getX(), titleArea.getY() + titleFont.font().getAscent());
        juce::Path path;
        glyphs.createPath(path);
        juce::DropShadow(GlobalLogPalette::titleGlow().withAlpha(0.28f), 4, {}).drawForPath(g, path);
    }
    g.setColour(GlobalLogPalette::title());
    titleFont.drawText(g, title, titleArea, juce::Justification::centredLeft);

    header.removeFromLeft(8.0f);
    const auto countFont = AppTypography::font(f(metrics_.utilityScaled(10)), FontWeight::bold);
    const auto count = juce::String(static_cast<int>(model_.count));
    const auto capsule = header.withWidth(countFont.stringWidth(count) + 14.0f).withSizeKeepingCentre(
        countFont.stringWidth(count) + 14.0f, countFont.height() + 6.0f);
    g.setColour(GlobalLogPalette::countFill());
    g.fillRoundedRectangle(capsule, capsule.getHeight() / 2.0f);
    g.setColour(GlobalLogPalette::line().withAlpha(0.42f));
    g.drawRoundedRectangle(capsule.reduced(0.4f), capsule.getHeight() / 2.0f, 0.8f);
    g.setColour(GlobalLogPalette::accent());
    countFont.drawText(g, count, capsule, juce::Justification::centred);

    if (model_.rows.empty()) {
        const auto emptyFont = AppTypography::font(f(metrics_.mediumScaled(11)), FontWeight::medium);
        g.setColour(GlobalLogPalette::timeText());
        emptyFont.drawText(g, "No MIDI events captured this session.", viewport_.getBounds().toFloat().withHeight(emptyFont.height()),
                           juce::Justification::topLeft);
    }
}

void GlobalLogPanel::paintOverChildren(juce::Graphics& g) {
    const float w = static_cast<float>(getWidth());
    const float h = static_cast<float>(getHeight());
    g.setColour(GlobalLogPalette::line().withAlpha(0.48f));
    g.drawLine(0.0f, 0.5f, w, 0.5f, 1.0f);
    g.setColour(GlobalLogPalette::line().withAlpha(0.38f));
    g.drawLine(0.5f, 0.0f, 0.5f, h, 1.0f);
    g.setColour(GlobalLogPalette::line().withAlpha(0.18f));
    const float y = std::max(h - 0.5f, 0.5f);
    g.drawLine(0.0f, y, w, y, 1.0f);
}

} // namespace torvane
