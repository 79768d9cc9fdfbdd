/*
 * Lays out, paints and handles taps for the settings page, working from a model derived from the
 * bound settings. Layout records the areas of headers, toggles and chips, and painting, hit
 * testing and the accessible pieces all read those records, so contentHeight has to run before
 * they have anything to work on. A tap writes a changed settings value through the binding and
 * leaves the page's model alone. A later refresh derives the model again and repaints if it
 * differs. The channel-names row and the watched-controller editor are child components placed
 * between the painted sections.
 */
#include "audiounit/views/sheets/AUv3MonitorSettingsView.h"

#include "audiounit/views/sheets/ChannelNameSettingsEditor.h"
#include "audiounit/views/sheets/SheetLook.h"
#include "ui/JuceText.h"
#include "ui/MIDIPalette.h"
#include "ui/PaintedText.h"

namespace torvane {
namespace sheet = settings_sheet;
namespace {

constexpr float sectionSpacing = 14.0f;
constexpr float bodySpacing = 5.0f;
// Fits the 18-point badge with the 7-point inset that paintToggle takes above and below it.
constexpr float toggleHeight = 32.0f;
// 27 points down to the chips, 24 for the chips and 7 below them; blockSpot and paintBlock place
// their parts by these offsets.
constexpr float blockHeight = 58.0f;
constexpr float channelNamesHeight = 45.0f;

// Each function captures its own copy of the binding, so the result can outlive the argument it
// was made from.
watched_controllers::Bindings watchedBindings(const SettingsBinding& settings) {
    return {[settings] { return settings.get().watchedCCNumbers; },
            [settings] { return settings.get().watchedCCLabelStyle; },
            [settings](MonitorWatchedCCLabelStyle style) { settings.change([style](auto& s) { s.watchedCCLabelStyle = style; }); },
            [settings](std::int64_t controller, std::int64_t slot) {
                // The new list is worked out from the value handed to the change, not from one
                // read earlier, so the edit applies to the list as it stands then.
                settings.change([=](auto& s) { s.watchedCCNumbers = assignWatchedController(controller, slot, s.watchedCCNumbers); });
            },
            [settings] { settings.change([](auto& s) { s.watchedCCNumbers = addWatchedControllerSlot(s.watchedCCNumbers); }); },
            [settings] { settings.change([](auto& s) { s.watchedCCNumbers = removeLastWatchedControllerSlot(s.watchedCCNumbers); }); },
            [settings] { settings.change([](auto& s) { s = sheet::withWatchedControllerDefaults(s); }); }};
}

} // namespace

// The argument is moved into settings_, and model_ and watched_ are then made from that member.
// This relies on settings_ being declared before them, as members are initialised in declaration
// order.
AUv3MonitorSettingsView::AUv3MonitorSettingsView(SettingsBinding settings, Scheduler* scheduler)
    : settings_(std::move(settings)), model_(sheet::pageModel(settings_.get())), watched_(watchedBindings(settings_), scheduler) {
    // The editor's height decides where everything below it goes, so a change there needs a new
    // layout of the whole page. The hook may be unset.
    watched_.heightChanged = [this] {
        if (relayout) relayout();
    };
    addAndMakeVisible(watched_);
    channelNamesRow_.setCountText(model_.channelNamesCountText);
    channelNamesRow_.onOpen = [this] { openChannelNames(); };
    addAndMakeVisible(channelNamesRow_);

    // Counts on the toggles being numbered from 0 with advancedMeterScaling last. Each piece's
    // index is then its toggle's value, which describePieces and placePieces use to get back from
    // piece to toggle.
    for (int i = 0; i <= static_cast<int>(sheet::Toggle::advancedMeterScaling); ++i) {
        const auto toggle = static_cast<sheet::Toggle>(i);
        auto piece = std::make_unique<AccessiblePiece>(juce::AccessibilityRole::toggleButton);
        // A press goes through the centre of the painted area, so it takes the same path as a
        // click. The area is looked up when pressed, because it moves with each layout.
        piece->setPressAction([this, toggle] { tapAt(toggleArea(toggle).getCentre()); });
        // Added hidden, since there are no bounds yet; placePieces shows it after the first
        // layout.
        addChildComponent(*piece);
        togglePieces_.push_back(std::move(piece));
    }
    for (const auto field : {sheet::RangeField::source, sheet::RangeField::meter}) {
        auto& pieces = field == sheet::RangeField::source ? sourceChipPieces_ : meterChipPieces_;
        // The number of chip pieces is settled here from the first model. Later refreshes describe
        // these pieces again but add or remove none.
        for (std::size_t chip = 0; chip < rangeBlock(field).chips.size(); ++chip) {
            auto piece = std::make_unique<AccessiblePiece>(juce::AccessibilityRole::button);
            piece->setPressAction([this, field, chip] { tapAt(chipArea(field, chip).getCentre()); });
            addChildComponent(*piece);
            pieces.push_back(std::move(piece));
        }
    }
    // Needed once here, because refresh describes the pieces only when the model has changed.
    describePieces();
}

// The other toggles index the event filters by their own value, so the model must list those rows
// in the order of the enumeration.
const sheet::ToggleRow& AUv3MonitorSettingsView::toggleRow(sheet::Toggle toggle) const {
    return toggle == sheet::Toggle::advancedMeterScaling ? model_.advancedMeterScaling : model_.eventFilters[static_cast<std::size_t>(toggle)];
}

const sheet::RangeBlock& AUv3MonitorSettingsView::rangeBlock(sheet::RangeField field) const {
    return field == sheet::RangeField::source ? model_.sourceRange : model_.meterRange;
}

void AUv3MonitorSettingsView::describePieces() {
    for (std::size_t i = 0; i < togglePieces_.size(); ++i) {
        const auto& row = toggleRow(static_cast<sheet::Toggle>(i));
        togglePieces_[i]->describe(toJuce(row.title), toJuce(row.accessibilityValue));
        togglePieces_[i]->setChecked(row.on);
    }
    for (const auto field : {sheet::RangeField::source, sheet::RangeField::meter}) {
        const auto& block = rangeBlock(field);
        auto& pieces = field == sheet::RangeField::source ? sourceChipPieces_ : meterChipPieces_;
        // Pieces and chips come from different moments, so the loop stops at the shorter of the
        // two.
        for (std::size_t i = 0; i < pieces.size() && i < block.chips.size(); ++i) {
            pieces[i]->describe(toJuce(block.chips[i].accessibilityLabel));
            pieces[i]->setSelected(block.chips[i].selected);
            pieces[i]->setEnabled(block.chips[i].enabled);
        }
    }
}

void AUv3MonitorSettingsView::placePieces() {
    for (std::size_t i = 0; i < togglePieces_.size(); ++i) {
        togglePieces_[i]->setBounds(toggleArea(static_cast<sheet::Toggle>(i)).toNearestInt());
        togglePieces_[i]->setVisible(true);
    }
    for (const auto field : {sheet::RangeField::source, sheet::RangeField::meter}) {
        auto& pieces = field == sheet::RangeField::source ? sourceChipPieces_ : meterChipPieces_;
        for (std::size_t i = 0; i < pieces.size(); ++i) {
            // Component bounds are whole numbers, so a piece may differ from the painted chip by a
            // fraction of a point. A chip without a recorded area gets empty bounds.
            pieces[i]->setBounds(chipArea(field, i).toNearestInt());
            pieces[i]->setVisible(true);
        }
    }
}

void AUv3MonitorSettingsView::refresh() {
    auto model = sheet::pageModel(settings_.get());
    // An unchanged model skips the new descriptions and the repaint, which keeps refreshes for
    // unrelated settings cheap.
    if (!(model == model_)) {
        model_ = std::move(model);
        // The row keeps its own text and does not look at the model, so it has to be told.
        channelNamesRow_.setCountText(model_.channelNamesCountText);
        describePieces();
        repaint();
    }
    // Outside the comparison, because the editor reads the settings through its own bindings and
    // must catch changes that leave this page's model equal.
    watched_.refresh();
}

AUv3MonitorSettingsView::BlockSpot AUv3MonitorSettingsView::blockSpot(sheet::RangeField field, float x, float y, float width) const {
    BlockSpot spot{field, {x, y, width, blockHeight}, {}};
    // Four equal chips share the width left after 9 points at each side and three gaps of 5. A
    // width of 300 leaves 267, so each chip is 66.75 wide and the last one ends at 291, 9 short of
    // the edge.
    const float chipWidth = (width - 18.0f - 3.0f * 5.0f) / 4.0f;
    for (int i = 0; i < 4; ++i) spot.chips.push_back({x + 9.0f + static_cast<float>(i) * (chipWidth + 5.0f), y + 27.0f, chipWidth, 24.0f});
    return spot;
}

// More than a measurement: it rebuilds the recorded areas and places the children for this width.
// It should therefore be called with the width the page is shown at, and again whenever that
// changes. The running y becomes the returned height, padding included.
float AUv3MonitorSettingsView::contentHeight(float width) {
    const float inner = width - 2.0f * sheet_look::padding;
    headers_.clear();
    toggles_.clear();
    blocks_.clear();
    float y = sheet_look::padding;
    const auto section = [&](const std::string& title) {
        headers_.push_back({title, {sheet_look::padding, y, inner, sheet_look::sectionHeaderHeight}});
        y += sheet_look::sectionHeaderHeight + 6.0f;
    };

    section("Display / Rolling Events");
    // The note's lines are laid out once per width: the page lays itself out again as the picker moves.
    if (inner != noteWidth_) {
        // The stored width starts at -1, so the first layout at a usable width measures the note.
        noteWidth_ = inner;
        noteHeight_ = sheet_look::wrappedHeight(std::string(sheet::eventFilterNote), 10.0f, FontWeight::semibold, inner);
    }
    filterNote_ = {sheet_look::padding, y, inner, noteHeight_};
    y += noteHeight_ + 2.0f;
    for (const auto& row : model_.eventFilters) {
        // The gap comes before each row, so the first one sits 7 points below the note (2 and 5)
        // and the last leaves no gap of its own before the section spacing.
        y += bodySpacing;
        toggles_.push_back({row.toggle, {sheet_look::padding, y, inner, toggleHeight}});
        y += toggleHeight;
    }
    y += sectionSpacing;

    section("Channel Names");
    channelNamesRow_.setBounds(juce::Rectangle<float>(sheet_look::padding, y, inner, channelNamesHeight).toNearestInt());
    y += channelNamesHeight + sectionSpacing;

    section("Watched CCs");
    watched_.setTopLeftPosition(static_cast<int>(sheet_look::padding), static_cast<int>(y));
    // layOut returns the height the editor takes at this moment, and the sections below follow
    // from it.
    y += watched_.layOut(inner) + sectionSpacing;

    section("Pitch Bend");
    // The pitch-bend section stacks a block, a toggle and a block: 58 + 5 + 32 + 5 + 58 = 158
    // points, followed by the page's bottom padding.
    blocks_.push_back(blockSpot(sheet::RangeField::source, sheet_look::padding, y, inner));
    y += blockHeight + bodySpacing;
    toggles_.push_back({sheet::Toggle::advancedMeterScaling, {sheet_look::padding, y, inner, toggleHeight}});
    y += toggleHeight + bodySpacing;
    blocks_.push_back(blockSpot(sheet::RangeField::meter, sheet_look::padding, y, inner));
    y += blockHeight + sheet_look::padding;
    // Has to come last, as it reads the toggle and block areas recorded above.
    placePieces();
    return y;
}

juce::Rectangle<float> AUv3MonitorSettingsView::toggleArea(sheet::Toggle toggle) const {
    for (const auto& spot : toggles_) {
        if (spot.toggle == toggle) return spot.area;
    }
    // Before the first layout there is no match. The empty rectangle's centre is then the origin,
    // and a tap there hits nothing because no areas are recorded.
    return {};
}

juce::Rectangle<float> AUv3MonitorSettingsView::chipArea(sheet::RangeField field, std::size_t chip) const {
    for (const auto& spot : blocks_) {
        // The index check lets a caller ask for a chip beyond the four laid out and get an empty
        // area.
        if (spot.field == field && chip < spot.chips.size()) return spot.chips[chip];
    }
    return {};
}

void AUv3MonitorSettingsView::paintToggle(juce::Graphics& g, const sheet::ToggleRow& row, juce::Rectangle<float> area) const {
    const auto accent = sheet_look::accentColour(row.accent);
    sheet_look::framedBox(g, area, 7.0f, juce::Colours::white.withAlpha(0.035f), row.on ? withOpacity(accent, 0.28) : MIDIPalette::white13());
    auto content = area.reduced(9.0f, 7.0f);
    // Taken off the right before the title is drawn, so the title gets only what is left.
    const auto badge = content.removeFromRight(34.0f).withSizeKeepingCentre(34.0f, 18.0f);
    g.setColour(row.on ? withOpacity(accent, 0.14) : juce::Colours::white.withAlpha(0.05f));
    g.fillRoundedRectangle(badge, 9.0f);
    g.setColour(row.on ? withOpacity(accent, 0.42) : juce::Colours::white.withAlpha(0.13f));
    // Inset by half the line width so the stroke stays within the badge; the radius drops from 9
    // to 8.5 to keep the curves parallel.
    g.drawRoundedRectangle(badge.reduced(0.5f), 8.5f, 1.0f);
    sheet_look::line(g, row.badge, 9.0f, FontWeight::black, row.on ? accent : MIDIPalette::white58(), badge, juce::Justification::centred);
    content.removeFromRight(17.0f);  // the spacer's 8 and the stack's 9
    sheet_look::line(g, row.title, 11.0f, FontWeight::bold, MIDIPalette::white92(), content, juce::Justification::centredLeft, 0.78f);
}

void AUv3MonitorSettingsView::paintBlock(juce::Graphics& g, const sheet::RangeBlock& block, const BlockSpot& spot) const {
    // Has to stay a named local: it lives to the end of the method, so the box, the texts and the
    // chips are drawn while it is in force.
    const sheet_look::ScopedOpacity faded(g, spot.area, block.opacity);
    sheet_look::framedBox(g, spot.area, 7.0f, juce::Colours::white.withAlpha(0.035f), MIDIPalette::white13());
    auto titleLine = juce::Rectangle<float>(spot.area.getX() + 9.0f, spot.area.getY() + 7.0f, spot.area.getWidth() - 18.0f, 14.0f);
    if (block.subtitle) {
        // The subtitle gets 55 percent of the line, at most 180 points. A 300-point line gives it
        // 165 and leaves the title 127 after the 8-point gap; a 400-point line stops at 180.
        const auto subtitle = titleLine.removeFromRight(std::min(titleLine.getWidth() * 0.55f, 180.0f));
        sheet_look::line(g, *block.subtitle, 9.0f, FontWeight::semibold, MIDIPalette::white30(), subtitle, juce::Justification::centredRight);
        titleLine.removeFromRight(8.0f);
    }
    sheet_look::line(g, block.title, 11.0f, FontWeight::bold, block.enabled ? MIDIPalette::white58() : MIDIPalette::white30(), titleLine);
    const auto accent = MIDIPalette::purple();
    for (std::size_t i = 0; i < block.chips.size() && i < spot.chips.size(); ++i) {
        const auto& chip = block.chips[i];
        juce::Colour text, fill, stroke;
        // Tested before the selection, so a chip that is both selected and disabled is painted as
        // disabled.
        if (!chip.enabled) {
            text = MIDIPalette::white30();
            fill = juce::Colours::white.withAlpha(0.025f);
            stroke = withOpacity(MIDIPalette::white13(), 0.58);
        } else if (chip.selected) {
            text = juce::Colours::black.withAlpha(0.88f);
            fill = withOpacity(accent, 0.9);
            stroke = withOpacity(accent, 0.98);
        } else {
            text = MIDIPalette::white92();
            fill = juce::Colours::white.withAlpha(0.05f);
            stroke = MIDIPalette::white13();
        }
        sheet_look::framedBox(g, spot.chips[i], 6.0f, fill, stroke);
        sheet_look::line(g, chip.label, 10.0f, FontWeight::black, text, spot.chips[i].reduced(3.0f, 0.0f), juce::Justification::centred, 0.7f);
    }
}

void AUv3MonitorSettingsView::paint(juce::Graphics& g) {
    for (const auto& [title, area] : headers_) sheet_look::sectionHeader(g, title, area);
    sheet_look::wrapped(g, std::string(sheet::eventFilterNote), 10.0f, FontWeight::semibold, withOpacity(MIDIPalette::white58(), 0.78),
                        filterNote_);
    // Only the areas come from the layout; the rows and blocks are looked up in the model now, so
    // a changed value shows after a repaint without a new layout.
    for (const auto& spot : toggles_) paintToggle(g, toggleRow(spot.toggle), spot.area);
    for (const auto& spot : blocks_) paintBlock(g, rangeBlock(spot.field), spot);
}

void AUv3MonitorSettingsView::openChannelNames() {
    // The pushed page gets this page's binding, so its edits go to the same settings. Without a
    // push hook the call does nothing.
    if (push) push(std::make_unique<ChannelNameSettingsEditor>(settings_));
}

void AUv3MonitorSettingsView::mouseUp(const juce::MouseEvent& event) {
    // A drag, such as one that scrolls the sheet, must not flip a toggle when it ends over one.
    if (!event.mouseWasDraggedSinceMouseDown()) tapAt(event.position);
}

// Clicks and the accessible pieces both end here. New values are derived from what the binding
// holds at that moment, not from model_, which may be behind until the next refresh. A point
// outside every toggle and chip does nothing.
void AUv3MonitorSettingsView::tapAt(juce::Point<float> p) {
    for (const auto& spot : toggles_) {
        if (spot.area.contains(p)) {
            settings_.set(sheet::toggled(settings_.get(), spot.toggle));  // the store's publication refreshes the page
            return;
        }
    }
    for (const auto& spot : blocks_) {
        for (std::size_t i = 0; i < spot.chips.size(); ++i) {
            if (spot.chips[i].contains(p)) {
                const auto& block = rangeBlock(spot.field);
                // A chip in a disabled block still takes the tap, but nothing is written.
                if (block.enabled) settings_.set(sheet::withRange(settings_.get(), spot.field, block.chips[i].option));
                return;
            }
        }
    }
}

} // namespace torvane
