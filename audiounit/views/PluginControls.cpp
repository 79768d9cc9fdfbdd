/*
 * Draws the plugin's small buttons and its status pill, and describes the buttons to screen
 * readers. The buttons share one painted card and one way of changing: a setter returns early when
 * nothing differs, and otherwise raises a version number and repaints. The pill reads that
 * version, because once it has a backdrop it is opaque and must paint the siblings it covers
 * itself. It keeps finished pictures of its looks, so a new model can often be shown by putting a
 * picture straight to the window, with an ordinary repaint as the fallback. The pictures hold only
 * for one window position and one set of sibling looks, and are dropped in paint() when either
 * changes.
 */
#include "audiounit/views/PluginControls.h"

#include "audiounit/panels/BandedImage.h"
#include "audiounit/panels/MonitorPanelLooks.h"
#include "ui/AppTypography.h"
#include "ui/FloatPoints.h"
#include "ui/JuceText.h"
#include "ui/MIDIPalette.h"
#include "ui/PaintedText.h"
#include "ui/SymbolIcons.h"

#include <cmath>

namespace torvane {
namespace {


// Reads the rows as PixelARGB, so the picture must be in ARGB format, as the canvas in picture()
// is. It stops at the first pixel that is not fully opaque; a picture without pixels counts as
// opaque.
bool isEveryPixelOpaque(const juce::Image& picture) {
    const juce::Image::BitmapData source(picture, juce::Image::BitmapData::readOnly);
    for (int y = 0; y < picture.getHeight(); ++y) {
        const auto* line = reinterpret_cast<const juce::PixelARGB*>(source.getLinePointer(y));
        for (int x = 0; x < picture.getWidth(); ++x) {
            if (line[x].getAlpha() != 0xff) return false;
        }
    }
    return true;
}

// Gives a toggle a spoken value. It reads the button at each query, so it holds no state that
// could go stale, and it ignores writes because changes go through the press and toggle actions.
class OnOffValue final : public juce::AccessibilityTextValueInterface {
public:
    explicit OnOffValue(const juce::Button& button) : button_(button) {}
    bool isReadOnly() const override { return true; }
    juce::String getCurrentValueAsString() const override { return button_.getToggleState() ? "On" : "Off"; }
    void setValueAsString(const juce::String&) override {}

private:
    const juce::Button& button_;
};

// What JUCE gives a button, except that a toggleable one is a toggle: pressing or toggling it clicks
// it, and the click's action sets the state the button then shows.
class PluginButtonHandler final : public juce::AccessibilityHandler {
public:
    // Role, actions and value interface are all chosen here from isToggleable(), once. A button
    // must therefore be made toggleable before its handler is created, or it stays a plain button
    // to assistive tools.
    explicit PluginButtonHandler(juce::Button& button)
        : juce::AccessibilityHandler(button, button.isToggleable() ? juce::AccessibilityRole::toggleButton : juce::AccessibilityRole::button,
                                     makeActions(button), makeInterfaces(button)),
          button_(button) {}

    juce::AccessibleState getCurrentState() const override {
        const auto state = juce::AccessibilityHandler::getCurrentState();
        if (!button_.isToggleable()) return state;
        return button_.getToggleState() ? state.withCheckable().withChecked() : state.withCheckable();
    }
    // A button that was never given a title by setLook() is announced by its text instead of by
    // nothing.
    juce::String getTitle() const override {
        const auto title = juce::AccessibilityHandler::getTitle();
        return title.isEmpty() ? button_.getButtonText() : title;
    }
    juce::String getHelp() const override { return button_.getTooltip(); }

private:
    // Both actions go through triggerClick(), so a screen reader takes the same route as the mouse
    // and the click's own action decides the new state. Capturing the button by reference works
    // because the component owns its handler.
    static juce::AccessibilityActions makeActions(juce::Button& button) {
        auto actions = juce::AccessibilityActions().addAction(juce::AccessibilityActionType::press, [&button] { button.triggerClick(); });
        if (button.isToggleable()) actions = actions.addAction(juce::AccessibilityActionType::toggle, [&button] { button.triggerClick(); });
        return actions;
    }
    static Interfaces makeInterfaces(const juce::Button& button) {
        if (!button.isToggleable()) return {};
        return {std::make_unique<OnOffValue>(button)};
    }

    juce::Button& button_;
};

} // namespace

PluginButtonColours PluginButtonColours::quiet() {
    return {MIDIPalette::white92(), juce::Colours::white.withAlpha(0.055f), juce::Colours::white.withAlpha(0.13f), {}};
}

PluginButtonColours PluginButtonColours::chosen() {
    return {juce::Colours::black, withOpacity(MIDIPalette::green086(), 0.88), withOpacity(MIDIPalette::green086(), 0.95), {}};
}

// Clicking a control leaves the keyboard focus where it was.
PluginButton::PluginButton(const juce::String& name) : juce::Button(name) {
    setWantsKeyboardFocus(false);
    setMouseClickGrabsKeyboardFocus(false);
}

// Every change of look outside JUCE's own button state has to come through here. The repaint alone
// would not do: the pill compares the version to learn that its pictures of an overlapped button
// are out of date.
void PluginButton::lookChanged() {
    ++lookVersion_;
    repaint();
}

std::unique_ptr<juce::AccessibilityHandler> PluginButton::createAccessibilityHandler() { return std::make_unique<PluginButtonHandler>(*this); }

// The accessibility label is stored as the component's title, which is also what the early return
// compares against. Without that return, setting the same look again would raise the version and
// make an overlapping pill redraw its pictures.
void PluginButton::setLook(PluginButtonColours colours, const juce::String& accessibilityLabel) {
    if (colours == colours_ && accessibilityLabel == getTitle()) return;
    colours_ = colours;
    setTitle(accessibilityLabel);
    lookChanged();
}

// The saved state ends with this method, so the rounded clip applies to the card alone and the
// icon or text a subclass paints next is not cut by it.
void PluginButton::paintCard(juce::Graphics& g, float cornerRadius) const {
    const auto card = getLocalBounds().toFloat();
    juce::Graphics::ScopedSaveState state(g);
    juce::Path shape;
    shape.addRoundedRectangle(card, cornerRadius);
    g.reduceClipRegion(shape);
    g.setColour(colours_.fill);
    g.fillRect(card);
    // The glow is clipped with the card: it brightens the card's rim from inside.
    if (colours_.glow.getAlpha() > 0) {
        // Three rings, each further in and fainter: insets of 1.5, 3 and 4.5 with the glow's alpha
        // multiplied by 0.5, 0.25 and about 0.17.
        for (int i = 1; i <= 3; ++i) {
            g.setColour(colours_.glow.withMultipliedAlpha(0.5f / static_cast<float>(i)));
            g.drawRoundedRectangle(card.reduced(static_cast<float>(i) * 1.5f), cornerRadius, 2.0f);
        }
    }
    // What drawRoundedRectangle strokes, stroked once.
    const float scale = g.getInternalContext().getPhysicalPixelScaleFactor();
    // The stroked edge is rebuilt only when size, corner radius or pixel scale changes. Colour is
    // no part of the key, since it is applied when the path is filled, so a recoloured button
    // reuses its edge.
    if (!outline_ || outline_->card != card || outline_->cornerRadius != cornerRadius || outline_->scale != scale) {
        juce::Path edge;
        // Inset by half the stroke's width so that the one-unit line lies inside the card: its
        // centre is at 0.5 and it covers 0 to 1.
        edge.addRoundedRectangle(card.reduced(0.5f), cornerRadius);
        juce::Path stroke;
        juce::PathStrokeType(1.0f).createStrokedPath(stroke, edge, {}, scale);
        outline_ = Outline{card, cornerRadius, scale, std::move(stroke)};
    }
    g.setColour(colours_.outline);
    g.fillPath(outline_->stroke);
}

PluginIconButton::PluginIconButton(const juce::String& name, std::string symbol) : PluginButton(name), symbol_(std::move(symbol)) {}

void PluginIconButton::setSymbol(std::string symbol) {
    if (symbol == symbol_) return;
    symbol_ = std::move(symbol);
    lookChanged();
}

void PluginIconButton::paintButton(juce::Graphics& g, bool highlighted, bool down) {
    paintCard(g, 7.0f);
    const float side = 14.0f;
    auto colour = colours_.foreground;
    // Pressed is tested first, because a button held under the mouse would otherwise get the
    // weaker hover tint.
    if (down) colour = colour.brighter(0.3f);
    else if (highlighted) colour = colour.brighter(0.15f);
    SymbolIcons::draw(g, symbol_, getLocalBounds().toFloat().withSizeKeepingCentre(side, side), colour);
}

PluginTextControl::PluginTextControl(const juce::String& name) : PluginButton(name) {
    // Sets colours and title at construction, so the control has its card and its label before
    // setContent() is first called.
    setLook(PluginButtonColours::quiet(), name);
}

void PluginTextControl::setContent(std::string symbol, const juce::String& text) {
    if (symbol == symbol_ && text == text_) return;
    symbol_ = std::move(symbol);
    text_ = text;
    lookChanged();
}

void PluginTextControl::paintButton(juce::Graphics& g, bool, bool down) {
    paintCard(g, 7.0f);
    // The row is used up from the left: 8 of padding, 13 for the symbol, 6 of gap. In a control
    // 100 wide the text starts at 27 and has 65 left, up to the right padding.
    auto row = getLocalBounds().toFloat().reduced(8.0f, 0.0f);
    SymbolIcons::draw(g, symbol_, row.removeFromLeft(13.0f).withSizeKeepingCentre(13.0f, 13.0f),
                      withOpacity(MIDIPalette::white92(), down ? 1.0 : 0.86));
    row.removeFromLeft(6.0f);
    textLine(text_.toStdString(), 10, FontWeight::bold, row, MIDIPalette::white92(), 0.72f).paint(g);
}

ChannelSelectorButton::ChannelSelectorButton() : PluginButton("Channels") {
    setLook(PluginButtonColours::quiet(), "Channels");
}

void ChannelSelectorButton::setFace(ChannelSelectorFace face, bool expanded) {
    // The face is compared field by field before it is moved in; an equal face costs no repaint
    // and leaves the version alone.
    if (face.lit == face_.lit && face.title == face_.title && expanded == expanded_) return;
    face_ = std::move(face);
    expanded_ = expanded;
    lookChanged();
}

void ChannelSelectorButton::paintButton(juce::Graphics& g, bool, bool) {
    paintCard(g, 7.0f);
    auto row = getLocalBounds().toFloat().reduced(8.0f, 0.0f);
    const auto grid = row.removeFromLeft(12.0f).withSizeKeepingCentre(12.0f, 12.0f);
    const float cell = f(ChannelSelectorFace::cellSide);
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 4; ++c) {
            // Cells are stored row by row: row 2, column 1 reads index 9, the tenth cell.
            // Neighbouring cells start one cell side plus 1.1 apart.
            const bool lit = face_.lit[static_cast<std::size_t>(4 * r + c)];
            g.setColour(withOpacity(MIDIPalette::white92(), lit ? 1.0 : 0.22));
            g.fillRoundedRectangle(grid.getX() + static_cast<float>(c) * (cell + 1.1f), grid.getY() + static_cast<float>(r) * (cell + 1.1f), cell,
                                   cell, 0.9f);
        }
    }
    row.removeFromLeft(6.0f);
    // The chevron is cut from the right before the title is drawn, so a long title can't run under
    // it. At a width of 120 the title is left with 71.
    const auto chevron = row.removeFromRight(9.0f).withSizeKeepingCentre(9.0f, 9.0f);
    SymbolIcons::draw(g, expanded_ ? "chevron.up" : "chevron.down", chevron, withOpacity(MIDIPalette::white92(), 0.72));
    row.removeFromRight(6.0f);
    textLine(face_.title, 10, FontWeight::bold, row, MIDIPalette::white92(), 0.72f).paint(g);
}

// The word passed on as the button's name also becomes its JUCE button text, which paintButton()
// draws and the accessibility title falls back to.
PluginWordButton::PluginWordButton(const juce::String& word, float fontSize, float cornerRadius)
    : PluginButton(word), fontSize_(fontSize), cornerRadius_(cornerRadius) {}

void PluginWordButton::paintButton(juce::Graphics& g, bool, bool) {
    paintCard(g, cornerRadius_);
    textLine(getButtonText().toStdString(), fontSize_, FontWeight::bold, getLocalBounds().toFloat(), colours_.foreground, 1.0f,
             juce::Justification::centred)
        .paint(g);
}

// The first three hues have fixed palette colours. The waiting red leaves the switch and takes its
// colour from the model's own components.
juce::Colour statusHueColour(const StatusPillModel& model) {
    switch (model.hue) {
    case StatusPillModel::Hue::orange: return MIDIPalette::orange();
    case StatusPillModel::Hue::yellow: return MIDIPalette::yellow();
    case StatusPillModel::Hue::green: return MIDIPalette::green086();
    case StatusPillModel::Hue::waitingRed: break;
    }
    return juce::Colour::fromFloatRGBA(model.red, model.green, model.blue, 1.0f);
}

StatusPillView::StatusPillView() {
    // The pill only shows status; clicks on it pass to whatever lies beneath.
    setInterceptsMouseClicks(false, false);
    setOpaque(false);
}

// The new model is stored before putKeptPicture() runs, because that looks pictures up by model_.
// The first model always takes the repaint, and the title is set again only when its text differs,
// not for each change of look.
void StatusPillView::setModel(const StatusPillModel& model) {
    if (hasModel_ && model == model_) return;
    const bool hadModel = hasModel_;
    const bool sameText = hadModel && model.accessibilityText == model_.accessibilityText;
    model_ = model;
    hasModel_ = true;
    if (!sameText) setTitle(toJuce(model.accessibilityText));
    if (hadModel && putKeptPicture()) return;
    repaint();
}

// Returns true only when the new look was put on the window directly; on false the caller must
// repaint. It never draws a missing look itself: that happens in picture(), during a normal paint.
bool StatusPillView::putKeptPicture() {
    // Only where paint() would copy this very picture: a whole scale of one (the put checks the
    // window's), the pill where its pictures were drawn, the siblings behind it as they were.
    auto* parent = getParentComponent();
    if (paintBackdrop_ == nullptr || parent == nullptr) return false;
    Picture* kept = nullptr;
    for (auto& picture : pictures_) {
        if (picture.scale == 1.0f && picture.model == model_) kept = &picture;
    }
    if (kept == nullptr || !kept->opaque) return false;
    // The pictures were drawn for one place in the window and one set of siblings. If either has
    // moved on, paint() must run, since it is the one that drops them.
    if (getTopLevelComponent()->getLocalPoint(this, juce::Point<int>()) != picturesOffset_ || !neighboursAsInPictures()) return false;
    if (kept->shown.isNull() || kept->shownParentBounds != parent->getBounds()) {
        // A repaint of the pill: the parent paints over its children within what it shows of the pill.
        kept->shown = kept->image.createCopy();
        kept->shownParentBounds = parent->getBounds();
        juce::Graphics g(kept->shown);
        // Moves the origin so that the parent paints in its own coordinates while the pill's top
        // left corner falls on the image's.
        g.setOrigin(-getPosition());
        if (g.reduceClipRegion(getBounds().getIntersection(parent->getLocalBounds()))) parent->paintOverChildren(g);
    }
    return put_.putShownPart(*this, kept->shown);
}

// Old pictures contain the old backdrop, so they go. With a backdrop the pill declares itself
// opaque, which obliges paint() to fill its whole bounds; a null function makes it see-through
// again.
void StatusPillView::setBackdrop(std::function<void(juce::Graphics&)> paintBackdrop) {
    paintBackdrop_ = std::move(paintBackdrop);
    pictures_.clear();
    setOpaque(paintBackdrop_ != nullptr);
    repaint();
}

void StatusPillView::paint(juce::Graphics& g) {
    if (paintBackdrop_ == nullptr) {
        if (hasModel_) paintLook(g);
        return;
    }
    // A picture lands on whole pixels only at a whole scale, and is drawn where the window draws the
    // pill (see picture()); elsewhere the pill is drawn in place.
    const float scale = g.getInternalContext().getPhysicalPixelScaleFactor();
    const auto* window = getTopLevelComponent();
    const auto offset = window->getLocalPoint(this, juce::Point<int>());
    // A scale of 1.5 fails the whole-number test. A negative offset fails too, because picture()
    // draws on a canvas that begins at the window's origin and would lose what lies left of or
    // above it.
    if (!hasModel_ || scale != std::round(scale) || offset.x < 0 || offset.y < 0 || getWidth() <= 0 || getHeight() <= 0) {
        paintBackdrop(g);
        if (hasModel_) paintLook(g);
        paintNeighbours(g);
        return;
    }
    auto looks = neighbourLooks();
    // One difference drops all pictures, since each contains the siblings as they looked when it
    // was drawn.
    if (offset != picturesOffset_ || looks != picturesNeighbours_) {
        pictures_.clear();
        picturesOffset_ = offset;
        picturesNeighbours_ = std::move(looks);
    }
    const auto& kept = picture(scale);
    // An opaque picture can replace the pixels under it; one with any transparency has to be
    // blended.
    if (kept.opaque) {
        copyOpaqueImageWithinClip(g, kept.image, scale);
    } else {
        drawImageWithinClip(g, kept.image, scale);
    }
}

// Collects the visible siblings that come earlier in the parent's child order and overlap the
// pill. Later ones are left out because the parent paints them over the pill afterwards.
std::vector<juce::Component*> StatusPillView::neighbours() const {
    std::vector<juce::Component*> behind;
    if (paintBackdrop_ == nullptr) return behind;  // not opaque: they show through it
    auto* parent = getParentComponent();
    if (parent == nullptr) return behind;
    for (auto* sibling : parent->getChildren()) {
        if (sibling == this) break;
        if (sibling->isVisible() && sibling->getBounds().intersects(getBounds())) behind.push_back(sibling);
    }
    return behind;
}

// Records what can change a sibling's appearance. For a PluginButton that includes JUCE's hover
// and pressed state and its toggle, which do not raise the look version; any other component is
// followed by identity, bounds and enabled flag alone.
StatusPillView::NeighbourLook StatusPillView::lookOf(const juce::Component& sibling) {
    NeighbourLook look{&sibling, sibling.getBounds()};
    look.enabled = sibling.isEnabled();
    if (auto* button = dynamic_cast<const PluginButton*>(&sibling)) {
        look.version = button->lookVersion();
        look.state = static_cast<int>(button->getState());
        look.toggled = button->getToggleState();
    }
    return look;
}

std::vector<StatusPillView::NeighbourLook> StatusPillView::neighbourLooks() const {
    std::vector<NeighbourLook> looks;
    for (auto* sibling : neighbours()) looks.push_back(lookOf(*sibling));
    return looks;
}

bool StatusPillView::neighboursAsInPictures() const {
    // As neighbourLooks() == picturesNeighbours_, without making the list.
    std::size_t seen = 0;
    if (auto* parent = getParentComponent()) {
        for (auto* sibling : parent->getChildren()) {
            if (sibling == this) break;
            if (!sibling->isVisible() || !sibling->getBounds().intersects(getBounds())) continue;
            if (seen >= picturesNeighbours_.size() || !(lookOf(*sibling) == picturesNeighbours_[seen])) return false;
            ++seen;
        }
    }
    // Catches a sibling that has gone: with two recorded and only one still overlapping, the loop
    // finds no mismatch but ends at 1, not 2.
    return seen == picturesNeighbours_.size();
}

void StatusPillView::paintNeighbours(juce::Graphics& g) const {
    for (auto* sibling : neighbours()) {
        juce::Graphics::ScopedSaveState state(g);
        // Shifts from the pill's coordinates to the sibling's. With the pill at (40, 4) and a
        // sibling at (100, 8), the origin moves by (60, 4).
        g.setOrigin(sibling->getPosition() - getPosition());
        if (g.reduceClipRegion(sibling->getLocalBounds())) sibling->paintEntireComponent(g, false);
    }
}

void StatusPillView::paintBackdrop(juce::Graphics& g) const {
    // Keeps any clip, origin or colour the backdrop function sets from leaking into the look drawn
    // after it.
    juce::Graphics::ScopedSaveState state(g);
    paintBackdrop_(g);
}

// The breathing cycles through a fixed set of looks (its phase is sampled in steps): a small store
// holds them all.
const StatusPillView::Picture& StatusPillView::picture(float scale) {
    for (const auto& kept : pictures_) {
        if (kept.scale == scale && kept.model == model_) return kept;
    }
    constexpr std::size_t capacity = 2 * StatusPillModel::breathingSteps;
    // The oldest drawn picture goes first, however recently it was used.
    if (pictures_.size() >= capacity) pictures_.erase(pictures_.begin());
    // Drawn at the pill's place in its window, as the window draws it: the renderer's rounding of a
    // curve's edge depends on where the curve lies, so a picture drawn at the origin differs from
    // the pill drawn in place by a few levels on a few edge pixels.
    const auto place = getBounds().withPosition(picturesOffset_);
    // The siblings over it are drawn whole, clipped to their own bounds only, as a whole paint of the
    // window draws them: the renderer fills a shape cut by a clip edge a level fainter along that edge.
    auto drawnArea = place;
    // Carries each sibling from the parent's coordinates to the window's. A pill at (40, 4) that
    // lies at (52, 16) in the window moves a sibling at (100, 8) to (112, 20).
    for (auto* sibling : neighbours()) drawnArea = drawnArea.getUnion(sibling->getBounds() + (place.getPosition() - getPosition()));
    // The canvas runs from the window's origin to the far corner of the drawn area: an area ending
    // at (220, 40) needs 440 by 80 pixels at scale 2.
    juce::Image canvas(juce::Image::ARGB, juce::roundToInt(static_cast<float>(drawnArea.getRight()) * scale),
                       juce::roundToInt(static_cast<float>(drawnArea.getBottom()) * scale), false);
    {
        juce::Graphics drawn(canvas);
        drawn.addTransform(juce::AffineTransform::scale(scale));
        {
            juce::Graphics::ScopedSaveState state(drawn);
            drawn.reduceClipRegion(place);
            drawn.setOrigin(place.getPosition());
            paintBackdrop(drawn);
            paintLook(drawn);
        }
        drawn.setOrigin(place.getPosition());
        paintNeighbours(drawn);
    }
    const auto pixels = (place.toFloat() * scale).toNearestInt();
    ++picturesDrawn_;
    // A clipped image still refers to the whole canvas; the copy lets the canvas go and keeps only
    // the pill's pixels.
    auto image = canvas.getClippedImage(pixels).createCopy();
    const bool opaque = isEveryPixelOpaque(image);
    pictures_.push_back({model_, scale, std::move(image), opaque});
    return pictures_.back();
}

void StatusPillView::paintLook(juce::Graphics& g) const {
    const auto& m = model_;
    // The capsule is inset by the glow margin, which leaves room for the shadows inside the
    // component's own bounds.
    const auto pill = getLocalBounds().toFloat().reduced(f(glowMargin));
    const float radius = pill.getHeight() / 2.0f;
    const auto hue = statusHueColour(m);
    const auto glow = m.glowIsGreen ? MIDIPalette::green086() : MIDIPalette::red();
    // The two soft shadows as fading rings around the capsule.
    for (const auto& [opacity, spread] : {std::pair{m.secondShadowOpacity, m.secondShadowRadius}, std::pair{m.firstShadowOpacity, m.firstShadowRadius}}) {
        if (opacity <= 0.0 || spread <= 0.0) continue;
        // Capped at the margin, so the widest ring still ends within the bounds.
        const float reach = std::min(f(spread) * 0.6f, f(glowMargin));
        // Drawn from the widest ring inwards, each over the last, so the tint builds up towards
        // the capsule: the outermost has 0.075 of the shadow's opacity, the innermost 0.3.
        for (int i = 4; i >= 1; --i) {
            const float grow = reach * static_cast<float>(i) / 4.0f;
            g.setColour(glow.withAlpha(f(opacity) * 0.3f / static_cast<float>(i)));
            g.fillRoundedRectangle(pill.expanded(grow), radius + grow);
        }
    }
    g.setColour(withOpacity(hue, m.fillOpacity));
    g.fillRoundedRectangle(pill, radius);
    g.setColour(withOpacity(hue, m.strokeOpacity));
    g.drawRoundedRectangle(pill.reduced(0.5f), radius, 1.0f);
    g.setColour(withOpacity(glow, m.glowOpacity));
    // More blur is shown as a thicker line: a blur of 2 gives a width of 1.6.
    g.drawRoundedRectangle(pill.reduced(1.2f), radius - 1.2f, 0.8f + f(m.glowBlur) * 0.4f);
    auto row = pill.withTrimmedLeft(10.0f).withTrimmedRight(8.0f);
    const auto dot = row.removeFromLeft(7.0f).withSizeKeepingCentre(7.0f, 7.0f);
    if (m.dotShadowRadius > 0.0) {
        // For a shadow radius of 6 the discs reach 3, 2 and 1 beyond the dot, with alphas of about
        // 0.08, 0.13 and 0.25.
        for (int i = 3; i >= 1; --i) {
            const float grow = f(m.dotShadowRadius) * 0.5f * static_cast<float>(i) / 3.0f;
            g.setColour(glow.withAlpha(0.25f / static_cast<float>(i)));
            g.fillEllipse(dot.expanded(grow));
        }
    }
    g.setColour(withOpacity(hue, m.dotOpacity));
    g.fillEllipse(dot);
    row.removeFromLeft(6.0f);
    textLine(m.text, 11, FontWeight::bold, row, withOpacity(hue, m.textOpacity)).paint(g);
}

} // namespace torvane
