#include "app/log/GlobalLogPanel.h"

#include <algorithm>
#include <map>
#include <optional>
#include <unordered_map>

#include "app/log/GlobalLogPalette.h"
#include "app/log/LogTextLines.h"
#include "ui/AppTypography.h"
#include "ui/ClippedBlit.h"
#include "ui/FittedLine.h"
#include "ui/FloatPoints.h"
#include "ui/JuceText.h"
#include "ui/SymbolIcons.h"

namespace torvane {
namespace {

namespace Palette = GlobalLogPalette;
const juce::String title = "Global MIDI Stream";
using Row = GlobalLogPanelModel::Row;

constexpr float padding = 12.0f;
constexpr float rowSpacing = 5.0f;
// How far a row's drawing may reach beyond the areas it is laid out in (glyph ink, strokes): a
// partial repaint covers it, and draws the rows and the parts of a row whose margin it reaches.
// Glyphs keep to their line's height; sideways, kerning and side bearings take a little more.
constexpr float inkOverhang = 3.0f;
constexpr float inkOverhangY = 1.0f;

// What a painted source label is to accessibility: a static text "Source " and the name, the name
// as its help (the label's tooltip). It paints nothing and takes no clicks.
class SourceBadge final : public juce::Component {
public:
    SourceBadge() {
        setInterceptsMouseClicks(false, false);
        // Painting nothing, it needs no clip of its own: a repaint that reaches its bounds costs the
        // list no clip of each badge's area.
        setPaintingIsUnclipped(true);
    }
    void show(const std::string& name) {
        if (name == name_ && getTitle().isNotEmpty()) return;
        name_ = name;
        const auto text = toJuce(name);
        setTitle("Source " + text);
        setHelpText(text);
    }
    std::unique_ptr<juce::AccessibilityHandler> createAccessibilityHandler() override {
        return std::make_unique<juce::AccessibilityHandler>(*this, juce::AccessibilityRole::staticText);
    }

private:
    std::string name_;
};

} // namespace

// The rows, painted: only those in the visible part of the scrolling view. A row's text and an
// open row's bytes can be selected with the mouse and copied (Ctrl+C or the context menu).
class GlobalLogPanel::List final : public juce::Component, public juce::TooltipClient {
public:
    explicit List(GlobalLogPanel& owner) : owner_(owner) { setWantsKeyboardFocus(true); }

    struct Geometry {
        float top = 0;
        float height = 0;
        float summaryHeight = 0;  // system exclusive: the summary inside the row's padding
    };

    // The lines of a system-exclusive row at one width: its preview (at most two) and, while it is
    // open, its full bytes. Kept for the shown rows only.
    struct SysExLines {
        float width = 0;
        std::vector<LogTextLine> preview;
        std::optional<std::vector<LogTextLine>> bytes;
    };

    // Where a selection ends: a character of a row's text or of its full bytes.
    struct TextPosition {
        Uuid id;
        bool inBytes = false;
        int index = 0;
    };
    struct Selection {
        TextPosition anchor;
        int caret = 0;
        int from() const { return std::min(anchor.index, caret); }
        int to() const { return std::max(anchor.index, caret); }
    };

    // Row tops and heights for the model at this width; the lines of system-exclusive rows made once
    // per row and width.
    void layOut(float width) {
        geometry_.clear();
        std::map<Uuid, SysExLines> lines;
        const float plain = plainHeight();
        float y = 0.0f;
        for (const auto& row : owner_.model_.rows) {
            Geometry g{y, 0.0f, 0.0f};
            if (row.isSysEx) {
                auto& made = lines[row.id] = linesFor(row, width);
                g.summaryHeight = summaryHeight(made);
                g.height = g.summaryHeight + 6.0f;
                if (made.bytes) g.height += 4.0f + static_cast<float>(made.bytes->size()) * bytesFont().height();
            } else {
                g.height = plain;
            }
            geometry_.push_back(g);
            y += g.height + rowSpacing;
        }
        sysExLines_ = std::move(lines);
        // A selection goes with its row, and with the bytes when the row closes.
        if (selection_ && (!rowIndex(selection_->anchor.id) ||
                           (selection_->anchor.inBytes && !sysExLines_[selection_->anchor.id].bytes))) {
            selection_.reset();
        }
        const bool resized = width != paintedWidth_;
        paintedWidth_ = width;
        setSize(static_cast<int>(width), static_cast<int>(std::ceil(std::max(0.0f, y - rowSpacing))));
        placeBadges();
        repaintChanges(resized);
    }

    // Fonts, sizes and the panel's options changed: nothing measured holds.
    void forgetMeasurements() {
        fonts_.reset();
        sysExLines_.clear();
        labelWidths_.clear();
        badgePlaces_.clear();
        painted_.clear();
        paintedWidth_ = -1.0f;
        timeLines_.clear();
        textLines_.clear();
    }
    std::size_t measuredSysExRows() const { return sysExLines_.size(); }

    std::string selectedText() const {
        if (!selection_) return {};
        const auto index = rowIndex(selection_->anchor.id);
        if (!index) return {};
        const auto& row = owner_.model_.rows[*index];
        const auto whole = toJuce(selection_->anchor.inBytes ? row.fullBytes : row.text);
        return whole.substring(selection_->from(), selection_->to()).toStdString();
    }

    void paint(juce::Graphics& g) override {
        const auto clip = g.getClipBounds().toFloat();
        const auto& rows = owner_.model_.rows;
        auto first = std::lower_bound(geometry_.begin(), geometry_.end(), clip.getY(),
                                      [](const Geometry& row, float y) { return row.top + row.height + inkOverhang < y; });
        for (auto it = first; it != geometry_.end() && it->top - inkOverhang <= clip.getBottom(); ++it) {
            const auto index = static_cast<std::size_t>(it - geometry_.begin());
            const juce::Rectangle<float> area(0.0f, it->top, f(getWidth()), it->height);
            // A repaint for a new model clips to many small areas, each glyph to all of them: a row
            // is drawn clipped to the few that reach it.
            const juce::Graphics::ScopedSaveState rowClip(g);
            if (!g.reduceClipRegion(area.expanded(inkOverhang, inkOverhangY).getSmallestIntegerContainer())) continue;
            if (rows[index].isSysEx) {
                paintSysEx(g, rows[index], area, *it);
            } else {
                paintPlain(g, rows[index], area);
            }
        }
    }

    void mouseMove(const juce::MouseEvent& event) override {
        setMouseCursor(selectablePositionAt(event.position) ? juce::MouseCursor::IBeamCursor : juce::MouseCursor::NormalCursor);
    }
    void mouseExit(const juce::MouseEvent&) override { setMouseCursor(juce::MouseCursor::NormalCursor); }

    void mouseDown(const juce::MouseEvent& event) override {
        if (event.mods.isPopupMenu()) return;
        const auto position = selectablePositionAt(event.position);
        const bool hadSelection = selection_.has_value();
        selection_.reset();
        if (position) {
            selection_ = Selection{*position, position->index};
            grabKeyboardFocus();
            beginDragAutoRepeat(40);
        }
        if (hadSelection || position) repaintSelection();
    }

    void mouseDrag(const juce::MouseEvent& event) override {
        if (!selection_ || event.mods.isPopupMenu()) return;
        // A drag past the top or bottom of the view scrolls the list.
        const auto inView = owner_.viewport_.getLocalPoint(this, event.position).roundToInt();
        owner_.viewport_.autoScroll(inView.x, inView.y, 16, 8);
        if (const auto caret = positionIn(selection_->anchor, event.position); caret != selection_->caret) {
            selection_->caret = caret;
            repaintSelection();
        }
    }

    void mouseDoubleClick(const juce::MouseEvent& event) override {
        const auto position = selectablePositionAt(event.position);
        const auto index = position ? rowIndex(position->id) : std::nullopt;
        if (!index) return;
        const auto& row = owner_.model_.rows[*index];
        const auto text = toJuce(position->inBytes ? row.fullBytes : row.text);
        int from = position->index;
        int to = position->index;
        while (from > 0 && text[from - 1] != ' ') --from;
        while (to < text.length() && text[to] != ' ') ++to;
        selection_ = Selection{{position->id, position->inBytes, from}, to};
        repaintSelection();
    }

    void mouseUp(const juce::MouseEvent& event) override {
        const auto index = rowAt(event.position.y);
        if (event.mods.isPopupMenu()) {
            if (index) showMenu(*index);
            return;
        }
        if (selection_ && selection_->from() == selection_->to()) selection_.reset();
        if (!index) return;
        const Row& row = owner_.model_.rows[*index];
        // The summary of a system-exclusive row takes the click; its full bytes do not.
        const auto& g = geometry_[*index];
        if (row.isSysEx && event.mouseWasClicked() && event.position.y < g.top + g.summaryHeight + 6.0f) owner_.toggleSysEx(row.id);
    }

    bool keyPressed(const juce::KeyPress& key) override {
        if (key == juce::KeyPress('c', juce::ModifierKeys::commandModifier, 0) && !selectedText().empty()) {
            juce::SystemClipboard::copyTextToClipboard(toJuce(selectedText()));
            return true;
        }
        return false;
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
    // The list's fonts at the panel's metrics: each row's layout, repaint and paint asks for them.
    struct Fonts {
        TabularFont text, time, summary, preview, bytes, label;
    };
    const Fonts& fonts() const {
        if (!fonts_) {
            fonts_ = Fonts{font(m().utilityScaled(10), FontWeight::semibold), font(m().utilityScaled(10), FontWeight::medium),
                           font(m().utilityScaled(9.5), FontWeight::medium),   font(m().utilityScaled(9.5), FontWeight::semibold),
                           font(m().utilityScaled(9), FontWeight::medium),     font(m().utilityScaled(9), FontWeight::bold)};
        }
        return *fonts_;
    }
    const TabularFont& textFont() const { return fonts().text; }
    const TabularFont& timeFont() const { return fonts().time; }
    const TabularFont& summaryFont() const { return fonts().summary; }
    const TabularFont& previewFont() const { return fonts().preview; }
    const TabularFont& bytesFont() const { return fonts().bytes; }
    const TabularFont& labelFont() const { return fonts().label; }
    float lineHeight() const { return textFont().height(); }
    float labelHeight() const { return labelFont().height() + 3.0f; }
    bool labels() const { return owner_.model_.showsSourceLabels; }
    float plainHeight() const { return labels() ? std::max(lineHeight(), labelHeight()) + 3.0f + lineHeight() : lineHeight(); }
    float summaryLineHeight() const { return summaryFont().height(); }
    float firstSummaryLineHeight() const { return labels() ? std::max(summaryLineHeight(), labelHeight()) : summaryLineHeight(); }
    float previewHeight(const SysExLines& lines) const {
        return std::max(summaryLineHeight(), static_cast<float>(lines.preview.size()) * previewFont().height());
    }
    float summaryHeight(const SysExLines& lines) const {
        return labels() ? firstSummaryLineHeight() + 3.0f + previewHeight(lines) : previewHeight(lines);
    }
    float bytesIndent() const { return f(m().mediumScaled(labels() ? 15 : 133)); }

    // A system-exclusive row's summary: the preview beside the kind, on the first line without
    // source labels and under the time and label with them.
    juce::Rectangle<float> previewBlock(juce::Rectangle<float> inner) const {
        auto block = inner;
        if (labels()) {
            block.removeFromTop(firstSummaryLineHeight() + 3.0f);
            block.removeFromLeft(f(m().mediumScaled(8)) + 7.0f);
        } else {
            block.removeFromLeft(f(m().mediumScaled(8)) + 7.0f + f(m().mediumScaled(82)) + 7.0f);
        }
        return block;
    }
    juce::Rectangle<float> previewArea(juce::Rectangle<float> inner) const {
        return previewBlock(inner).withTrimmedLeft(f(m().mediumScaled(36)) + 7.0f);
    }
    juce::Rectangle<float> bytesArea(juce::Rectangle<float> inner, const Geometry& g) const {
        const float x = inner.getX() + bytesIndent();
        const float top = g.top + 3.0f + g.summaryHeight + 4.0f;
        return {x, top, std::max(20.0f, inner.getRight() - 4.0f - x), g.top + g.height - 3.0f - top};
    }
    juce::Rectangle<float> inner(const Geometry& g) const { return {4.0f, g.top + 3.0f, f(getWidth()) - 8.0f, g.height - 6.0f}; }

    // The row text of a plain row: after the channel, on the row's line (its second with labels).
    juce::Rectangle<float> plainTextArea(const Geometry& g) const {
        const float line = lineHeight();
        const float left = 5.0f + 8.0f + (labels() ? 0.0f : f(m().mediumScaled(82)) + 8.0f) + f(m().mediumScaled(24)) + 8.0f;
        const float top = labels() ? g.top + std::max(line, labelHeight()) + 3.0f : g.top;
        return {left, top, std::max(0.0f, f(getWidth()) - left), line};
    }

    SysExLines linesFor(const Row& row, float width) {
        const bool open = owner_.expanded_.contains(row.id);
        SysExLines lines;
        if (auto found = sysExLines_.find(row.id); found != sysExLines_.end() && found->second.width == width) {
            lines = std::move(found->second);
        } else {
            lines.width = width;
            lines.preview = wrapLogText(previewFont(), toJuce(row.text), previewArea({4.0f, 3.0f, width - 8.0f, 0.0f}).getWidth(), 2);
        }
        if (!open) {
            lines.bytes.reset();
        } else if (!lines.bytes) {
            const float x = 4.0f + bytesIndent();
            lines.bytes = wrapLogText(bytesFont(), toJuce(row.fullBytes), std::max(20.0f, width - 4.0f - 4.0f - x));
        }
        return lines;
    }

    std::optional<std::size_t> rowAt(float y) const {
        auto it = std::lower_bound(geometry_.begin(), geometry_.end(), y,
                                   [](const Geometry& row, float at) { return row.top + row.height <= at; });
        if (it == geometry_.end() || y < it->top) return std::nullopt;
        return static_cast<std::size_t>(it - geometry_.begin());
    }
    std::optional<std::size_t> rowIndex(const Uuid& id) const {
        const auto& rows = owner_.model_.rows;
        const auto it = std::find_if(rows.begin(), rows.end(), [&](const Row& row) { return row.id == id; });
        if (it == rows.end()) return std::nullopt;
        return static_cast<std::size_t>(it - rows.begin());
    }

    // The one line of a plain row's text as drawn.
    LogTextLine plainLine(const Row& row, const Geometry& g) const {
        return wrapLogText(textFont(), toJuce(row.text), plainTextArea(g).getWidth(), 1).front();
    }
    const std::vector<LogTextLine>* openBytes(const Row& row) const {
        const auto found = sysExLines_.find(row.id);
        return found != sysExLines_.end() && found->second.bytes ? &*found->second.bytes : nullptr;
    }

    // The selectable text under a point: a plain row's text, or an open row's bytes.
    std::optional<TextPosition> selectablePositionAt(juce::Point<float> point) const {
        const auto index = rowAt(point.y);
        if (!index) return std::nullopt;
        const auto& row = owner_.model_.rows[*index];
        const auto& g = geometry_[*index];
        if (row.isSysEx) {
            if (openBytes(row) == nullptr || !bytesArea(inner(g), g).expanded(0.0f, 2.0f).contains(point)) return std::nullopt;
            return TextPosition{row.id, true, positionIn({row.id, true, 0}, point)};
        }
        const auto area = plainTextArea(g);
        if (row.text.empty() || point.y < area.getY() - 1.0f || point.y > area.getBottom() + 1.0f || point.x < area.getX() - 4.0f) {
            return std::nullopt;
        }
        return TextPosition{row.id, false, positionIn({row.id, false, 0}, point)};
    }

    // The character of the selection's text nearest a point anywhere in the list.
    int positionIn(const TextPosition& text, juce::Point<float> point) const {
        const auto index = rowIndex(text.id);
        if (!index) return text.index;
        const auto& row = owner_.model_.rows[*index];
        const auto& g = geometry_[*index];
        if (!text.inBytes) {
            const auto area = plainTextArea(g);
            if (point.y < area.getY()) return 0;
            if (point.y >= area.getBottom()) return toJuce(row.text).length();
            return plainLine(row, g).indexAt(point.x - area.getX());
        }
        const auto* lines = openBytes(row);
        if (lines == nullptr || lines->empty()) return text.index;
        const auto area = bytesArea(inner(g), g);
        const float lineHeight = bytesFont().height();
        if (point.y < area.getY()) return 0;
        const auto line = static_cast<std::size_t>((point.y - area.getY()) / lineHeight);
        if (line >= lines->size()) return toJuce(row.fullBytes).length();
        return (*lines)[line].indexAt(point.x - area.getX());
    }

    void paintSelection(juce::Graphics& g, const LogTextLine& line, juce::Rectangle<float> lineArea) const {
        const float from = line.offsetOf(selection_->from());
        const float to = line.offsetOf(selection_->to());
        if (to <= from) return;
        g.setColour(Palette::accent().withMultipliedAlpha(0.28f));
        g.fillRect(lineArea.getX() + from, lineArea.getY(), to - from, lineArea.getHeight());
    }
    bool isSelected(const Row& row, bool inBytes) const {
        return selection_ && selection_->anchor.id == row.id && selection_->anchor.inBytes == inBytes &&
               selection_->from() != selection_->to();
    }

    void showMenu(std::size_t index) {
        const Row& row = owner_.model_.rows[index];
        const bool open = row.isSysEx && owner_.expanded_.contains(row.id);
        const bool selected = selection_ && selection_->anchor.id == row.id && !selectedText().empty();
        const std::string text = selected ? selectedText() : open ? row.fullBytes : row.text;
        juce::PopupMenu menu;
        menu.addItem("Copy", [text] { juce::SystemClipboard::copyTextToClipboard(toJuce(text)); });
        menu.showMenuAsync(juce::PopupMenu::Options().withTargetComponent(this).withMousePosition(),
                           [panel = juce::Component::SafePointer<GlobalLogPanel>(&owner_)](int) {
                               if (panel != nullptr && panel->onMenuClosed) panel->onMenuClosed();
                           });
    }

    // One accessible badge per row's source label; the labels' widths measured once per name.
    void placeBadges() {
        const auto& rows = owner_.model_.rows;
        const std::size_t wanted = labels() ? rows.size() : 0;
        const auto& labelFont = this->labelFont();
        const auto measureNew = [&](std::map<std::string, float>& widths) {
            for (std::size_t i = 0; i < wanted; ++i) {
                const auto& name = rows[i].sourceLabel;
                if (widths.contains(name)) continue;
                const auto known = labelWidths_.find(name);
                widths[name] = known != labelWidths_.end() ? known->second : labelFont.stringWidth(toJuce(name));
            }
        };
        // Under a stream the rows move on, but the label and the place of each mostly stay.
        const float width = f(getWidth());
        const auto placed = [&](std::size_t i) {
            return i < badgePlaces_.size() && i < badges_.size() && badgePlaces_[i].holds(geometry_[i].top, rows[i], width);
        };
        std::size_t unplaced = 0;
        while (unplaced < wanted && placed(unplaced)) ++unplaced;
        if (unplaced == wanted && badges_.size() == wanted) return;
        // The names of rows no longer shown are let go once they are many.
        measureNew(labelWidths_);
        if (labelWidths_.size() > 64) {
            std::map<std::string, float> shown;
            measureNew(shown);
            labelWidths_ = std::move(shown);
        }
        if (badges_.size() > wanted) badges_.resize(wanted);
        while (badges_.size() < wanted) addAndMakeVisible(*badges_.emplace_back(std::make_unique<SourceBadge>()));
        badgePlaces_.resize(wanted);
        for (std::size_t i = 0; i < wanted; ++i) {
            if (badgePlaces_[i].holds(geometry_[i].top, rows[i], width)) continue;
            badges_[i]->show(rows[i].sourceLabel);
            badges_[i]->setBounds(sourceLabelArea(geometry_[i], rows[i]).getSmallestIntegerContainer());
            badgePlaces_[i] = BadgePlace{geometry_[i].top, rows[i].isSysEx, width, rows[i].sourceLabel};
        }
    }

    // Where the source label sits: after the time on the row's first line.
    juce::Rectangle<float> sourceLabelArea(const Geometry& g, const Row& row) const {
        const float x = (row.isSysEx ? 4.0f + f(m().mediumScaled(8)) + 7.0f : 5.0f + 8.0f) + f(m().mediumScaled(82)) + 8.0f;
        const auto known = labelWidths_.find(row.sourceLabel);
        const float natural = known != labelWidths_.end() ? known->second
                                                          : labelFont().stringWidth(toJuce(row.sourceLabel));
        const float width = std::min(natural + 10.0f, f(m().mediumScaled(220)));
        return {x, g.top + (row.isSysEx ? 3.0f : 0.0f), std::min(width, std::max(0.0f, f(getWidth()) - x)), labelHeight()};
    }

    void paintSourceLabel(juce::Graphics& g, const Row& row, juce::Rectangle<float> area) const {
        g.setColour(Palette::sourceFill());
        g.fillRoundedRectangle(area, area.getHeight() / 2.0f);
        g.setColour(Palette::sourceStroke());
        g.drawRoundedRectangle(area.reduced(0.3f), area.getHeight() / 2.0f, 0.6f);
        g.setColour(Palette::sourceText());
        FittedLine::fit(labelFont(), toJuce(row.sourceLabel), area.getWidth() - 10.0f, 1.0f)
            .draw(g, area.reduced(5.0f, 0.0f), juce::Justification::centredLeft);
    }

    // A repaint for a new model often reaches only the end of the time and the text: what lies
    // wholly outside the paint's clip is not drawn.
    static bool reaches(juce::Graphics& g, juce::Rectangle<float> area) {
        return g.clipRegionIntersects(area.expanded(inkOverhang, inkOverhangY).getSmallestIntegerContainer());
    }

    // The glyphs of a column's texts as TabularFont::line lays them out at the column's x (and, for
    // a text fitted to the column's width, the text shown), kept by text: under a flood the same
    // texts come again and again, and a row's baseline is all that differs. With each glyph, the
    // columns of pixels its ink may reach (those its outline's bounds reach at its place). Kept for
    // one font, x and width at a time, a bounded number of texts.
    class ColumnLines {
    public:
        struct Line {
            juce::String shown;
            std::vector<GlyphLine::Glyph> glyphs;
            std::vector<juce::Range<int>> ink;  // one per glyph, in the list's pixels
            // One per glyph: the columns of the table JUCE makes for it where it is drawn (its ink
            // and a pixel either side). A clip that holds them draws the glyph from a kept mask;
            // one that cuts them takes JUCE's slower steps.
            std::vector<juce::Range<int>> tables;
        };

        // The line of the text at the area's x; fitted to the area's width with `fits`.
        const Line& of(const TabularFont& lineFont, const std::string& text, juce::Rectangle<float> area, bool fits) {
            use(lineFont, area, fits, 1);
            return find(lineFont, text, fits);
        }
        // The lines of two texts in the same area, both kept while they are used; the first is
        // `known` where that was found in this generation.
        std::pair<const Line*, const Line*> of(const TabularFont& lineFont, const std::string& a, const std::string& b,
                                               juce::Rectangle<float> area, bool fits, const Line* known,
                                               std::uint64_t knownGeneration) {
            use(lineFont, area, fits, 2);
            const Line* first = known != nullptr && knownGeneration == generation_ ? known : &find(lineFont, a, fits);
            return {first, &find(lineFont, b, fits)};
        }
        // A line found stays where it is (and is the line of its text) while this stays the same.
        std::uint64_t generation() const { return generation_; }
        void clear() {
            lines_.clear();
            inks_.clear();
            x_ = width_ = -1.0f;
            ++generation_;
        }

    private:
        // Starts afresh for another font, x or width, and before `adding` more texts would pass the bound.
        void use(const TabularFont& lineFont, juce::Rectangle<float> area, bool fits, std::size_t adding) {
            const float width = fits ? area.getWidth() : -1.0f;
            if (lineFont.font() != font_ || area.getX() != x_ || width != width_ || lines_.size() + adding > 1024) {
                lines_.clear();
                ++generation_;
                if (lineFont.font() != font_) inks_.clear();
                font_ = lineFont.font();
                x_ = area.getX();
                width_ = width;
            }
        }
        const Line& find(const TabularFont& lineFont, const std::string& text, bool fits) {
            auto found = lines_.find(text);
            if (found == lines_.end()) {
                auto shown = fits ? FittedLine::fit(lineFont, toJuce(text), width_, 1.0f).text : toJuce(text);
                auto glyphs = lineFont.line(shown, x_, 0.0f).glyphs;
                std::vector<juce::Range<int>> ink, tables;
                ink.reserve(glyphs.size());
                tables.reserve(glyphs.size());
                const auto typeface = font_.getTypefacePtr();
                const bool hinted = typeface != nullptr && typeface->isHinted();
                for (const auto& glyph : glyphs) {
                    // A hinted typeface's glyph goes to the nearest whole pixel; JUCE places a table to
                    // 1/256 of a pixel.
                    const auto reach = inkOf(glyph.number);
                    const float slack = hinted ? 0.5f : 0.01f;
                    ink.push_back(reach.isEmpty() ? juce::Range<int>()
                                                  : juce::Range<int>(static_cast<int>(std::floor(glyph.x + reach.getStart() - slack)),
                                                                     static_cast<int>(std::ceil(glyph.x + reach.getEnd() + slack))));
                    const int whole = static_cast<int>(std::floor(hinted ? glyph.x + 0.5f : glyph.x));
                    tables.push_back(reach.isEmpty() ? juce::Range<int>()
                                                     : juce::Range<int>(whole + static_cast<int>(std::floor(reach.getStart())) - 1,
                                                                        whole + static_cast<int>(std::ceil(reach.getEnd())) + 1));
                }
                found = lines_.emplace(text, Line{std::move(shown), std::move(glyphs), std::move(ink), std::move(tables)}).first;
            }
            return found->second;
        }
        // The x extent of a glyph's outline from its left edge, as JUCE scales it for its table
        // (hinting moves outlines up and down only); empty without ink.
        juce::Range<float> inkOf(int glyph) {
            if (const auto found = inks_.find(glyph); found != inks_.end()) return found->second;
            juce::Range<float> reach;
            juce::Path outline;
            if (const auto typeface = font_.getTypefacePtr(); typeface != nullptr && typeface->getOutlineForGlyph(glyph, outline) && !outline.isEmpty()) {
                const float height = font_.getHeight();
                const auto bounds = outline.getBoundsTransformed(juce::AffineTransform::scale(height * font_.getHorizontalScale(), height));
                reach = {bounds.getX(), bounds.getRight()};
            }
            return inks_[glyph] = reach;
        }

        juce::Font font_;
        float x_ = -1.0f;
        float width_ = -1.0f;
        std::unordered_map<std::string, Line> lines_;
        std::unordered_map<int, juce::Range<float>> inks_;
        std::uint64_t generation_ = 0;
    };

    // One line of text, left-aligned in the area as TabularFont::drawText places it, without the
    // glyphs wholly outside the paint's clip: a repaint for a new model reaches a few of them.
    static void drawLineInClip(juce::Graphics& g, const TabularFont& lineFont, const std::vector<GlyphLine::Glyph>& glyphs,
                               juce::Rectangle<float> area) {
        const auto& font = lineFont.font();
        const float baseline = area.getCentreY() + (font.getAscent() - font.getDescent()) / 2.0f;
        GlyphLine line{font, baseline, {}};
        line.glyphs.reserve(glyphs.size());
        const float top = baseline - font.getAscent();
        // A pixel more all round: the bounds hold the clip whatever way a scale rounds them.
        const auto clipBounds = g.getClipBounds().expanded(1);
        for (const auto& glyph : glyphs) {
            const auto ink = juce::Rectangle<float>(glyph.x, top, glyph.right() - glyph.x, font.getHeight())
                                 .expanded(inkOverhang, inkOverhangY)
                                 .getSmallestIntegerContainer();
            // Outside the clip's bounds is outside the clip: no need to ask the clip itself.
            if (ink.intersects(clipBounds) && g.clipRegionIntersects(ink)) line.glyphs.push_back(glyph);
        }
        line.draw(g);
    }

    // A kept line, drawn as above: only the glyphs whose ink reaches the clip's rectangles.
    static void drawLineInClip(juce::Graphics& g, const TabularFont& lineFont, const ColumnLines::Line& kept,
                               juce::Rectangle<float> area) {
        const auto target = SoftwareTarget::of(g);
        if (!target || target->clip == nullptr) {
            drawLineInClip(g, lineFont, kept.glyphs, area);
            return;
        }
        const auto& font = lineFont.font();
        const float baseline = area.getCentreY() + (font.getAscent() - font.getDescent()) / 2.0f;
        const auto rows = juce::Rectangle<float>(0.0f, baseline - font.getAscent(), 1.0f, font.getHeight())
                              .expanded(0.0f, inkOverhangY)
                              .getSmallestIntegerContainer()
                              .translated(0, target->offset.y);
        const auto& clip = *target->clip;
        const auto bounds = clip.getBounds();
        GlyphLine line{font, baseline, {}};
        line.glyphs.reserve(kept.glyphs.size());
        for (std::size_t i = 0; i < kept.glyphs.size(); ++i) {
            const auto ink = rows.withX(kept.ink[i].getStart() + target->offset.x).withWidth(kept.ink[i].getLength());
            if (!ink.isEmpty() && ink.intersects(bounds) && clip.intersectsRectangle(ink)) line.glyphs.push_back(kept.glyphs[i]);
        }
        line.draw(g);
    }

    void paintPlain(juce::Graphics& g, const Row& row, juce::Rectangle<float> area) const {
        const auto& timeFont = this->timeFont();
        const float line = lineHeight();
        auto first = area.withHeight(labels() ? std::max(line, labelHeight()) : line);
        const juce::Rectangle<float> dot(first.getX(), first.getCentreY() - 2.5f, 5.0f, 5.0f);
        if (reaches(g, dot)) {
            g.setColour(Palette::dot());
            g.fillEllipse(dot);
        }
        first.removeFromLeft(5.0f + 8.0f);
        const auto timeArea = first.removeFromLeft(f(m().mediumScaled(82)));
        if (reaches(g, timeArea)) {
            g.setColour(Palette::timeText());
            drawLineInClip(g, timeFont, timeLines_.of(timeFont, row.time, timeArea, false), timeArea);
        }
        const Geometry geometry{area.getY(), area.getHeight(), 0.0f};
        if (labels()) {
            const auto labelArea = sourceLabelArea(geometry, row);
            if (reaches(g, labelArea)) paintSourceLabel(g, row, labelArea);
        }
        const auto textArea = plainTextArea(geometry);
        const auto channelArea = textArea.withX(textArea.getX() - 8.0f - f(m().mediumScaled(24))).withWidth(f(m().mediumScaled(24)));
        if (reaches(g, channelArea)) {
            g.setColour(Palette::accent().withMultipliedAlpha(0.82f));
            timeFont.drawText(g, toJuce(row.channel), channelArea, juce::Justification::centredRight);
        }
        if (!reaches(g, textArea)) return;
        // Character positions are only needed under a selection.
        if (isSelected(row, false)) {
            const auto selectable = plainLine(row, geometry);
            paintSelection(g, selectable, textArea);
            g.setColour(Palette::eventText());
            drawLineInClip(g, textFont(), textFont().line(selectable.shown, textArea.getX(), 0.0f).glyphs, textArea);
            return;
        }
        g.setColour(Palette::eventText());
        drawLineInClip(g, textFont(), textLines_.of(textFont(), row.text, textArea, true), textArea);
    }

    void paintSysEx(juce::Graphics& g, const Row& row, juce::Rectangle<float> area, const Geometry& geometry) const {
        const auto found = sysExLines_.find(row.id);
        if (found == sysExLines_.end()) return;
        const SysExLines& lines = found->second;
        const bool open = lines.bytes.has_value();
        g.setColour(Palette::sysExFill().withMultipliedAlpha(open ? 0.12f : 0.065f));
        g.fillRoundedRectangle(area, 4.0f);
        g.setColour(Palette::line().withMultipliedAlpha(open ? 0.18f : 0.08f));
        g.drawRoundedRectangle(area.reduced(0.3f), 4.0f, 0.6f);
        const auto content = inner(geometry);
        const auto labelFont = summaryFont();
        auto first = content.withHeight(firstSummaryLineHeight());
        if (!labels()) first = first.withHeight(summaryLineHeight());
        const auto chevron = first.removeFromLeft(f(m().mediumScaled(8)));
        const float side = f(m().utilityScaled(8));
        SymbolIcons::draw(g, open ? "chevron.down" : "chevron.right", chevron.withSizeKeepingCentre(side, side), Palette::accent());
        first.removeFromLeft(7.0f);
        const auto timeArea = first.removeFromLeft(f(m().mediumScaled(82)));
        g.setColour(Palette::timeText());
        labelFont.drawText(g, toJuce(row.time), timeArea, juce::Justification::centredLeft);
        if (labels()) paintSourceLabel(g, row, sourceLabelArea(geometry, row));

        // The kind, centred beside the preview's one or two lines.
        auto block = previewBlock(content).withHeight(previewHeight(lines));
        const auto kind = block.removeFromLeft(f(m().mediumScaled(36)));
        g.setColour(Palette::accent());
        labelFont.drawText(g, "SysEx", kind.withSizeKeepingCentre(kind.getWidth(), summaryLineHeight()), juce::Justification::centredLeft);
        block.removeFromLeft(7.0f);
        g.setColour(Palette::eventText());
        const auto preview = previewFont();
        auto previewLine = block.withHeight(preview.height());
        for (const auto& line : lines.preview) {
            preview.drawText(g, line.shown, previewLine, juce::Justification::centredLeft);
            previewLine.translate(0.0f, preview.height());
        }
        if (!open) return;
        const auto bytes = bytesFont();
        const auto bytesBox = bytesArea(content, geometry);
        auto bytesLine = bytesBox.withHeight(bytes.height());
        const bool selected = isSelected(row, true);
        for (const auto& line : *lines.bytes) {
            if (selected) paintSelection(g, line, bytesLine);
            g.setColour(Palette::accent());
            bytes.drawText(g, line.shown, bytesLine, juce::Justification::centredLeft);
            bytesLine.translate(0.0f, bytes.height());
        }
    }

    // What a row showed when the list last repainted for a new model: a new model repaints only
    // where it differs.
    struct PaintedRow {
        Uuid id;
        Geometry geometry;
        bool isSysEx = false;
        bool open = false;
        std::optional<Selection> selection;  // the selection, when it is in this row
        std::string time;
        std::string channel;
        std::string text;
        std::string label;
        // The kept lines of the time and the text where a repaint compared them, with the generation
        // of their column's lines they were found in.
        const ColumnLines::Line* timeLine = nullptr;
        std::uint64_t timeFound = 0;
        const ColumnLines::Line* textLine = nullptr;
        std::uint64_t textFound = 0;
    };

    // Writes what the row shows over `painted` (whose strings keep their storage).
    void takePaintedRow(PaintedRow& painted, std::size_t index) const {
        const Row& row = owner_.model_.rows[index];
        painted.id = row.id;
        painted.geometry = geometry_[index];
        painted.isSysEx = row.isSysEx;
        painted.open = row.isSysEx && owner_.expanded_.contains(row.id);
        painted.selection = shownSelection(row.id);
        painted.time = row.time;
        painted.channel = row.channel;
        painted.text = row.text;
        painted.label = row.sourceLabel;
        painted.timeLine = painted.textLine = nullptr;
    }

    // The selection where it paints: in this row and not empty.
    std::optional<Selection> shownSelection(const Uuid& id) const {
        if (!selection_ || selection_->anchor.id != id || selection_->from() == selection_->to()) return std::nullopt;
        return selection_;
    }

    // The selection changed: the list repaints, and what it last painted now shows the new one.
    void repaintSelection() {
        for (auto& row : painted_) row.selection = shownSelection(row.id);
        repaint();
    }

    static bool sameGeometry(const Geometry& a, const Geometry& b) {
        return a.top == b.top && a.height == b.height && a.summaryHeight == b.summaryHeight;
    }
    static bool sameSelection(const std::optional<Selection>& a, const std::optional<Selection>& b) {
        if (!a || !b) return !a && !b;
        return a->anchor.inBytes == b->anchor.inBytes && a->from() == b->from() && a->to() == b->to();
    }

    void repaintArea(juce::Rectangle<float> area) { repaint(area.expanded(inkOverhang, inkOverhangY).getSmallestIntegerContainer()); }

    // A row's whole area, with room for what its text draws beyond it.
    juce::Rectangle<float> rowArea(const Geometry& g) const { return {0.0f, g.top, f(getWidth()), g.height}; }

    // A line of left-aligned text whose glyphs changed: the pixel columns the ink of the glyphs from
    // the first that differs may reach, in the text before and after. A glyph in front of them
    // that the repaint's edge would cut is drawn in slower steps than a whole one: the repaint takes
    // in the few glyphs in front whose tables reach in, one after another; where more would chain
    // (no gap between them), only those whose ink reaches in.
    // The line drawn before may be known (`wasLine`, found in `lines` in its generation `wasFound`);
    // the line drawn now is kept in `isLine` and `isFound`, known where the texts differ.
    void repaintTextChange(ColumnLines& lines, const TabularFont& lineFont, const std::string& before, const std::string& after,
                           juce::Rectangle<float> lineArea, bool fits, const ColumnLines::Line* wasLine, std::uint64_t wasFound,
                           const ColumnLines::Line*& isLine, std::uint64_t& isFound) {
        if (before == after) {
            isLine = wasLine;
            isFound = wasFound;
            return;
        }
        const auto [was, is] = lines.of(lineFont, before, after, lineArea, fits, wasLine, wasFound);
        isLine = is;
        isFound = lines.generation();
        const auto sameGlyph = [](const GlyphLine::Glyph& a, const GlyphLine::Glyph& b) { return a.number == b.number && a.x == b.x; };
        const std::size_t common = std::min(was->glyphs.size(), is->glyphs.size());
        std::size_t same = 0;
        while (same < common && sameGlyph(was->glyphs[same], is->glyphs[same])) ++same;
        // The columns the glyphs from `same` on reach, by ink or by table.
        const auto reach = [&](std::vector<juce::Range<int>> ColumnLines::Line::*columns) {
            juce::Range<int> changed;
            for (const auto* line : {was, is}) {
                for (std::size_t i = same; i < (line->*columns).size(); ++i) {
                    const auto range = (line->*columns)[i];
                    if (!range.isEmpty()) changed = changed.isEmpty() ? range : changed.getUnionWith(range);
                }
            }
            return changed;
        };
        auto changed = reach(&ColumnLines::Line::tables);
        if (changed.isEmpty()) return;
        // The glyphs in front, right to left, whose tables reach into the repaint.
        constexpr std::size_t takenInFront = 4;
        std::size_t taken = 0;
        for (std::size_t i = same; i > 0 && taken <= takenInFront; --i) {
            const auto table = is->tables[i - 1];
            if (table.isEmpty() || table.getEnd() <= changed.getStart()) continue;
            if (table.getStart() < changed.getStart()) changed.setStart(table.getStart());
            ++taken;
        }
        if (taken > takenInFront) {
            // Cut where the changed ink begins, widened over the ink in front that reaches in.
            changed = reach(&ColumnLines::Line::ink);
            for (bool widened = true; widened;) {
                widened = false;
                for (std::size_t k = 0; k < same; ++k) {
                    const auto ink = is->ink[k];
                    if (!ink.isEmpty() && ink.getStart() < changed.getStart() && ink.getEnd() > changed.getStart()) {
                        changed.setStart(ink.getStart());
                        widened = true;
                    }
                }
            }
        }
        const auto rows = lineArea.expanded(0.0f, inkOverhangY).getSmallestIntegerContainer();
        repaint(rows.withX(changed.getStart()).withWidth(changed.getLength()));
    }

    // The rows in view now against those painted there last (what is out of view is not compared:
    // scrolling repaints the view whole): a row that moved, grew, changed its kind, its open state
    // or its selection repaints whole; a plain row in the place of another repaints the fields
    // whose text changed (under a flood: the last digits of the time and the event text).
    void repaintChanges(bool everything) {
        const auto view = owner_.viewport_.getViewArea().toFloat().expanded(0.0f, inkOverhang);
        const auto first = std::lower_bound(geometry_.begin(), geometry_.end(), view.getY(),
                                            [](const Geometry& row, float y) { return row.top + row.height < y; });
        const auto firstShown = static_cast<std::size_t>(first - geometry_.begin());
        // Written over the rows painted the time before last: under a stream, without allocating.
        auto& now = spare_;
        std::size_t shown = 0;
        while (firstShown + shown < geometry_.size() && geometry_[firstShown + shown].top <= view.getBottom()) ++shown;
        now.resize(shown);
        for (std::size_t k = 0; k < shown; ++k) takePaintedRow(now[k], firstShown + k);
        if (everything) {
            repaint();
        } else {
            const auto from = std::min(firstShown, paintedFirst_);
            const auto to = std::max(firstShown + now.size(), paintedFirst_ + painted_.size());
            for (auto i = from; i < to; ++i) {
                const bool wasShown = i >= paintedFirst_ && i < paintedFirst_ + painted_.size();
                const bool isShown = i >= firstShown && i < firstShown + now.size();
                if (wasShown && isShown) {
                    repaintRowChange(painted_[i - paintedFirst_], now[i - firstShown], owner_.model_.rows[i]);
                } else if (isShown) {
                    repaintArea(rowArea(now[i - firstShown].geometry));
                } else if (wasShown) {
                    repaintArea(rowArea(painted_[i - paintedFirst_].geometry));
                }
            }
        }
        std::swap(painted_, now);
        paintedFirst_ = firstShown;
    }

    void repaintRowChange(const PaintedRow& before, PaintedRow& after, const Row& row) {
        const bool sameFrame = sameGeometry(before.geometry, after.geometry) && before.isSysEx == after.isSysEx &&
                               before.open == after.open && sameSelection(before.selection, after.selection);
        if (sameFrame && before.id == after.id) return;
        if (!sameFrame || after.isSysEx || after.selection || before.selection) {
            repaintArea(rowArea(before.geometry).getUnion(rowArea(after.geometry)));
            return;
        }
        const Geometry& g = after.geometry;
        const float line = lineHeight();
        const auto first = juce::Rectangle<float>(0.0f, g.top, f(getWidth()), labels() ? std::max(line, labelHeight()) : line);
        const auto timeArea = first.withTrimmedLeft(5.0f + 8.0f).withWidth(f(m().mediumScaled(82)));
        repaintTextChange(timeLines_, timeFont(), before.time, after.time, timeArea, false, before.timeLine, before.timeFound,
                          after.timeLine, after.timeFound);
        const auto textArea = plainTextArea(g);
        if (before.channel != after.channel) {
            repaintArea(textArea.withX(textArea.getX() - 8.0f - f(m().mediumScaled(24))).withWidth(f(m().mediumScaled(24))));
        }
        repaintTextChange(textLines_, textFont(), before.text, after.text, textArea, true, before.textLine, before.textFound,
                          after.textLine, after.textFound);
        if (labels() && before.label != after.label) {
            Row previous = row;
            previous.sourceLabel = before.label;
            repaintArea(sourceLabelArea(g, previous).getUnion(sourceLabelArea(g, row)));
        }
    }

    GlobalLogPanel& owner_;
    std::vector<PaintedRow> painted_;  // the rows in view when the model last changed, from paintedFirst_ on
    std::vector<PaintedRow> spare_;    // the rows painted before: storage for the next
    std::size_t paintedFirst_ = 0;
    float paintedWidth_ = -1.0f;
    // Mutable: painting keeps what it laid out (and repaints for a new model what it compared).
    mutable ColumnLines timeLines_;
    mutable ColumnLines textLines_;
    mutable std::optional<Fonts> fonts_;
    std::vector<Geometry> geometry_;
    std::map<Uuid, SysExLines> sysExLines_;
    std::optional<Selection> selection_;
    std::vector<std::unique_ptr<SourceBadge>> badges_;
    // Where each badge was placed for: its row's top and kind at the list's width, and the label it
    // shows (kept here side by side: a publication compares every row's without reaching into the
    // badges).
    struct BadgePlace {
        float top = -1.0f;
        bool isSysEx = false;
        float width = -1.0f;
        std::string label;
        bool holds(float rowTop, const Row& row, float listWidth) const {
            return top == rowTop && isSysEx == row.isSysEx && width == listWidth && label == row.sourceLabel;
        }
    };
    std::vector<BadgePlace> badgePlaces_;
    std::map<std::string, float> labelWidths_;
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
    list_->forgetMeasurements();
    rebuild();
    resized();
    repaint();
}

void GlobalLogPanel::toggleSysEx(const Uuid& id) {
    if (!expanded_.erase(id)) expanded_.insert(id);
    layOutList();
}

std::size_t GlobalLogPanel::measuredSysExRows() const { return list_->measuredSysExRows(); }

std::string GlobalLogPanel::selectedText() const { return list_->selectedText(); }

void GlobalLogPanel::rebuild() {
    const auto countBefore = model_.count;
    const bool wasEmpty = model_.rows.empty();
    model_ = GlobalLogPanelModel::make(*store_.events, mode_, range_, showsSourceLabels_, std::move(model_));
    viewport_.setVisible(!model_.rows.empty());
    layOutList();
    if (model_.count != countBefore) {
        repaint(countCapsule(countBefore).getUnion(countCapsule(model_.count)).expanded(2.0f).getSmallestIntegerContainer());
    }
    if (wasEmpty != model_.rows.empty()) repaint(viewport_.getBounds());
}

juce::Rectangle<float> GlobalLogPanel::titleArea() const {
    const auto titleFont = AppTypography::font(f(metrics_.mediumScaled(13)), FontWeight::bold);
    return getLocalBounds().toFloat().reduced(padding).withHeight(titleFont.height()).withWidth(titleFont.stringWidth(title));
}

juce::Rectangle<float> GlobalLogPanel::countCapsule(std::size_t count) const {
    const auto countFont = AppTypography::font(f(metrics_.utilityScaled(10)), FontWeight::bold);
    const float width = countFont.stringWidth(juce::String(static_cast<int>(count))) + 14.0f;
    const auto title = titleArea();
    return juce::Rectangle<float>(title.getRight() + 8.0f, title.getY(), width, title.getHeight())
        .withSizeKeepingCentre(width, countFont.height() + 6.0f);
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
            juce::Image picture(juce::Image::RGB, getWidth(), getHeight(), false);
            {
                juce::Graphics painter(picture);
                paintBackground(painter);
            }
            backdrop_ = opaqueImageForCopying(picture);
        }
        copyOpaqueImageWithinClip(g, backdrop_, 0, 0);
    } else {
        paintBackground(g);
    }

    // Text is laid out before it is clipped: only what the paint reaches is drawn.
    const auto titleFont = AppTypography::font(f(metrics_.mediumScaled(13)), FontWeight::bold);
    const auto titleBox = titleArea();
    // The glow is a blur made anew for each paint: only where the paint reaches the title.
    if (g.clipRegionIntersects(titleBox.expanded(6.0f).getSmallestIntegerContainer())) {
        juce::GlyphArrangement glyphs;
        titleFont.addLine(glyphs, title, titleBox.getX(), titleBox.getY() + titleFont.font().getAscent());
        juce::Path path;
        glyphs.createPath(path);
        juce::DropShadow(GlobalLogPalette::titleGlow().withAlpha(0.28f), 4, {}).drawForPath(g, path);
        g.setColour(GlobalLogPalette::title());
        titleFont.drawText(g, title, titleBox, juce::Justification::centredLeft);
    }

    const auto capsule = countCapsule(model_.count);
    if (g.clipRegionIntersects(capsule.expanded(2.0f).getSmallestIntegerContainer())) {
        const auto countFont = AppTypography::font(f(metrics_.utilityScaled(10)), FontWeight::bold);
        g.setColour(GlobalLogPalette::countFill());
        g.fillRoundedRectangle(capsule, capsule.getHeight() / 2.0f);
        g.setColour(GlobalLogPalette::line().withAlpha(0.42f));
        g.drawRoundedRectangle(capsule.reduced(0.4f), capsule.getHeight() / 2.0f, 0.8f);
        g.setColour(GlobalLogPalette::accent());
        countFont.drawText(g, juce::String(static_cast<int>(model_.count)), capsule, juce::Justification::centred);
    }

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
    // The edges are drawn only where the paint reaches them (the rows' repaints mostly do not).
    const auto edge = [&g](float alpha, float x1, float y1, float x2, float y2) {
        const auto line = juce::Rectangle<float>(juce::Point<float>(x1, y1), juce::Point<float>(x2, y2)).expanded(1.0f);
        if (!g.clipRegionIntersects(line.getSmallestIntegerContainer())) return;
        g.setColour(GlobalLogPalette::line().withAlpha(alpha));
        g.drawLine(x1, y1, x2, y2, 1.0f);
    };
    edge(0.48f, 0.0f, 0.5f, w, 0.5f);
    edge(0.38f, 0.5f, 0.0f, 0.5f, h);
    const float y = std::max(h - 0.5f, 0.5f);
    edge(0.18f, 0.0f, y, w, y);
}

} // namespace torvane
