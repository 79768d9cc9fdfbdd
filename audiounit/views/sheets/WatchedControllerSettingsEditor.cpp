/*
 * Shows and edits the list of watched controllers and their label style. The bindings supply the
 * values, rebuild() turns them and the editor state into slots and picker rows, and layOut() turns
 * those into rectangles that painting, clicks and the accessibility pieces all share. A tap goes
 * through tapAt() to the bindings or to setState(), which rebuilds and then calls heightChanged,
 * where the owner is expected to call layOut() again; until it does, the rectangles are the old
 * ones. While a picker slides, step() repeats that request at each tick.
 */
#include "audiounit/views/sheets/WatchedControllerSettingsEditor.h"

#include "audiounit/views/sheets/SheetLook.h"
#include "ui/AppTypography.h"
#include "ui/JuceText.h"
#include "ui/MIDIPalette.h"
#include "ui/PaintedText.h"
#include "ui/SymbolIcons.h"

namespace torvane {
namespace wc = watched_controllers;
namespace {

constexpr float spacing = 5.0f;
constexpr float slotHeight = 41.0f;
constexpr float controllerRowHeight = 29.0f;
constexpr float notedRowHeight = 41.0f;

void button(juce::Graphics& g, juce::Rectangle<float> area, const std::string& symbol, const std::string& title, juce::Colour colour,
            juce::Colour fill, juce::Colour outline, bool enabled) {
    const sheet_look::ScopedOpacity faded(g, area, enabled ? 1.0 : 0.42);
    sheet_look::framedBox(g, area, 7.0f, fill, outline);
    if (title.empty()) {
        SymbolIcons::draw(g, symbol, area.withSizeKeepingCentre(11.0f, 11.0f), colour);
    } else {
        // The 16 is the symbol's 11 plus the gap of 5. When the title is too long, the content
        // stops 8 short of the button's width, 4 on each side, and the title shrinks to as little
        // as 0.7 of its size.
        const float width = AppTypography::font(10.0f, FontWeight::bold).stringWidth(toJuce(title)) + 16.0f;
        auto content = area.withSizeKeepingCentre(std::min(width, area.getWidth() - 8.0f), area.getHeight());
        SymbolIcons::draw(g, symbol, content.removeFromLeft(11.0f).withSizeKeepingCentre(11.0f, 11.0f), colour);
        content.removeFromLeft(5.0f);
        sheet_look::line(g, title, 10.0f, FontWeight::bold, colour, content, juce::Justification::centredLeft, 0.7f);
    }
}

// A button to assistive technology that presses where the area it stands for is when pressed.
std::unique_ptr<AccessiblePiece> buttonPiece(WatchedControllerSettingsEditor& editor, std::function<juce::Rectangle<float>()> area) {
    auto piece = std::make_unique<AccessiblePiece>(juce::AccessibilityRole::button);
    // The area is asked for at the moment of the press, because layout moves the parts after the
    // piece is made. Pressing its centre through tapAt() puts it under the same conditions as a
    // click.
    piece->setPressAction([&editor, area = std::move(area)] { editor.tapAt(area().getCentre()); });
    // Added hidden; syncPieces() shows it. The editor's child list does not own the piece, so the
    // caller must keep the returned pointer.
    editor.addChildComponent(*piece);
    return piece;
}

// Shows the first `count` pieces (made as they are first needed) over their areas and hides the rest.
template <typename Make, typename Describe>
void showPieces(std::vector<std::unique_ptr<AccessiblePiece>>& pieces, const std::vector<juce::Rectangle<float>>& areas, std::size_t count,
                Make&& make, Describe&& describe) {
    while (pieces.size() < count) pieces.push_back(make(pieces.size()));
    // Surplus pieces are hidden and kept for reuse, so a piece stands for a position, not for a
    // certain controller, and is described afresh whenever it is shown. The count must not exceed
    // the number of areas.
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        const bool shown = i < count;
        if (shown) {
            describe(*pieces[i], i);
            pieces[i]->setBounds(areas[i].toNearestInt());
        }
        pieces[i]->setVisible(shown);
    }
}

} // namespace

WatchedControllerSettingsEditor::WatchedControllerSettingsEditor(wc::Bindings bindings, Scheduler* scheduler)
    : bindings_(std::move(bindings)), scheduler_(scheduler) {
    // The editor itself takes no keys; only its search field does.
    setWantsKeyboardFocus(false);
    sheet_look::styleTextField(search_, "Search CC");
    search_.setTitle("Search CC");
    search_.onEscapeKey = [this] { search_.giveAwayKeyboardFocus(); };
    search_.addListener(this);
    addChildComponent(search_);
    addPiece_ = buttonPiece(*this, [this] { return add_; });
    addPiece_->describe(toJuce(wc::addTitle));
    removePiece_ = buttonPiece(*this, [this] { return remove_; });
    removePiece_->describe(toJuce(wc::removeAccessibilityLabel));
    resetPiece_ = buttonPiece(*this, [this] { return reset_; });
    // These three texts are fixed, so they are set once here. Bounds and enabled state follow in
    // syncPieces().
    resetPiece_->describe(toJuce(wc::resetTitle));
    rebuild();
}

WatchedControllerSettingsEditor::~WatchedControllerSettingsEditor() { search_.removeListener(this); }

// Reads the bindings afresh and derives what is shown. It uses state_, so a new state must be
// stored before the call, and it neither lays out nor repaints: that is left to the caller.
void WatchedControllerSettingsEditor::rebuild() {
    numbers_ = bindings_.numbers();
    style_ = bindings_.labelStyle();
    slots_ = wc::slots(numbers_, style_, state_);
    rows_ = wc::pickerRows(numbers_, state_);
}

void WatchedControllerSettingsEditor::refresh() {
    const auto numbers = bindings_.numbers();
    const auto style = bindings_.labelStyle();
    // A publication that leaves these two values alone costs nothing more and does not disturb a
    // sliding picker.
    if (numbers == numbers_ && style == style_) return;
    // Slots may come or go and picker rows gain or lose their note: both change the height.
    const auto slotsBefore = slots_.size();
    // Measured before rebuild() replaces the rows. A row that gains a note grows from 29 to 41,
    // which makes the picker 12 higher.
    const auto pickerBefore = pickerHeight(rows_);
    rebuild();
    if ((slots_.size() != slotsBefore || pickerHeight(rows_) != pickerBefore) && heightChanged) heightChanged();
    syncPieces();
    repaint();
}

void WatchedControllerSettingsEditor::setState(wc::EditorState state, bool animated) {
    // Compared here because state_ is overwritten further down.
    const bool searchChanged = state.searchText != state_.searchText;
    if (animated && scheduler_ != nullptr && state.editingSlot != state_.editingSlot) {
        leavingSlot_ = state_.editingSlot;
        // The picker on its way out needs its own copy of the rows: rebuild() below refills rows_
        // for the new state.
        leavingRows_ = leavingSlot_ ? rows_ : std::vector<wc::PickerRow>{};
        leavingReveal_ = leavingSlot_ ? openReveal_ : 0.0;
        // A newly opened picker starts fully shut. With none open the value rests at 1.
        openReveal_ = state.editingSlot ? 0.0 : 1.0;
        animationStart_ = scheduler_->now();
        // About ten ticks fit into the 0.16 s. step() works from the clock and not from a tick
        // count, so late ticks make the slide coarser, not longer.
        animation_ = scheduler_->repeatEvery(std::chrono::milliseconds(16), [this] { step(); });
    } else if (state.editingSlot != state_.editingSlot) {
        // Without animation a running slide ends and the new picker is in at once. When the open
        // slot stays the same, neither branch runs and a slide in progress goes on.
        animation_.cancel();
        leavingSlot_.reset();
        leavingRows_.clear();
        openReveal_ = 1.0;
    }
    state_ = std::move(state);
    if (searchChanged && search_.getText().toStdString() != state_.searchText) {
        // The false suppresses the change notification, so textEditorTextChanged() does not answer
        // a text that the editor set itself.
        search_.setText(toJuce(state_.searchText), false);
    }
    // Must come before heightChanged, since layOut() reads the slots and rows made here.
    rebuild();
    if (heightChanged) heightChanged();
    // Labels and selection can change without a new layout, so the pieces are synchronised here as
    // well as in layOut().
    syncPieces();
    repaint();
}

void WatchedControllerSettingsEditor::step() {
    const double t = std::min(1.0, std::chrono::duration<double>(scheduler_->now() - animationStart_).count() / transitionSeconds);
    // Quadratic ease in and out, the halves meeting at 0.5. After 40 ms t is 0.25 and the result
    // 0.125; after 120 ms t is 0.75 and the result 0.875.
    const double eased = t < 0.5 ? 2.0 * t * t : 1.0 - 2.0 * (1.0 - t) * (1.0 - t);
    if (state_.editingSlot) openReveal_ = eased;
    // The old picker runs opposite to the new one: when one is 0.125 in, the other is still 0.875
    // in.
    leavingReveal_ = leavingSlot_ ? 1.0 - eased : 0.0;
    if (t >= 1.0) {
        animation_.cancel();
        // layOut() gives out the search field and the row areas only at a full 1, so the layout
        // requested below is the one that makes the picker usable.
        openReveal_ = 1.0;
        leavingSlot_.reset();
        leavingRows_.clear();
    }
    if (heightChanged) heightChanged();
    repaint();
}

float WatchedControllerSettingsEditor::pickerHeight(const std::vector<wc::PickerRow>& rows) {
    // Top margin, search row and bottom margin make 42. Each row adds a gap of 6 and its own
    // height: two plain rows and one with a note give 42 + 35 + 35 + 47 = 159. layOut() and
    // paintPicker() step through the same numbers and must change along with these.
    float height = 6.0f + 30.0f + 6.0f;
    for (const auto& row : rows) height += 6.0f + (row.note ? notedRowHeight : controllerRowHeight);
    return height;
}

float WatchedControllerSettingsEditor::layOut(float width) {
    width_ = width;
    float y = 0.0f;
    styleSection_ = {0.0f, y, width, 58.0f};
    styleTitle_ = {9.0f, y + 7.0f, width - 18.0f, 14.0f};
    styleAreas_.clear();
    const auto& options = wc::labelStyleOptions();
    // Margins of 9 at both sides and gaps of 5 between options: two options in a width of 323
    // would get 150 each. The list must not be empty, as its size is the divisor.
    const float optionWidth = (width - 18.0f - 5.0f * static_cast<float>(options.size() - 1)) / static_cast<float>(options.size());
    for (std::size_t i = 0; i < options.size(); ++i) {
        styleAreas_.push_back({9.0f + static_cast<float>(i) * (optionWidth + 5.0f), y + 27.0f, optionWidth, 24.0f});
    }
    y += 58.0f + spacing;

    slotAreas_.clear();
    rowAreas_.clear();
    // Emptied so that a picker no longer shown leaves no area behind: paint() skips an empty one.
    picker_ = {};
    leavingPicker_ = {};
    bool searchShown = false;
    for (const auto& slot : slots_) {
        slotAreas_.push_back({0.0f, y, width, slotHeight});
        y += slotHeight + spacing;
        if (slot.pickerOpen) {
            const float full = pickerHeight(rows_);
            picker_ = {0.0f, y, width, full * static_cast<float>(openReveal_)};
            // Rows get areas only once the picker is fully in, so a click during the slide hits
            // none of them. The search field is a real child, which paintPicker() cannot clip or
            // fade, so it too waits until then.
            if (openReveal_ >= 1.0) {
                float inner = y + 6.0f;
                searchRow_ = {6.0f, inner, width - 12.0f, 30.0f};
                // Leaves 27 at the left for the magnifying glass and 9 at the right: a row 288
                // wide holds a field 252 wide.
                search_.setBounds(searchRow_.withSizeKeepingCentre(searchRow_.getWidth() - 36.0f, 20.0f).withX(searchRow_.getX() + 27.0f).toNearestInt());
                searchShown = true;
                inner += 30.0f;
                for (const auto& row : rows_) {
                    inner += 6.0f;
                    const float height = row.note ? notedRowHeight : controllerRowHeight;
                    rowAreas_.push_back({6.0f, inner, width - 12.0f, height});
                    inner += height;
                }
            }
            // The gap grows with the picker. Added whole, it would make the parts below jump by 5
            // when the slide starts.
            y += picker_.getHeight() + spacing * static_cast<float>(openReveal_);
        } else if (leavingSlot_ == slot.index) {
            // Measured with the copied rows, since rows_ already belongs to the new state.
            leavingPicker_ = {0.0f, y, width, pickerHeight(leavingRows_) * static_cast<float>(leavingReveal_)};
            y += leavingPicker_.getHeight() + spacing * static_cast<float>(leavingReveal_);
        }
    }
    search_.setVisible(searchShown);
    // In a width of 300 the add button gets 258, and the remove button starts at 264 after a gap
    // of 6.
    add_ = {0.0f, y, width - 36.0f - 6.0f, 28.0f};
    remove_ = {width - 36.0f, y, 36.0f, 28.0f};
    y += 28.0f + spacing;
    reset_ = {0.0f, y, width, 28.0f};
    y += 28.0f;
    // Rounded up so that a fractional height does not cut the last button; the caller gets the
    // unrounded value.
    setSize(static_cast<int>(width), static_cast<int>(std::ceil(y)));
    syncPieces();
    return y;
}

void WatchedControllerSettingsEditor::syncPieces() {
    const auto& options = wc::labelStyleOptions();
    const auto areaOf = [](const std::vector<juce::Rectangle<float>>& areas, std::size_t i) {
        // An action can outlast its list entry. A lost index then yields an empty rectangle whose
        // centre, (0, 0), lies in no part: options start at (9, 27) and slots at y = 63.
        return i < areas.size() ? areas[i] : juce::Rectangle<float>();
    };
    showPieces(
        stylePieces_, styleAreas_, std::min(styleAreas_.size(), options.size()),
        [&](std::size_t i) { return buttonPiece(*this, [this, i, areaOf] { return areaOf(styleAreas_, i); }); },
        [&](AccessiblePiece& piece, std::size_t i) {
            piece.describe(toJuce(options[i].accessibilityLabel));
            piece.setSelected(options[i].style == style_);
        });
    showPieces(
        slotPieces_, slotAreas_, std::min(slotAreas_.size(), slots_.size()),
        [&](std::size_t i) { return buttonPiece(*this, [this, i, areaOf] { return areaOf(slotAreas_, i); }); },
        [&](AccessiblePiece& piece, std::size_t i) {
            piece.describe(toJuce(slots_[i].accessibilityLabel));
            piece.setExpanded(slots_[i].pickerOpen);
        });
    // The picker's rows while it is fully in.
    showPieces(
        rowPieces_, rowAreas_, std::min(rowAreas_.size(), rows_.size()),
        [&](std::size_t i) { return buttonPiece(*this, [this, i, areaOf] { return areaOf(rowAreas_, i); }); },
        [&](AccessiblePiece& piece, std::size_t i) {
            piece.describe(toJuce(rows_[i].title));
            // An empty detail is set on purpose: the piece may still carry the note of the row it
            // stood for before.
            piece.setDetail(toJuce(rows_[i].note.value_or("")));
            piece.setSelected(rows_[i].current);
        });
    const auto count = numbers_.size();
    for (auto* piece : {addPiece_.get(), removePiece_.get(), resetPiece_.get()}) piece->setVisible(true);
    addPiece_->setBounds(add_.toNearestInt());
    // Mirrors the test in tapAt(), so assistive technology sees a button as disabled exactly when
    // a click on it does nothing.
    addPiece_->setEnabled(wc::canAdd(count));
    removePiece_->setBounds(remove_.toNearestInt());
    removePiece_->setEnabled(wc::canRemove(count));
    resetPiece_->setBounds(reset_.toNearestInt());
}

void WatchedControllerSettingsEditor::paint(juce::Graphics& g) {
    const auto clip = g.getClipBounds().toFloat();
    sheet_look::framedBox(g, styleSection_, 7.0f, juce::Colours::white.withAlpha(0.035f), MIDIPalette::white13());
    sheet_look::line(g, "Label Style", 11.0f, FontWeight::bold, MIDIPalette::white58(), styleTitle_);
    const auto& options = wc::labelStyleOptions();
    for (std::size_t i = 0; i < options.size() && i < styleAreas_.size(); ++i) {
        const bool selected = options[i].style == style_;
        sheet_look::framedBox(g, styleAreas_[i], 6.0f, selected ? withOpacity(MIDIPalette::green086(), 0.9) : juce::Colours::white.withAlpha(0.05f),
                              selected ? withOpacity(MIDIPalette::green086(), 0.98) : MIDIPalette::white13());
        sheet_look::line(g, options[i].title, 10.0f, FontWeight::black, selected ? juce::Colours::black.withAlpha(0.88f) : MIDIPalette::white92(),
                         styleAreas_[i].reduced(4.0f, 0.0f), juce::Justification::centred, 0.7f);
    }

    for (std::size_t i = 0; i < slots_.size() && i < slotAreas_.size(); ++i) {
        const auto& slot = slots_[i];
        const auto area = slotAreas_[i];
        // Tiles outside the region being repainted are skipped.
        if (!area.intersects(clip)) continue;
        const auto colour = MIDIPalette::controllerColor(slot.definition.number);
        sheet_look::framedBox(g, area, 7.0f, juce::Colours::white.withAlpha(slot.pickerOpen ? 0.06f : 0.035f),
                              withOpacity(colour, slot.pickerOpen ? 0.44 : 0.26));
        // The margins leave 27 of the 41: a label of 15, a gap of 1 and a code line of 11.
        auto content = area.reduced(9.0f, 7.0f);
        const auto badge = content.removeFromLeft(18.0f).withSizeKeepingCentre(18.0f, 18.0f);
        g.setColour(withOpacity(colour, 0.88));
        g.fillRoundedRectangle(badge, 5.0f);
        sheet_look::line(g, std::to_string(slot.index + 1), 9.0f, FontWeight::black, juce::Colours::black.withAlpha(0.82f), badge,
                         juce::Justification::centred);
        content.removeFromLeft(8.0f);
        const auto chevron = content.removeFromRight(10.0f);
        SymbolIcons::draw(g, slot.pickerOpen ? "chevron.up" : "chevron.down", chevron.withSizeKeepingCentre(10.0f, 10.0f),
                          withOpacity(colour, slot.pickerOpen ? 0.86 : 0.6));
        content.removeFromRight(8.0f);
        sheet_look::line(g, slot.label, 12.0f, FontWeight::black, withOpacity(colour, 0.94), content.removeFromTop(15.0f),
                         juce::Justification::centredLeft, 0.76f);
        content.removeFromTop(1.0f);
        sheet_look::line(g, slot.codeLine, 9.0f, FontWeight::semibold, MIDIPalette::white58(), content.removeFromTop(11.0f));
    }

    // Both can be visible when one slot's picker opens as another's closes, so each is drawn with
    // its own rows and reveal.
    if (!picker_.isEmpty()) paintPicker(g, rows_, picker_, openReveal_);
    if (!leavingPicker_.isEmpty()) paintPicker(g, leavingRows_, leavingPicker_, leavingReveal_);

    const auto count = numbers_.size();
    button(g, add_, "plus", std::string(wc::addTitle), MIDIPalette::green086(), withOpacity(MIDIPalette::green086(), 0.1),
           withOpacity(MIDIPalette::green086(), 0.34), wc::canAdd(count));
    button(g, remove_, "minus", "", MIDIPalette::white58(), juce::Colours::white.withAlpha(0.04f), MIDIPalette::white13(), wc::canRemove(count));
    button(g, reset_, "arrow.counterclockwise", std::string(wc::resetTitle), MIDIPalette::green086(),
           withOpacity(MIDIPalette::green086(), 0.08), withOpacity(MIDIPalette::green086(), 0.28), true);
}

// The picker drawn in full height, its bottom on the area's bottom (so it slides in from its top
// edge), clipped to the area and faded by how far it is in.
void WatchedControllerSettingsEditor::paintPicker(juce::Graphics& g, const std::vector<wc::PickerRow>& rows, juce::Rectangle<float> area,
                                              double reveal) const {
    const auto clip = g.getClipBounds().toFloat().getIntersection(area);
    if (clip.isEmpty()) return;
    juce::Graphics::ScopedSaveState saved(g);
    g.reduceClipRegion(area.getSmallestIntegerContainer());
    const sheet_look::ScopedOpacity faded(g, area, reveal);
    const float full = pickerHeight(rows);
    // With a full height of 159 and a quarter in, the area is 39.75 high and the box starts 119.25
    // above it, so only its lowest quarter shows. At 1 the box equals the area and the rows fall
    // on the areas from layOut().
    const auto box = juce::Rectangle<float>(area.getX(), area.getBottom() - full, area.getWidth(), full);
    sheet_look::framedBox(g, box, 7.0f, juce::Colours::black.withAlpha(0.16f), withOpacity(MIDIPalette::white13(), 0.85));
    const auto search = juce::Rectangle<float>(box.getX() + 6.0f, box.getY() + 6.0f, box.getWidth() - 12.0f, 30.0f);
    sheet_look::framedBox(g, search, 7.0f, juce::Colours::black.withAlpha(0.2f), MIDIPalette::white13());
    SymbolIcons::draw(g, "magnifyingglass", juce::Rectangle<float>(10.0f, 10.0f).withCentre({search.getX() + 14.0f, search.getCentreY()}),
                      MIDIPalette::white58());
    float y = search.getBottom();
    for (const auto& row : rows) {
        y += 6.0f;
        const float height = row.note ? notedRowHeight : controllerRowHeight;
        const juce::Rectangle<float> rowArea(box.getX() + 6.0f, y, box.getWidth() - 12.0f, height);
        // Advanced before the skip below, so rows that are not painted still take up their space.
        y += height;
        if (!rowArea.intersects(clip)) continue;
        const auto colour = MIDIPalette::controllerColor(row.definition.number);
        sheet_look::framedBox(g, rowArea, 7.0f, juce::Colours::white.withAlpha(row.current ? 0.08f : 0.035f),
                              row.current ? withOpacity(colour, 0.46) : MIDIPalette::white13());
        auto content = rowArea.reduced(9.0f, 7.0f);
        SymbolIcons::draw(g, row.current ? "checkmark.circle.fill" : "circle", content.removeFromLeft(16.0f).withSizeKeepingCentre(13.0f, 13.0f),
                          row.current ? colour : MIDIPalette::white58());
        content.removeFromLeft(9.0f);
        sheet_look::line(g, row.title, 12.0f, FontWeight::bold, MIDIPalette::white92(), content.removeFromTop(15.0f));
        if (row.note) {
            content.removeFromTop(1.0f);
            sheet_look::line(g, *row.note, 9.0f, FontWeight::semibold, MIDIPalette::white58(), content.removeFromTop(11.0f));
        }
    }
}

void WatchedControllerSettingsEditor::mouseUp(const juce::MouseEvent& event) {
    // A press that turned into a drag is no click and must not change a setting.
    if (!event.mouseWasDraggedSinceMouseDown()) tapAt(event.position);
}

void WatchedControllerSettingsEditor::tapAt(juce::Point<float> p) {
    const auto& options = wc::labelStyleOptions();
    for (std::size_t i = 0; i < styleAreas_.size(); ++i) {
        if (styleAreas_[i].contains(p)) {
            // The style is not part of the editor state, so setState() is not involved.
            bindings_.setLabelStyle(options[i].style);  // the store's publication refreshes the editor
            return;
        }
    }
    for (std::size_t i = 0; i < slotAreas_.size(); ++i) {
        if (slotAreas_[i].contains(p)) {
            setState(wc::tappedSlot(state_, static_cast<std::int64_t>(i)), true);
            // Returns at once because setState() can run a layout that refills the very list this
            // loop walks.
            return;
        }
    }
    // The list is empty unless a picker is fully in, so nothing can be picked during a slide.
    for (std::size_t i = 0; i < rowAreas_.size() && i < rows_.size(); ++i) {
        if (rowAreas_[i].contains(p)) {
            setState(wc::pickedController(bindings_, state_, rows_[i].definition.number), true);
            return;
        }
    }
    if (add_.contains(p) && wc::canAdd(numbers_.size())) {
        // Adding, removing and resetting use the default without animation, so a picker they open
        // or close changes at once.
        setState(wc::added(bindings_, state_));
    } else if (remove_.contains(p) && wc::canRemove(numbers_.size())) {
        setState(wc::removed(bindings_, state_));
    } else if (reset_.contains(p)) {
        setState(wc::reset(bindings_, state_));
    }
}

void WatchedControllerSettingsEditor::textEditorTextChanged(juce::TextEditor&) {
    // Goes around setState() because the field already holds the new text. Only the rows are
    // derived again, and their number can change the picker's height.
    state_ = wc::typedSearch(state_, search_.getText().toStdString());
    rows_ = wc::pickerRows(numbers_, state_);
    if (heightChanged) heightChanged();
    syncPieces();
    repaint();
}

} // namespace torvane
