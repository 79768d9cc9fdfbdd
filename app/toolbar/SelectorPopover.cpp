/*
 * Turns the engine's sources and the main view's highlight into a flat list of headers, dividers
 * and rows, then sizes, paints and hit-tests that list as a popover. Data runs one way: make
 * builds a whole SelectorPopoverModel, setModel compares it with the one shown and lays it out,
 * and a click goes out through onChoose as a row id. Nothing here changes a selection; a new look
 * needs a new model. Painting, centring and clicking each walk the items from the top with the
 * same heights and gaps, so a change to one walk must be made in the others.
 */
#include "app/toolbar/SelectorPopover.h"

#include "ui/AppTypography.h"
#include "ui/FloatPoints.h"
#include "ui/MIDIPalette.h"

namespace torvane {
namespace {

using Item = SelectorPopoverModel::Item;

// These three feed setModel, resized, paint and mouseUp alike. A distance written out in just one
// of them would put clicks or the scrolling list out of step with what is painted.
constexpr float padding = 10.0f;
constexpr float spacing = 8.0f;
constexpr float rowSpacing = 4.0f;

Item header(const std::string& text) { return {Item::Kind::sectionHeader, text, {}}; }
Item divider() { return {Item::Kind::divider, {}, {}}; }
Item row(const std::string& id, const std::string& title, bool selected, bool highlighted, bool enabled,
         const ResponsiveMetrics& metrics) {
    // The row's id goes in the item's text and its visible title in the ToolbarDropdownRow, so
    // centring and clicks work by id. The two nullopts mean no symbol and no trailing text.
    return {Item::Kind::row, id, ToolbarDropdownRow{title, std::nullopt, std::nullopt, selected, highlighted, enabled, metrics}};
}

// Stacks the items downwards from y, with rowSpacing after each. The height function comes from
// the caller, which passes itemHeight, so the painted positions match those that centreOn and
// mouseUp work out.
void paintItems(juce::Graphics& g, const std::vector<Item>& items, float width, float y,
                const std::function<float(const Item&)>& height, const ResponsiveMetrics& metrics) {
    for (const auto& item : items) {
        const float h = height(item);
        const juce::Rectangle<float> area(0.0f, y, width, h);
        switch (item.kind) {
        case Item::Kind::row: item.row.paint(g, area); break;
        case Item::Kind::sectionHeader: {
            // itemHeight measures a header with this same font and size; change both together or
            // the text no longer fits its area.
            const auto font = AppTypography::font(f(metrics.utilityScaled(8.2)), FontWeight::bold);
            g.setColour(MIDIPalette::white30());
            font.drawText(g, juce::String::fromUTF8(item.text.c_str()).toUpperCase(), area.reduced(4.0f, 0.0f),
                          juce::Justification::centredLeft);
            break;
        }
        case Item::Kind::divider:
            g.setColour(MIDIPalette::white075());
            // The divider is a line one unit thick, centred in the 7 units that itemHeight
            // reserves for it.
            g.fillRect(area.withSizeKeepingCentre(width, 1.0f));
            break;
        case Item::Kind::placeholder: {
            const auto card = area.reduced(0.5f);
            g.setColour(juce::Colours::white.withAlpha(0.025f));
            g.fillRoundedRectangle(card, 7.0f);
            g.setColour(juce::Colours::white.withAlpha(0.055f));
            g.drawRoundedRectangle(card, 7.0f, 1.0f);
            const auto font = AppTypography::font(f(metrics.utilityScaled(11)), FontWeight::semibold);
            g.setColour(MIDIPalette::white58());
            font.drawText(g, juce::String::fromUTF8(item.text.c_str()), area.reduced(9.0f, 6.0f), juce::Justification::centredLeft);
            break;
        }
        }
        y += h + rowSpacing;
    }
}

} // namespace

// Builds a complete snapshot and changes neither the engine nor the state. The model holds its own
// copies of ids, titles and metrics, so setModel can later compare two snapshots by value.
SelectorPopoverModel SelectorPopoverModel::make(SelectorPopoverKind kind, const ContentActions& actions,
                                                const ResponsiveMetrics& metrics, std::optional<double> visibleScreenHeight) {
    using namespace SelectorOptions;
    const auto& engine = actions.engine();
    const auto& state = actions.state();
    SelectorPopoverModel model;
    model.kind = kind;
    model.metrics = metrics;
    // Keeps the scaled width between 290 and 380: a scaled value of 250 gives 290, and 400 gives
    // 380.
    model.width = std::min(std::max(metrics.mediumScaled(320), 290.0), 380.0);
    switch (kind) {
    case SelectorPopoverKind::input: {
        model.heading = "MIDI Input";
        model.maxListHeight = selectorPopoverMaxListHeight(visibleScreenHeight);
        const auto selected = engine.inputSelection->identifier();
        const auto& highlight = state.highlightedMIDIInputPopoverRowID;
        // A row can be selected and highlighted at once; the two are worked out separately. With
        // no highlight set, the comparison with option.id is false for every row.
        const auto add = [&](const MIDIInputSelectionOption& option) {
            model.listItems.push_back(row(option.id, option.title, option.inputID == selected, highlight == option.id, true, metrics));
        };
        model.listItems.push_back(header("Input Mode"));
        for (const auto& option : inputModeOptions()) add(option);
        model.listItems.push_back(divider());
        model.listItems.push_back(header("Virtual Input"));
        add(virtualInputOption());
        const auto sources = inputSourceOptions(engine);
        // The divider and header are added along with the sources, so with no sources the list
        // ends at the virtual input and no empty section appears.
        if (!sources.empty()) {
            model.listItems.push_back(divider());
            model.listItems.push_back(header("MIDI Devices"));
            for (const auto& option : sources) add(option);
        }
        // An existing highlight wins over the selected row as the one to centre on opening.
        model.openingRowID = highlight ? highlight : selectedInputRowID(engine);
        model.highlightedRowID = highlight;
        break;
    }
    case SelectorPopoverKind::clockSource: {
        model.heading = "Clock Source";
        model.maxListHeight = selectorPopoverMaxListHeight(visibleScreenHeight);
        const auto preference = engine.selectedClockSourcePreference->sourceID;
        const auto& highlight = state.highlightedClockSourcePopoverRowID;
        for (const auto& option : clockSourceOptions(engine)) {
            // When either side is absent, the row is selected only if both are, which is the
            // "Auto" row with no preference set. A row with id 5 is selected for preference 5, but
            // not for preference 7 or none.
            const bool selected = !option.inputID || !preference ? !option.inputID && !preference : option.inputID == preference;
            // Ids with this prefix give disabled rows: they are painted with a dimmer title and
            // mouseUp ignores them. The prefix must match the ids that clockSourceOptions hands
            // out.
            model.listItems.push_back(row(option.id, option.title, selected, highlight == option.id,
                                          !option.id.starts_with("unavailable-clock-"), metrics));
        }
        model.openingRowID = highlight ? highlight : selectedClockSourceOptionID(engine);
        model.highlightedRowID = highlight;
        break;
    }
    case SelectorPopoverKind::panicDestination: {
        model.heading = "Panic Targets";
        model.maxListHeight = panicDestinationPopoverMaxListHeight(visibleScreenHeight);
        const auto target = *engine.selectedPanicDestinationID;
        const auto& highlight = state.highlightedPanicDestinationPopoverRowID;
        for (const auto& option : fixedPanicDestinationOptions()) {
            model.fixedItems.push_back(
                row(option.id, option.title, option.destinationID == target, highlight == option.id, true, metrics));
        }
        const auto destinations = outputDestinationOptions(engine);
        if (destinations.empty()) {
            // The placeholder goes with the fixed items, so the scrolling list stays empty and
            // takes no height.
            model.fixedItems.push_back({Item::Kind::placeholder, "No MIDI outputs", {}});
        }
        for (const auto& option : destinations) {
            model.listItems.push_back(
                row(option.id, option.title, option.destinationID == target, highlight == option.id, true, metrics));
        }
        // It opens on the chosen destination; a highlight on a fixed row scrolls nothing (that row
        // is not in the scrolling list).
        const auto selectedID = selectedPanicDestinationOptionID(engine);
        if (selectedID && std::any_of(destinations.begin(), destinations.end(), [&](const auto& o) { return o.id == *selectedID; })) {
            model.openingRowID = selectedID;
        }
        model.highlightedRowID = highlight;
        break;
    }
    }
    return model;
}

// The scrolling list, painted.
class SelectorPopoverContent::List final : public juce::Component {
public:
    explicit List(SelectorPopoverContent& owner) : owner_(owner) {}
    void paint(juce::Graphics& g) override {
        // Adds to the owner's counter, which the owner's own paint also raises, so paintCount is
        // the sum of both.
        ++owner_.paints_;
        paintItems(g, owner_.model_.listItems, static_cast<float>(getWidth()), 0.0f,
                   [this](const Item& item) { return owner_.itemHeight(item); }, owner_.model_.metrics);
    }

private:
    SelectorPopoverContent& owner_;
};

SelectorPopoverContent::SelectorPopoverContent(Scheduler& scheduler) : scheduler_(scheduler), list_(std::make_unique<List>(*this)) {
    setWantsKeyboardFocus(true);
    // The false leaves ownership with list_; the viewport must not delete the component.
    viewport_.setViewedComponent(list_.get(), false);
    viewport_.setScrollBarsShown(true, false);
    viewport_.setScrollBarThickness(8);
    viewport_.getVerticalScrollBar().setColour(juce::ScrollBar::thumbColourId, juce::Colours::white.withAlpha(0.28f));
    viewport_.setInterceptsMouseClicks(true, true);
    addAndMakeVisible(viewport_);
    // Clicks on the list land on the list, not on this component. Listening to it brings them to
    // mouseUp here, with the list as eventComponent.
    viewport_.getViewedComponent()->addMouseListener(this, false);
}

// list_ is declared after viewport_ and so is destroyed before it. The viewport lets go of the
// list here, while both still exist.
SelectorPopoverContent::~SelectorPopoverContent() {
    list_->removeMouseListener(this);
    viewport_.setViewedComponent(nullptr, false);
}

// The one source of item heights for layout, painting, centring and clicks. The fonts used here
// must be those used to paint the same kind of item.
float SelectorPopoverContent::itemHeight(const Item& item) const {
    switch (item.kind) {
    case Item::Kind::row: return item.row.height();
    case Item::Kind::sectionHeader:
        return AppTypography::font(f(model_.metrics.utilityScaled(8.2)), FontWeight::bold).height() + 1.0f;
    case Item::Kind::divider: return 7.0f;
    case Item::Kind::placeholder:
        return AppTypography::font(f(model_.metrics.utilityScaled(11)), FontWeight::semibold).height() + 12.0f;
    }
    return 0.0f;
}

// There is one gap fewer than there are items, so the last gap is taken off again. Three dividers
// give 3 x 7 + 2 x 4 = 29. An empty list returns 0 rather than minus one gap.
float SelectorPopoverContent::itemsHeight(const std::vector<Item>& items) const {
    float height = 0.0f;
    for (const auto& item : items) height += itemHeight(item) + rowSpacing;
    return items.empty() ? 0.0f : height - rowSpacing;
}

void SelectorPopoverContent::setModel(SelectorPopoverModel model) {
    // An equal model returns before anything is repainted or centred, so a position the user has
    // scrolled to is kept.
    if (hasModel_ && model == model_) return;
    const bool first = !hasModel_;
    // Must be read before the move below replaces model_, or a moved highlight could not be
    // noticed.
    const auto previousHighlight = model_.highlightedRowID;
    model_ = std::move(model);
    hasModel_ = true;
    const float heading = AppTypography::font(f(model_.metrics.utilityScaled(9)), FontWeight::bold).height();
    const float fixed = itemsHeight(model_.fixedItems);
    const float list = std::min(std::ceil(itemsHeight(model_.listItems)), f(model_.maxListHeight));
    // The gap between the fixed items and the list counts only when both take up height. The sum
    // must agree with the top that resized works out.
    float height = padding + heading + spacing + fixed + (fixed > 0 && list > 0 ? rowSpacing : 0.0f) + list + padding;
    setSize(static_cast<int>(std::ceil(model_.width)), static_cast<int>(std::ceil(height)));
    // setSize calls resized only when the size changes. A model with other rows but the same total
    // size still needs its list laid out, hence the direct call, which relies on hasModel_ being
    // set already.
    resized();
    repaint();
    list_->repaint();
    // Centre a row once the list is laid out: the opening row on opening, then the highlight
    // whenever it moves (a row outside the scrolling list scrolls nothing).
    const auto centred = first ? model_.openingRowID
                               : model_.highlightedRowID != previousHighlight ? model_.highlightedRowID : std::nullopt;
    if (centred) {
        // The work is posted, so this content may be gone when it runs; the weak pointer then
        // fails to lock and nothing happens. The id is copied because model_ may have been
        // replaced by then, and centreOn does nothing for an id it can't find.
        scheduler_.post([alive = std::weak_ptr<SelectorPopoverContent*>(alive_), id = *centred] {
            if (auto content = alive.lock()) (*content)->centreOn(id);
        });
    }
}

void SelectorPopoverContent::centreOn(const std::string& rowID) {
    float y = 0.0f;
    for (const auto& item : model_.listItems) {
        const float h = itemHeight(item);
        // The kind is checked too, because text holds a label rather than an id for headers.
        if (item.kind == Item::Kind::row && item.text == rowID) {
            // Puts the row's middle at the viewport's middle: a row 28 high at y 200 in a viewport
            // 120 high gives 200 + 14 - 60 = 154. Rows near the top would give a negative
            // position, so it stops at 0.
            viewport_.setViewPosition(0, std::max(0, static_cast<int>(y + h / 2.0f - viewport_.getHeight() / 2.0f)));
            return;
        }
        y += h + rowSpacing;
    }
}

void SelectorPopoverContent::resized() {
    if (!hasModel_) return;
    const float heading = AppTypography::font(f(model_.metrics.utilityScaled(9)), FontWeight::bold).height();
    const float fixed = itemsHeight(model_.fixedItems);
    const float top = padding + heading + spacing + fixed + (fixed > 0 ? rowSpacing : 0.0f);
    const float width = static_cast<float>(getWidth()) - 2.0f * padding;
    const float natural = std::ceil(itemsHeight(model_.listItems));
    const float listHeight = std::min(natural, f(model_.maxListHeight));
    viewport_.setBounds(juce::Rectangle<float>(padding, top, width, listHeight).getSmallestIntegerContainer());
    // The half unit of slack keeps a fractional cap from starting to scroll: natural 520 against a
    // cap of 519.7 counts as fitting.
    const bool scrolls = natural > listHeight + 0.5f;
    // When scrolling, 10 units are left free at the right for the bar of 8 and a gap of 2. The
    // list then gets its natural height, since the added 100000 lifts the limit out of reach: 700
    // in a viewport of 520 stays 700. Otherwise the height is held to the viewport's, so that no
    // scroll bar appears.
    list_->setSize(static_cast<int>(width - (scrolls ? 10.0f : 2.0f)), std::min(static_cast<int>(natural), viewport_.getHeight() + (scrolls ? 100000 : 0)));
}

void SelectorPopoverContent::paint(juce::Graphics& g) {
    ++paints_;
    g.fillAll(MIDIPalette::dark075());
    if (!hasModel_) return;
    const auto font = AppTypography::font(f(model_.metrics.utilityScaled(9)), FontWeight::bold);
    g.setColour(MIDIPalette::white58());
    font.drawText(g, juce::String::fromUTF8(model_.heading.c_str()),
                  juce::Rectangle<float>(padding, padding, f(getWidth()) - 2.0f * padding, font.height()),
                  juce::Justification::centredLeft);
    juce::Graphics::ScopedSaveState saved(g);
    // Moves the origin below the heading so the fixed items can be painted from 0. The saved state
    // above restores the origin on leaving.
    g.setOrigin(juce::Point<float>(padding, padding + font.height() + spacing).toInt());
    paintItems(g, model_.fixedItems, f(getWidth()) - 2.0f * padding, 0.0f, [this](const Item& item) { return itemHeight(item); },
               model_.metrics);
}

void SelectorPopoverContent::mouseUp(const juce::MouseEvent& event) {
    // A press that turned into a drag is not a click and chooses nothing.
    if (!hasModel_ || !event.mouseWasClicked()) return;
    // Returns the item under y, or null in the gap between two items and beyond the last one.
    const auto find = [&](const std::vector<Item>& items, float y) -> const Item* {
        float top = 0.0f;
        for (const auto& item : items) {
            const float h = itemHeight(item);
            if (y >= top && y < top + h) return &item;
            top += h + rowSpacing;
        }
        return nullptr;
    };
    const Item* hit = nullptr;
    if (event.eventComponent == list_.get()) {
        // The position is relative to the list itself, so scrolling needs no correction here.
        hit = find(model_.listItems, event.position.y);
    } else {
        const float heading = AppTypography::font(f(model_.metrics.utilityScaled(9)), FontWeight::bold).height();
        // On the content itself, the heading's share is taken off first; a click on the heading
        // gives a negative y and hits nothing. Only y is tested, so the side padding level with a
        // fixed row counts as that row.
        hit = find(model_.fixedItems, event.position.y - (padding + heading + spacing));
    }
    // Headers, dividers, the placeholder and disabled rows are hit but choose nothing.
    if (hit != nullptr && hit->kind == Item::Kind::row && hit->row.isEnabled && onChoose) onChoose(hit->text);
}

} // namespace torvane
