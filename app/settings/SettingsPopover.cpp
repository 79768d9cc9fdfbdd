/*
 * Builds the settings popover: a scrolling stack of cards whose controls write straight into the
 * engine's values and are set again from them. Construction runs build() once, which makes the
 * cards, their click handlers and one or no refresher per card, and then refresh(). The owner
 * calls refresh() with the current metrics; it compares a key of change counters and sizes, and
 * when that differs it runs the refreshers and then layOut(). That order matters, because
 * refreshers hide controls and fill lists whose visibility and heights the layout reads. Handlers
 * change the engine, and the controls catch up at the next refresh.
 */
#include "app/settings/SettingsPopover.h"

#include "app/persistence/SettingsKeys.h"
#include "app/settings/SettingsCardViews.h"
#include "app/settings/SettingsTexts.h"
#include "app/settings/StartupActions.h"
#include "app/settings/UserSetupDialogs.h"
#include "app/toolbar/ActionButtonStyles.h"
#include "ui/AppTypography.h"
#include "ui/FloatPoints.h"
#include "ui/JuceText.h"
#include "ui/MIDIPalette.h"
#include "ui/SymbolIcons.h"

namespace torvane {
namespace {


// The gap between cards; layOut() adds it after each card and takes the last one off the stack's
// height.
constexpr float cardSpacing = 10.0f;
// The usual gap below a line of controls. Card::layOut replaces the one after the last line with
// the bottom padding.
constexpr float rowSpacing = 9.0f;

// A text button of the cards in the settings action style, with the accent its card gives it.
class SettingsActionButton final : public juce::Button {
public:
    // The title doubles as the key by which SettingsPopoverContent::control finds the button. With
    // both focus settings off, a click leaves the keyboard focus where it was.
    SettingsActionButton(const std::string& title, juce::Colour accent, const ResponsiveMetrics& metrics)
        : juce::Button(toJuce(title)), style_{metrics, accent} {
        setWantsKeyboardFocus(false);
        setMouseClickGrabsKeyboardFocus(false);
        setTitle(toJuce(title));
    }
    // The width the style wants for the current text, cut to whole points. Card::layOut starts
    // from it and may narrow the button further when a row is too full.
    int idealWidth() const { return static_cast<int>(style_.idealWidth(getButtonText())); }
    void paintButton(juce::Graphics& g, bool, bool down) override {
        style_.paint(g, getLocalBounds().toFloat(), getButtonText(), down, isEnabled());
    }

private:
    SettingsActionButtonStyle style_;
};

} // namespace

// The controls' look: dark, in the popover's colours.
class SettingsPopoverContent::LookAndFeel final : public juce::LookAndFeel_V4 {
public:
    explicit LookAndFeel(const ResponsiveMetrics& metrics) : metrics_(metrics) {
        setColour(juce::ComboBox::backgroundColourId, juce::Colours::white.withAlpha(0.06f));
        setColour(juce::ComboBox::outlineColourId, juce::Colours::white.withAlpha(0.14f));
        setColour(juce::ComboBox::textColourId, MIDIPalette::white92());
        setColour(juce::ComboBox::arrowColourId, MIDIPalette::white58());
        setColour(juce::PopupMenu::backgroundColourId, MIDIPalette::dark075());
        setColour(juce::PopupMenu::textColourId, MIDIPalette::white92());
        setColour(juce::PopupMenu::highlightedBackgroundColourId, MIDIPalette::green086().withAlpha(0.25f));
        setColour(juce::ToggleButton::textColourId, MIDIPalette::white92());
        setColour(juce::ToggleButton::tickColourId, MIDIPalette::green086());
        setColour(juce::ToggleButton::tickDisabledColourId, MIDIPalette::white30());
        setColour(juce::TooltipWindow::backgroundColourId, juce::Colour(0xff1d2024));
    }
    juce::Font getComboBoxFont(juce::ComboBox&) override { return font().font(); }
    juce::Font getPopupMenuFont() override { return font().font(); }
    // Replaces the stock tick box with a 14 point square, centred vertically, and the label
    // starting 21 points in (14 for the box, 7 for the gap). A disabled toggle keeps its tick but
    // is drawn fainter, so its stored value can still be read.
    void drawToggleButton(juce::Graphics& g, juce::ToggleButton& button, bool highlighted, bool down) override {
        const float box = 14.0f;
        const auto area = button.getLocalBounds().toFloat();
        const auto tick = juce::Rectangle<float>(0.0f, area.getCentreY() - box / 2.0f, box, box);
        const bool on = button.getToggleState();
        const bool enabled = button.isEnabled();
        g.setColour(on ? MIDIPalette::green086().withAlpha(enabled ? 0.9f : 0.35f)
                       : juce::Colours::white.withAlpha(highlighted || down ? 0.1f : 0.06f));
        g.fillRoundedRectangle(tick, 3.5f);
        g.setColour(juce::Colours::white.withAlpha(enabled ? 0.22f : 0.1f));
        g.drawRoundedRectangle(tick.reduced(0.5f), 3.5f, 1.0f);
        // Inset by 2.5 on each side, the tick mark gets a 9 point square inside the 14 point box.
        if (on) SymbolIcons::draw(g, "checkmark", tick.reduced(2.5f), juce::Colours::black.withAlpha(enabled ? 0.85f : 0.5f));
        g.setColour(MIDIPalette::white92().withMultipliedAlpha(enabled ? 1.0f : 0.45f));
        font().drawText(g, button.getButtonText(), area.withTrimmedLeft(box + 7.0f), juce::Justification::centredLeft);
    }
    // The fonts are worked out from metrics_ at each call of font(), so replacing the metrics is
    // enough for the next layout and paint to use the new size.
    void setMetrics(const ResponsiveMetrics& metrics) { metrics_ = metrics; }
    TabularFont font() const { return AppTypography::font(f(metrics_.utilityScaled(12)), FontWeight::medium); }

private:
    ResponsiveMetrics metrics_;
};

// One card: the green accent bar and the title in capitals over lines of controls, on a rounded
// gradient panel with a border in the card's accent.
class SettingsPopoverContent::Card final : public juce::Component {
public:
    // One row of a card. Card::layOut tests the kinds in a fixed order: a block height first, then
    // leadingFills, then grid, then a label with a menu, and otherwise a row of buttons or a
    // single control. A line that sets two of these gets the earlier one.
    struct Line {
        // Borrowed pointers; the card owns the controls through add(). A line must have at least
        // one part when it is laid out, since layOut reads the first without checking.
        std::vector<juce::Component*> parts;  // side by side
        bool grid = false;                    // two columns of toggles
        // A block across the whole width, as high as this says for that width.
        std::function<float(float width)> blockHeight;
        // The first part takes what the others (buttons at their own widths) leave, at the leading side.
        bool leadingFills = false;
        float spacingAfter = rowSpacing;
    };

    Card(std::string title, juce::Colour accent) : title_(std::move(title)), accent_(accent) {}

    // Takes ownership, shows the control as a child and returns a reference for wiring it up. The
    // reference stays good as more controls are added, because growing owned_ moves the pointers
    // and not the controls; the handlers and refreshers made in build() depend on that.
    template <typename Control>
    Control& add(std::unique_ptr<Control> control) {
        auto& made = *control;
        addAndMakeVisible(made);
        owned_.push_back(std::move(control));
        return made;
    }
    std::vector<Line> lines;
    // Run in order by SettingsPopoverContent::refresh to bring the controls into line with the
    // engine, before the card is laid out.
    std::vector<std::function<void()>> refreshers;
    const std::string& title() const { return title_; }

    // Places the lines from top to bottom, sets the card's own size and returns the exact height,
    // unrounded, from which the caller works out where the next card starts. Content is inset by
    // 11 points at each side, so a card 360 wide has 338 for its controls.
    float layOut(float width, const ResponsiveMetrics& metrics, float lineHeight) {
        const float inner = width - 22.0f;
        float y = 10.0f + titleHeight(metrics) + 10.0f;
        for (const auto& line : lines) {
            float x = 11.0f;
            // A block has one control, which takes the full inner width. Its height is asked for
            // at this width and rounded up, so wrapped text does not lose a fraction of a point at
            // the bottom.
            if (line.blockHeight) {
                const float height = std::ceil(line.blockHeight(inner));
                line.parts.front()->setBounds(juce::Rectangle<float>(x, y, inner, height).toNearestInt());
                y += height + line.spacingAfter;
                continue;
            }
            // The trailing widths are added up first, because the leading part is placed before
            // them and needs to know what is left. With 300 points inside and one button 50 wide,
            // trailing is 58, the first part gets 242, and the button runs from 250 to 300.
            if (line.leadingFills) {
                float trailing = 0.0f;
                for (std::size_t i = 1; i < line.parts.size(); ++i) {
                    // A trailing part that is not a settings button counts as zero wide here and
                    // in the placing loop below; the two must agree or the row would not end at
                    // the inner edge.
                    const auto* button = dynamic_cast<SettingsActionButton*>(line.parts[i]);
                    trailing += 8.0f + f(button != nullptr ? button->idealWidth() : 0);
                }
                line.parts.front()->setBounds(juce::Rectangle<float>(x, y, inner - trailing, lineHeight + 8.0f).toNearestInt());
                float bx = x + inner - trailing;
                for (std::size_t i = 1; i < line.parts.size(); ++i) {
                    const auto* button = dynamic_cast<SettingsActionButton*>(line.parts[i]);
                    const float buttonWidth = f(button != nullptr ? button->idealWidth() : 0);
                    line.parts[i]->setBounds(juce::Rectangle<float>(bx + 8.0f, y, buttonWidth, lineHeight + 8.0f).toNearestInt());
                    bx += 8.0f + buttonWidth;
                }
                y += lineHeight + 8.0f + line.spacingAfter;
                continue;
            }
            // Two equal columns with 12 points between them: 332 points inside give columns of
            // 160, the second starting 172 after the first.
            if (line.grid) {
                const float column = (inner - 12.0f) / 2.0f;
                for (std::size_t i = 0; i < line.parts.size(); ++i) {
                    const float cx = 11.0f + static_cast<float>(i % 2) * (column + 12.0f);
                    line.parts[i]->setBounds(juce::Rectangle<float>(cx, y, column, lineHeight).toNearestInt());
                    // Moves down after the right-hand part, or after the last one when the count
                    // is odd. Seven parts therefore make four rows, with the last part alone at
                    // the left.
                    if (i % 2 == 1 || i + 1 == line.parts.size()) y += lineHeight + 8.0f;
                }
                // The last row has already added its gap of 8, so that is taken back and the
                // line's own spacing stands in its place.
                y += line.spacingAfter - 8.0f;
                continue;
            }
            // A picker is recognised by its shape: exactly two parts, the second of them a menu. A
            // label and menu in the other order would fall through to the button row.
            if (line.parts.size() == 2 && dynamic_cast<juce::ComboBox*>(line.parts[1]) != nullptr) {
                // A picker: its label at the left, the menu taking the rest.
                const float labelWidth = std::min(inner * 0.5f, f(metrics.mediumScaled(170)));
                line.parts[0]->setBounds(juce::Rectangle<float>(x, y, labelWidth, lineHeight + 4.0f).toNearestInt());
                line.parts[1]->setBounds(juce::Rectangle<float>(x + labelWidth + 8.0f, y, inner - labelWidth - 8.0f, lineHeight + 4.0f)
                                             .toNearestInt());
                y += lineHeight + 4.0f + line.spacingAfter;
                continue;
            }
            // Buttons side by side at their own widths, narrowed together when they do not fit.
            float wanted = 8.0f * static_cast<float>(line.parts.size() - 1);
            for (auto* part : line.parts) {
                const auto* button = dynamic_cast<SettingsActionButton*>(part);
                // A part that is not a button asks for the whole inner width, which is how a
                // single toggle comes to span the card.
                wanted += button != nullptr ? f(button->idealWidth()) : inner;
            }
            // Only the widths shrink; the gaps of 8 stay. Buttons of 100, 120 and 100 in 300
            // points want 336 with two gaps, so the factor is 284 / 320 = 0.8875 and the widths
            // become 88.75, 106.5 and 88.75, which fill the line exactly.
            const float squeeze = wanted > inner ? (inner - 8.0f * static_cast<float>(line.parts.size() - 1)) /
                                                       (wanted - 8.0f * static_cast<float>(line.parts.size() - 1))
                                                 : 1.0f;
            for (auto* part : line.parts) {
                const auto* button = dynamic_cast<SettingsActionButton*>(part);
                const float partWidth = button != nullptr ? f(button->idealWidth()) * squeeze : inner;
                part->setBounds(juce::Rectangle<float>(x, y, partWidth, lineHeight + (button ? 8.0f : 0.0f)).toNearestInt());
                x += partWidth + 8.0f;
            }
            // The first part sets the step for the whole row: 8 points more when it is a button,
            // matching the extra height given to buttons above.
            y += lineHeight + (dynamic_cast<SettingsActionButton*>(line.parts.front()) ? 8.0f : 0.0f) + line.spacingAfter;
        }
        // The gap after the last line gives way to 10 points of bottom padding. A card with no
        // lines ends below its title, where y already includes 10 points.
        const float height = lines.empty() ? y : y - lines.back().spacingAfter + 10.0f;
        setSize(static_cast<int>(width), static_cast<int>(std::ceil(height)));
        // Kept for paint(), which must measure the title with the same metrics as this layout or
        // the title and the first line would drift apart.
        metrics_ = metrics;
        return height;
    }

    void paint(juce::Graphics& g) override {
        // Pulled in by half the 0.8 point border, so that the stroke, which is centred on the
        // edge, stays within the component's bounds.
        const auto panel = getLocalBounds().toFloat().reduced(0.4f);
        g.setGradientFill(juce::ColourGradient(MIDIPalette::dark095().withMultipliedAlpha(0.74f), panel.getTopLeft(),
                                               MIDIPalette::dark056().withMultipliedAlpha(0.86f), panel.getBottomRight(), false));
        g.fillRoundedRectangle(panel, 9.0f);
        g.setColour(accent_.withMultipliedAlpha(0.24f));
        g.drawRoundedRectangle(panel, 9.0f, 0.8f);
        const float titleY = 10.0f;
        const float height = titleHeight(metrics_);
        // The bar is green on all the cards; the card's own accent colours only the border. At 12
        // points high it is centred on the title's line, whatever the font size.
        g.setColour(MIDIPalette::green086().withMultipliedAlpha(0.82f));
        g.fillRoundedRectangle(11.0f, titleY + height / 2.0f - 6.0f, 3.0f, 12.0f, 1.5f);
        const auto font = AppTypography::font(f(metrics_.utilityScaled(9.5)), FontWeight::bold);
        g.setColour(MIDIPalette::white58().withMultipliedAlpha(0.86f));
        // Tracked by 0.7 points a letter.
        juce::GlyphArrangement glyphs;
        // Extra kerning is given as a share of the font's height, so dividing by the height yields
        // the same 0.7 points at any scale. The y value is the baseline, hence the ascent added to
        // the top of the title.
        glyphs.addLineOfText(font.font().withExtraKerningFactor(0.7f / font.height()),
                             toJuce(SettingsTexts::capitalised(title_)), 21.0f, titleY + font.font().getAscent());
        glyphs.draw(g);
    }

private:
    // Uses the same font size and weight as the title in paint(); change the two together, because
    // the first line's position is computed from this height.
    static float titleHeight(const ResponsiveMetrics& metrics) {
        return AppTypography::font(f(metrics.utilityScaled(9.5)), FontWeight::bold).height();
    }

    std::string title_;
    juce::Colour accent_;
    ResponsiveMetrics metrics_;
    std::vector<std::unique_ptr<juce::Component>> owned_;
};

// The look is made before the body runs because build() takes the pickers' label font from it. The
// controls hold no values after build(); the refresh() at the end fills them in and gives the
// popover its first size.
SettingsPopoverContent::SettingsPopoverContent(Services services, const ResponsiveMetrics& metrics)
    : services_(std::move(services)), metrics_(metrics), look_(std::make_unique<LookAndFeel>(metrics)) {
    setLookAndFeel(look_.get());
    setWantsKeyboardFocus(true);
    // The false says that the viewport does not own the stack, which is a member here and would
    // otherwise be deleted twice.
    viewport_.setViewedComponent(&stack_, false);
    viewport_.setScrollBarsShown(true, false, true, false);
    // The same 8 points that layOut() sets aside for the scroll bar when it works out the cards'
    // width.
    viewport_.setScrollBarThickness(8);
    viewport_.getVerticalScrollBar().setColour(juce::ScrollBar::thumbColourId, juce::Colours::white.withAlpha(0.28f));
    addAndMakeVisible(viewport_);
    build();
    refresh(metrics);
}

// Taken apart from the inside out: the viewport lets go of the stack, the cards and their controls
// are destroyed, and the look is detached while it still exists, since a component must not be
// left pointing at a deleted look.
SettingsPopoverContent::~SettingsPopoverContent() {
    viewport_.setViewedComponent(nullptr, false);
    cards_.clear();
    setLookAndFeel(nullptr);
}

// The titles in capitals, as the cards paint them, from top to bottom.
std::vector<std::string> SettingsPopoverContent::shownCardTitles() const {
    std::vector<std::string> titles;
    for (const auto& card : cards_) titles.push_back(SettingsTexts::capitalised(card->title()));
    return titles;
}

// Searches the cards from the top and returns the first direct child whose title or name matches,
// or null when there is none. Controls nested deeper, such as the list inside the scrolling frame,
// are not reached. The card still owns the result.
juce::Component* SettingsPopoverContent::control(const std::string& label) {
    for (const auto& card : cards_) {
        for (auto* child : card->getChildren()) {
            if (child->getTitle() == toJuce(label) || child->getName() == toJuce(label)) return child;
        }
    }
    return nullptr;
}

// Makes the controls and wires them, once, from the constructor. Handlers and refreshers capture
// the controls by reference; those live on the heap in their card, so the references outlast this
// function. Cards are added in the order in which they appear.
void SettingsPopoverContent::build() {
    const auto cyan = MIDIPalette::cyan().withMultipliedAlpha(0.72f);
    const auto blue = MIDIPalette::blue().withMultipliedAlpha(0.72f);  // the buttons' usual accent
    // Makes the toggle but adds no line for it, unlike picker below, because the event filters
    // gather their toggles into one shared grid.
    const auto toggle = [](Card& card, const std::string& label, const std::string& help) -> juce::ToggleButton& {
        auto& button = card.add(std::make_unique<juce::ToggleButton>(toJuce(label)));
        button.setTitle(toJuce(label));
        button.setTooltip(toJuce(help));
        button.setWantsKeyboardFocus(false);
        button.setMouseClickGrabsKeyboardFocus(false);
        return button;
    };
    const auto picker = [this](Card& card, const std::string& label, const std::vector<std::string>& options,
                               const std::string& help) -> juce::ComboBox& {
        // The label's name gets a suffix so that control() called with the plain label finds the
        // menu and not the text beside it.
        auto& text = card.add(std::make_unique<juce::Label>(toJuce(label) + "Label", toJuce(label)));
        text.setColour(juce::Label::textColourId, MIDIPalette::white92());
        text.setFont(look_->font().font());
        text.setBorderSize({});
        text.setTooltip(toJuce(help));
        auto& box = card.add(std::make_unique<juce::ComboBox>(toJuce(label)));
        box.setTitle(toJuce(label));
        box.setTooltip(toJuce(help));
        box.setWantsKeyboardFocus(false);
        // Item ids are the option's index plus one, because a combo box uses id 0 for no
        // selection. The handlers and refreshers convert between the two by the same offset.
        for (std::size_t i = 0; i < options.size(); ++i) box.addItem(toJuce(options[i]), static_cast<int>(i) + 1);
        card.lines.push_back({{&text, &box}, false});
        return box;
    };

    // User setup presets: the rows load their preset; the buttons save and open the dialogs.
    if (services_.dialogs != nullptr) {
        auto& presets = *cards_.emplace_back(std::make_unique<Card>("User Setup Presets", MIDIPalette::green086().withMultipliedAlpha(0.82f)));
        auto& list = presets.add(std::make_unique<UserSetupPresetList>());
        list.setTitle("User Setup Presets");
        list.onPick = [this](const TorvaneSetup& setup) {
            // Calling an empty function object would throw, so without this callback a click on a
            // row does nothing.
            if (services_.applyUserSetup) services_.applyUserSetup(setup);
        };
        // The height is asked for at each layout and ignores the width. It depends on the section
        // that the refresher below hands to the list, one reason why refreshers run before
        // layOut().
        presets.lines.push_back({.parts = {&list}, .blockHeight = [&list](float) { return list.preferredHeight(); }, .spacingAfter = 10.0f});
        const auto green = MIDIPalette::green086().withMultipliedAlpha(0.72f);
        auto& save = presets.add(std::make_unique<SettingsActionButton>("Save", green, metrics_));
        auto& saveAs = presets.add(std::make_unique<SettingsActionButton>("Save As\u2026", green, metrics_));
        auto& rename = presets.add(std::make_unique<SettingsActionButton>("Rename", green, metrics_));
        auto& remove = presets.add(std::make_unique<SettingsActionButton>("Delete", MIDIPalette::crimson().withMultipliedAlpha(0.72f), metrics_));
        presets.lines.push_back({.parts = {&save, &saveAs, &rename, &remove}});
        // The three handlers copy this pointer and do not touch the popover, so the dialogs object
        // has to live as long as the buttons do.
        auto* dialogs = services_.dialogs;
        save.onClick = [this] { services_.engine.saveActiveUserSetupPreset(); };
        saveAs.onClick = [dialogs] { dialogs->presentSaveAs(); };
        rename.onClick = [dialogs] { dialogs->presentRename(); };
        remove.onClick = [dialogs] { dialogs->presentDelete(); };
        // Rebuilding the rows is skipped unless the setups, the active one or the scale changed.
        // shownKey lives inside the closure and keeps its value between runs, which is why the
        // lambda is mutable.
        presets.refreshers.push_back([this, &list, &save, &rename, &remove, shownKey = std::uint64_t(0)]() mutable {
            auto& engine = services_.engine;
            // Reads metrics_, which refresh() has already replaced by the time this runs. The
            // scale counts in millionths, so 1.25 enters as 1,250,000; weighting the terms
            // differently keeps a change in one from being easily hidden by a change in another.
            const std::uint64_t key = engine.userMonitorSetups.changeCount() * 1'000'003u + engine.activeMonitorSetupID.changeCount() +
                                      static_cast<std::uint64_t>(metrics_.utilityScale() * 1e6) * 7919u;
            if (key == shownKey) return;
            shownKey = key;
            auto section = UserSetupPresetSection::make(engine, metrics_);
            // The flags are read before the section is moved into the list below; afterwards it
            // must not be relied on.
            save.setEnabled(section.canSave);
            // Hidden buttons are dropped from the row by layOut(), so Save and Save As then share
            // the line without gaps.
            rename.setVisible(section.showsRenameAndDelete);
            remove.setVisible(section.showsRenameAndDelete);
            list.setSection(std::move(section), metrics_);
        });
    }

    // Appearance.
    auto& appearance = *cards_.emplace_back(std::make_unique<Card>("Appearance", cyan));
    auto& numbers = toggle(appearance, "Show Channel Numbers", "");
    appearance.lines.push_back({{&numbers}, false});
    numbers.onClick = [this, &numbers] { services_.engine.showChannelNumbers = numbers.getToggleState(); };
    appearance.refreshers.push_back([this, &numbers] {
        // Without dontSendNotification the change would count as a click, and the handler would
        // assign the value back to the engine. The other refreshers set their controls silently
        // for the same reason.
        numbers.setToggleState(*services_.engine.showChannelNumbers, juce::dontSendNotification);
    });

    // Bend-range behaviour: the meter row exists only while advanced scaling is on.
    auto& bend = *cards_.emplace_back(std::make_unique<Card>("Bend-Range Behaviour", cyan));
    std::vector<std::string> sourceTitles;
    for (const auto range : SettingsTexts::sourceBendRanges()) sourceTitles.push_back(SettingsTexts::bendRangeTitle(range));
    auto& source = picker(bend, "Source Bend Range", sourceTitles,
                          "Match this to the bend range used by your MIDI controller, pitch-to-MIDI software, or synth.");
    source.onChange = [this, &source] {
        // The menu was filled from this same list in the same order, so the id less one is the
        // index: id 1 is the first range.
        services_.engine.sourcePitchBendRange = SettingsTexts::sourceBendRanges()[static_cast<std::size_t>(source.getSelectedId() - 1)];
    };
    auto& advanced = toggle(bend, "Advanced Meter Scaling",
                            "Use a separate meter range to zoom in on subtle bends from wide-range sources. Useful for MPE input.");
    bend.lines.push_back({{&advanced}, false});
    advanced.onClick = [this, &advanced] { services_.engine.advancedPitchBendMeterScalingEnabled = advanced.getToggleState(); };
    std::vector<std::string> meterTitles;
    for (const auto range : SettingsTexts::meterBendRanges()) meterTitles.push_back(SettingsTexts::bendRangeTitle(range));
    auto& meter = picker(bend, "Meter Display Range", meterTitles,
                         "Sets how much musical bend fills the meter. Use a smaller value to magnify subtle bends.");
    meter.onChange = [this, &meter] {
        services_.engine.pitchBendMeterDisplayRange = SettingsTexts::meterBendRanges()[static_cast<std::size_t>(meter.getSelectedId() - 1)];
    };
    // Kept as an index and not as a reference, because adding further lines could move the
    // vector's contents. It names the line that picker has just added.
    const auto meterLine = bend.lines.size() - 1;
    bend.refreshers.push_back([this, &source, &advanced, &meter, &bend, meterLine] {
        auto& engine = services_.engine;
        const auto sources = SettingsTexts::sourceBendRanges();
        const auto meters = SettingsTexts::meterBendRanges();
        source.setSelectedId(static_cast<int>(std::find(sources.begin(), sources.end(), *engine.sourcePitchBendRange) - sources.begin()) + 1,
                             juce::dontSendNotification);
        advanced.setToggleState(*engine.advancedPitchBendMeterScalingEnabled, juce::dontSendNotification);
        const auto found = std::find(meters.begin(), meters.end(), *engine.pitchBendMeterDisplayRange);
        // A stored range that is not among the choices gives id 0, which leaves the menu with
        // nothing selected and the engine's value untouched.
        meter.setSelectedId(found == meters.end() ? 0 : static_cast<int>(found - meters.begin()) + 1, juce::dontSendNotification);
        const bool shown = *engine.advancedPitchBendMeterScalingEnabled;
        // Hides the label and the menu together; layOut() then leaves the empty line out and
        // closes the gap.
        for (auto* part : bend.lines[meterLine].parts) part->setVisible(shown);
    });

    // MIDI event display: the text mode and the seven filters in two columns.
    auto& display = *cards_.emplace_back(std::make_unique<Card>("MIDI Event Display", cyan));
    std::vector<std::string> modes;
    // The order here, the table in the handler below and the enum's own numbering, which the
    // refresher uses as value plus one, have to agree. A new mode must be added in step with all
    // three.
    for (const auto mode : {MIDIDisplayMode::humanReadable, MIDIDisplayMode::rawHex, MIDIDisplayMode::hybrid}) {
        modes.push_back(SettingsTexts::displayModeTitle(mode));
    }
    auto& mode = picker(display, "Event Text (Global Stream)", modes, "");
    mode.onChange = [this, &mode] {
        static constexpr MIDIDisplayMode all[] = {MIDIDisplayMode::humanReadable, MIDIDisplayMode::rawHex, MIDIDisplayMode::hybrid};
        services_.engine.displayMode = all[mode.getSelectedId() - 1];
    };
    // Pairs a label with a pointer to the flag it controls, so one handler and one loop serve all
    // the filters.
    struct Filter {
        const char* label;
        bool GlobalFilters::*field;
    };
    // Static, because the refresher reads the table by index long after build() has returned. The
    // buttons are made in this order, which makes index i the same filter in both.
    static constexpr Filter filters[] = {{"Note", &GlobalFilters::notes},
                                         {"Continuous Controller", &GlobalFilters::controlChange},
                                         {"Pitch Bend", &GlobalFilters::pitchBend},
                                         {"Channel Pressure", &GlobalFilters::pressure},
                                         {"Program Change", &GlobalFilters::programChange},
                                         {"Clock", &GlobalFilters::realtime},
                                         {"System Exclusive", &GlobalFilters::sysex}};
    Card::Line grid{{}, true};
    std::vector<juce::ToggleButton*> filterButtons;
    for (const auto& filter : filters) {
        auto& button = toggle(display, filter.label, "");
        grid.parts.push_back(&button);
        filterButtons.push_back(&button);
        button.onClick = [this, &button, field = filter.field] {
            // Changes a copy and assigns the whole value, since writing a single flag in place
            // would bypass the assignment that the engine reacts to. The guitar handlers work the
            // same way.
            auto value = *services_.engine.globalFilters;
            value.*field = button.getToggleState();
            services_.engine.globalFilters = value;  // its after-assign step follows the change
        };
    }
    // Added after the loop because the line is copied into the card; added earlier, it would hold
    // no toggles.
    display.lines.push_back(grid);
    display.refreshers.push_back([this, &mode, filterButtons] {
        auto& engine = services_.engine;
        mode.setSelectedId(static_cast<int>(*engine.displayMode) + 1, juce::dontSendNotification);
        for (std::size_t i = 0; i < filterButtons.size(); ++i) {
            filterButtons[i]->setToggleState((*engine.globalFilters).*(filters[i].field), juce::dontSendNotification);
        }
    });

    // Watched controllers: the label style, the count with Reset, the 128 rows and the summary.
    auto& watched = *cards_.emplace_back(std::make_unique<Card>("Watched Controllers", cyan));
    auto& style = picker(watched, "Watched CC Label Style", {"Names + CC numbers", "CC numbers only"},
                         "Sets how watched CC labels appear in the horizontal shared rail.");
    style.onChange = [this, &style] {
        services_.engine.watchedCCLabelStyle =
            style.getSelectedId() == 2 ? WatchedCCLabelStyle::ccNumbersOnly : WatchedCCLabelStyle::namesAndCCNumbers;
        // This choice is stored by an explicit call after the assignment, so both steps belong
        // together.
        services_.engine.persistWatchedCCLabelStyle();
    };
    auto& count = watched.add(std::make_unique<WatchedControllerCount>());
    count.setTitle("Watched Controller Count");
    auto& resetWatched = watched.add(std::make_unique<SettingsActionButton>("Reset", blue, metrics_));
    // Goes through the engine's setter with the default list; the count, rows and summary follow
    // at the next refresh.
    resetWatched.onClick = [this] { services_.engine.setWatchedCCNumbers(defaultWatchedCCNumbers); };
    watched.lines.push_back({.parts = {&count, &resetWatched}, .leadingFills = true, .spacingAfter = 7.0f});
    auto& rows = watched.add(std::make_unique<WatchedControllerListFrame>());
    rows.setTitle("Watched Controllers");
    // The handler changes the engine alone. The new set comes back to the rows through the
    // refresher, when the change counter has moved.
    rows.list().onToggle = [this](std::int64_t number) { services_.engine.toggleWatchedCC(number); };
    // The frame's height comes from the metrics and not from the number of rows; the rows scroll
    // inside it, within the popover's own scrolling.
    watched.lines.push_back({.parts = {&rows},
                             .blockHeight = [this](float) { return f(WatchedControllerEditor::listHeight(metrics_)); },
                             .spacingAfter = 7.0f});
    auto& summary = watched.add(std::make_unique<WatchedControllerSummary>());
    // Here the width matters: the titles wrap, so a narrower card needs a taller summary.
    watched.lines.push_back({.parts = {&summary}, .blockHeight = [&summary](float width) { return summary.heightFor(width); }});
    watched.refreshers.push_back([this, &style, &count, &rows, &summary, shownKey = std::uint64_t(0)]() mutable {
        auto& engine = services_.engine;
        // Set before the key is compared, because the label style is not part of the key and would
        // otherwise go stale when nothing else changed.
        style.setSelectedId(*engine.watchedCCLabelStyle == WatchedCCLabelStyle::ccNumbersOnly ? 2 : 1, juce::dontSendNotification);
        // Covers what the editor is built from: the watched numbers and the two scales. All the
        // rows are rebuilt when it differs, so the check keeps unrelated changes from doing that
        // work.
        const std::uint64_t key = engine.watchedCCNumbers.changeCount() * 1'000'003u +
                                  static_cast<std::uint64_t>(metrics_.utilityScale() * 1e6) * 7919u +
                                  static_cast<std::uint64_t>(metrics_.mediumScale() * 1e6);
        if (key == shownKey) return;
        shownKey = key;
        const auto editor = WatchedControllerEditor::make(*engine.watchedCCNumbers, metrics_);
        count.setText(editor.countText, metrics_);
        rows.setEditor(editor);
        summary.setEditor(editor, metrics_);
    });

    // Guitar synth: the picker and the reverse toggle keep their values but wait while it is off.
    auto& guitar = *cards_.emplace_back(std::make_unique<Card>("Guitar Synth & Hex Pickup", cyan));
    auto& enabled = toggle(guitar, "Use Per-String MIDI Channel Configuration", "");
    guitar.lines.push_back({{&enabled}, false});
    enabled.onClick = [this, &enabled] {
        auto value = *services_.engine.guitarMode;
        value.isEnabled = enabled.getToggleState();
        services_.engine.guitarMode = value;
    };
    auto& first = picker(guitar, "String 1 Channel", SettingsTexts::stringChannelTitles(), "");
    first.onChange = [this, &first] {
        auto value = *services_.engine.guitarMode;
        // The id serves as the channel number itself, with no offset: the first item has id 1.
        value.highestStringChannel = first.getSelectedId();
        services_.engine.guitarMode = value;
    };
    auto& reverse = toggle(guitar, "Reverse String/MIDI Channel Order",
                           "Use when your guitar-to-MIDI source maps low-to-high strings in the opposite MIDI channel order.");
    guitar.lines.push_back({{&reverse}, false});
    reverse.onClick = [this, &reverse] {
        auto value = *services_.engine.guitarMode;
        value.reverseStringOrder = reverse.getToggleState();
        services_.engine.guitarMode = value;
    };
    guitar.refreshers.push_back([this, &enabled, &first, &reverse] {
        const auto& value = *services_.engine.guitarMode;
        enabled.setToggleState(value.isEnabled, juce::dontSendNotification);
        // Clamped for display, so a stored 14 is shown as 11 while the engine keeps 14 until
        // another item is picked.
        first.setSelectedId(static_cast<int>(std::clamp<std::int64_t>(value.highestStringChannel, 1, 11)), juce::dontSendNotification);
        reverse.setToggleState(value.reverseStringOrder, juce::dontSendNotification);
        // Disabling leaves the values in place, so switching the configuration on again brings
        // back the earlier choice.
        first.setEnabled(value.isEnabled);
        reverse.setEnabled(value.isEnabled);
    });

    // Logging: copy and the two exports, taking the log at the click.
    auto& logging = *cards_.emplace_back(std::make_unique<Card>("Logging", cyan));
    auto& copy = logging.add(std::make_unique<SettingsActionButton>("Copy Log", blue, metrics_));
    auto& text = logging.add(std::make_unique<SettingsActionButton>("Export TXT", blue, metrics_));
    auto& csv = logging.add(std::make_unique<SettingsActionButton>("Export CSV", blue, metrics_));
    logging.lines.push_back({{&copy, &text, &csv}, false});
    copy.onClick = [this] {
        auto& engine = services_.engine;
        // The mode and the bend range are read at the click, so the copied text follows the
        // settings in force at that moment and not those from when the card was built.
        GlobalLogActions::copyLog(engine.globalLog().storage(), *engine.displayMode, *engine.sourcePitchBendRange,
                                  services_.copyToClipboard, [this](std::size_t bytes) {
                                      services_.notify("Log Too Large to Copy", GlobalLogActions::tooLargeNotice(bytes));
                                  });
    };
    // The save dialog answers later, when this popover may be gone (dismissed, or closed as the
    // application lost the foreground): the failure goes to the owner's notice, not through `this`.
    const auto failed = [notify = services_.notify](const IoError& error) {
        if (notify) notify("Export Failed", error.message());
    };
    text.onClick = [this, failed] {
        auto& engine = services_.engine;
        GlobalLogActions::exportTextLog(services_.chooser, engine.globalLog().storage(), *engine.displayMode,
                                        *engine.sourcePitchBendRange, failed);
    };
    csv.onClick = [this, failed] {
        auto& engine = services_.engine;
        // Takes the bend range but no display mode, unlike the text export, so the event text
        // setting has no bearing on this call.
        GlobalLogActions::exportCSV(services_.chooser, engine.globalLog().storage(), *engine.sourcePitchBendRange, failed);
    };

    // Startup & reset: three actions in a row, the full reset below them.
    if (services_.startup != nullptr) {
        auto& startup = *cards_.emplace_back(std::make_unique<Card>("Startup & Reset", cyan));
        auto& save = startup.add(std::make_unique<SettingsActionButton>("Save Startup State", blue, metrics_));
        auto& load = startup.add(std::make_unique<SettingsActionButton>("Load Startup State", blue, metrics_));
        auto& reset = startup.add(std::make_unique<SettingsActionButton>("Reset Display", blue, metrics_));
        auto& resetAll = startup.add(std::make_unique<SettingsActionButton>("Reset All Settings", MIDIPalette::crimson().withMultipliedAlpha(0.78f),
                                                                                   metrics_));
        startup.lines.push_back({{&save, &load, &reset}, false});
        // On a line of its own the button is not narrowed along with the three above and keeps its
        // ideal width if that fits.
        startup.lines.push_back({{&resetAll}, false});
        auto* actions = services_.startup;
        save.onClick = [actions] { actions->saveStartupState(); };
        load.onClick = [actions] { actions->loadStartupState(); };
        reset.onClick = [actions] { actions->resetDisplaySettings(); };
        resetAll.onClick = [actions] { actions->resetAllSettings(); };
    }

    // Support: the links whose addresses are known; without either, no card (a heading over nothing).
    if (!services_.supportMail.empty() || !services_.webSite.empty()) {
        auto& support = *cards_.emplace_back(std::make_unique<Card>("Support", MIDIPalette::blue().withMultipliedAlpha(0.78f)));
        Card::Line links;
        if (!services_.supportMail.empty()) {
            auto& mail = support.add(std::make_unique<SettingsActionButton>("Contact Support", blue, metrics_));
            // The address is copied into the handler and gets its scheme here, so the service must
            // supply it bare.
            mail.onClick = [address = services_.supportMail] { juce::URL("mailto:" + toJuce(address)).launchInDefaultBrowser(); };
            links.parts.push_back(&mail);
        }
        if (!services_.webSite.empty()) {
            auto& site = support.add(std::make_unique<SettingsActionButton>("Visit " + services_.webSite,
                                                                               MIDIPalette::green086().withMultipliedAlpha(0.72f), metrics_));
            // The site is likewise given without a scheme: the same string appears in the button's
            // title.
            site.onClick = [address = services_.webSite] { juce::URL("https://" + toJuce(address)).launchInDefaultBrowser(); };
            links.parts.push_back(&site);
        }
        // At least one link is present, because the outer condition requires one of the two
        // addresses; layout relies on a line not being empty.
        support.lines.push_back(links);
    }

    // The stack only displays the cards; cards_ owns them, which is why the destructor clears
    // that.
    for (auto& card : cards_) stack_.addAndMakeVisible(*card);
}

// A value shown by a card must have its counter in this list. If one is left out, refresh()
// returns early and the card goes on showing the old value until something else changes.
std::uint64_t SettingsPopoverContent::shownStateKey(const ResponsiveMetrics& metrics) const {
    // Every value the cards show, by its change counter, and the size they are laid out for.
    const auto& e = services_.engine;
    std::uint64_t key = 0;
    for (const std::uint64_t count :
         {e.showChannelNumbers.changeCount(), e.sourcePitchBendRange.changeCount(),
          e.advancedPitchBendMeterScalingEnabled.changeCount(), e.pitchBendMeterDisplayRange.changeCount(),
          e.displayMode.changeCount(), e.globalFilters.changeCount(), e.watchedCCLabelStyle.changeCount(),
          e.watchedCCNumbers.changeCount(), e.guitarMode.changeCount(), e.userMonitorSetups.changeCount(),
          e.activeMonitorSetupID.changeCount(), static_cast<std::uint64_t>(metrics.containerSize.width * 64.0),
          static_cast<std::uint64_t>(metrics.containerSize.height * 64.0)}) {
        // Multiplying before mixing makes the position matter, so counts of 1 and 2 do not give
        // the same key as 2 and 1. The added constant lets a count of zero stir the key too.
        key = key * 1'000'003u ^ (count + 0x9e3779b97f4a7c15u);
    }
    return key;
}

// Cheap to call often: when nothing shown has changed it stops after comparing the key. Otherwise
// the metrics are replaced first, since both the refreshers and the layout read them, and the
// layout comes last.
void SettingsPopoverContent::refresh(const ResponsiveMetrics& metrics) {
    const auto key = shownStateKey(metrics);
    // The count lets the first call through whatever the key is, because there is no earlier state
    // to compare with yet.
    if (refreshes_ > 0 && key == shownKey_) return;
    shownKey_ = key;
    ++refreshes_;
    metrics_ = metrics;
    look_->setMetrics(metrics);
    for (auto& card : cards_) {
        for (auto& refresher : card->refreshers) refresher();
    }
    layOut();
}

// Lays out the cards, then sizes the popover around them up to a height cap. It relies on the
// visibility and contents that the refreshers have just set.
void SettingsPopoverContent::layOut() {
    // Held between 400 and 510 points: a scaled width of 380 becomes 400, and one of 560 becomes
    // 510.
    const float width = f(std::min(std::max(metrics_.mediumScaled(405), 400.0), 510.0));
    const float header = AppTypography::font(f(metrics_.mediumScaled(15)), FontWeight::bold).height();
    const float lineHeight = look_->font().height() + 6.0f;
    // For a popover 400 wide this leaves 360 for the cards.
    const float inner = width - 28.0f - 4.0f - 8.0f;  // padding, trailing inset, scroll bar
    float y = 0.0f;
    for (auto& card : cards_) {
        // A row hidden with its control (the meter range while scaling is off) takes no room.
        std::vector<Card::Line> shown;
        // Each line is copied, so removing hidden parts does not touch the card's own list. The
        // test is the part's own visible flag, which also works before the popover is on screen.
        for (auto line : card->lines) {
            std::erase_if(line.parts, [](const juce::Component* part) { return !part->isVisible(); });
            if (!line.parts.empty()) shown.push_back(std::move(line));
        }
        // The card sees the shortened list only during its layout. Swapping back keeps the hidden
        // parts for when they are shown again, and keeps the stored index of the meter line
        // correct.
        std::swap(card->lines, shown);
        const float height = card->layOut(inner, metrics_, lineHeight);
        std::swap(card->lines, shown);
        card->setTopLeftPosition(0, static_cast<int>(y));
        y += height + cardSpacing;
    }
    // No gap follows the last card, so its spacing comes off again.
    stack_.setSize(static_cast<int>(inner), static_cast<int>(std::ceil(y - cardSpacing)));
    const float cap = f(SettingsTexts::scrollHeightCap(metrics_.containerSize.height));
    // Short content makes a short popover; beyond the cap the popover stops growing and the stack
    // scrolls.
    const float scroll = std::min(cap, f(stack_.getHeight()));
    setSize(static_cast<int>(width), static_cast<int>(std::ceil(14.0f + header + 12.0f + scroll + 14.0f)));
    // Called directly because setSize does so only when the size changes, and the title's height
    // can change the viewport's place while the rounded size stays the same.
    resized();
}

void SettingsPopoverContent::resized() {
    const float header = AppTypography::font(f(metrics_.mediumScaled(15)), FontWeight::bold).height();
    // Mirrors the sums in layOut(): 14 points of padding, the title, 12 below it and 14 at the
    // bottom. A popover 400 wide gets a viewport of 372, which is the 360 of the cards plus 4 of
    // inset and 8 for the scroll bar.
    viewport_.setBounds(juce::Rectangle<float>(14.0f, 14.0f + header + 12.0f, f(getWidth()) - 28.0f,
                                               f(getHeight()) - 28.0f - header - 12.0f)
                            .toNearestInt());
}

void SettingsPopoverContent::paint(juce::Graphics& g) {
    g.setGradientFill(juce::ColourGradient(MIDIPalette::dark075(), 0.0f, 0.0f, MIDIPalette::dark056().withMultipliedAlpha(0.98f),
                                           0.0f, f(getHeight()), false));
    g.fillAll();
    const auto titleFont = AppTypography::font(f(metrics_.mediumScaled(15)), FontWeight::bold);
    // The icon follows the utility scale while the title follows the medium one, so the two can
    // grow at different rates; centring the icon in the title's row keeps them aligned.
    const float side = f(metrics_.utilityScaled(12) * 1.15);
    // Starts at the same 14 points and has the same height as the header in layOut() and
    // resized(), so the title stays clear of the viewport.
    const auto row = juce::Rectangle<float>(16.0f, 14.0f, f(getWidth()) - 32.0f, titleFont.height());
    SymbolIcons::draw(g, "gearshape.fill", row.withWidth(side).withSizeKeepingCentre(side, side),
                      MIDIPalette::green086().withMultipliedAlpha(0.88f));
    g.setColour(MIDIPalette::white92());
    titleFont.drawText(g, "Settings", row.withTrimmedLeft(side + 8.0f), juce::Justification::centredLeft);
}

} // namespace torvane
