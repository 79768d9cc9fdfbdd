/*
 * Shows the monitor as one scrolled column: a toolbar card, an optional channel selector, one
 * panel for the plugin's variant and a warning line, with a sheet laid over it when one is open. A
 * publication of the store reaches update(), which marks the view pending while it is on screen;
 * the next frame() then runs refresh(), while clicks go through act() and refresh at once.
 * refresh() reads the store again, sets the buttons, lays the column out if its LayoutKey changed,
 * then feeds the panel, the status pill, the timers and the sheet. That order matters, since each
 * later step uses what an earlier one stored.
 */
#include "audiounit/views/AUv3MonitorView.h"

#include <algorithm>
#include <atomic>
#include <map>

#include "audiounit/engine/MonitorSelectionRules.h"
#include "audiounit/panels/BandedImage.h"
#include "audiounit/panels/layout/MonitorChannelRules.h"
#include "audiounit/views/layout/AUv3MonitorViewRules.h"
#include "audiounit/views/layout/VisibleChannelSelection.h"
#include "audiounit/views/sheets/AUv3MonitorSettingsView.h"
#include "audiounit/views/sheets/MonitorChannelSelectionView.h"
#include "ui/FloatPoints.h"
#include "ui/JuceText.h"
#include "ui/MIDIPalette.h"
#include "ui/PaintedText.h"

namespace torvane {
namespace {

using namespace std::chrono_literals;
// Raised at the start of the constructor and lowered at the end of the destructor, so liveCount()
// tells how many views exist in the process, over all plugin instances in it.
std::atomic<int> liveViews{0};

// An empty `at` means no change lies ahead and leaves `soonest` alone. Fed 5, nothing, 7 and 3 in
// turn, an empty `soonest` becomes 5, stays 5 twice and ends at 3.
void keepSooner(std::optional<WallTime>& soonest, std::optional<WallTime> at) {
    if (at && (!soonest || *at < *soonest)) soonest = at;
}

// The three amounts are opacities of the same colour. A glow of 0 gives the default colour, which
// is fully transparent, rather than the accent at no opacity.
PluginButtonColours accentSet(juce::Colour colour, double fill, double outline, double glow) {
    return {colour, withOpacity(colour, fill), withOpacity(colour, outline), glow > 0 ? withOpacity(colour, glow) : juce::Colour()};
}

// The warning line shown while host MIDI events were dropped.
class DroppedLine final : public juce::Component {
public:
    // Compares the finished text, not the count: a count that reads the same neither repaints nor
    // renames the line for assistive technology.
    void setCount(std::uint64_t count) {
        auto text = monitor_view::droppedEventsText(count);
        if (text == text_) return;
        text_ = std::move(text);
        setTitle(toJuce(text_));
        repaint();
    }
    void paint(juce::Graphics& g) override {
        const auto area = getLocalBounds().toFloat();
        g.setColour(juce::Colours::white.withAlpha(0.035f));
        g.fillRoundedRectangle(area, 6.0f);
        g.setColour(withOpacity(MIDIPalette::orange(), 0.24));
        g.drawRoundedRectangle(area.reduced(0.5f), 6.0f, 1.0f);
        textLine(text_, 9, FontWeight::bold, area.reduced(8.0f, 0.0f), withOpacity(MIDIPalette::orange(), 0.82)).paint(g);
    }

private:
    std::string text_;
};

// `kept` made equal to `now`: with the same channels, each state is assigned in place (its lists keep
// their storage), not copied anew at every publication under a flood.
void keepStates(std::map<std::int64_t, ChannelState>& kept, const std::map<std::int64_t, ChannelState>& now) {
    // The sizes are compared first because std::equal gets no end for `now`: with fewer channels
    // there it would run past the last one.
    const auto sameChannels = [&] {
        return kept.size() == now.size() &&
               std::equal(kept.begin(), kept.end(), now.begin(), [](const auto& a, const auto& b) { return a.first == b.first; });
    };
    if (!sameChannels()) {
        kept = now;
        return;
    }
    // Both maps are ordered by channel and hold the same channels here, so stepping them together
    // pairs each state with its own channel without a lookup.
    auto k = kept.begin();
    for (const auto& [channel, state] : now) (k++)->second = state;
}

} // namespace

// A card of the column: the header's gradient, outline and clip.
class AUv3MonitorView::Card final : public juce::Component {
public:
    explicit Card(float cornerRadius) : cornerRadius_(cornerRadius) {}
    // The gradient is drawn once per size and scale, then copied: the pill's breathing repaints
    // the card behind it a dozen times a second.
    void paint(juce::Graphics& g) override {
        // The image is kept in physical pixels: a card of 400 × 38 at scale 2 has a face of 800 ×
        // 76. A changed size or a move to a screen of another scale therefore makes a new one.
        const float scale = g.getInternalContext().getPhysicalPixelScaleFactor();
        const int w = juce::roundToInt(static_cast<float>(getWidth()) * scale), h = juce::roundToInt(static_cast<float>(getHeight()) * scale);
        if (face_.getWidth() != w || face_.getHeight() != h) {
            // At least one pixel each way, as an image needs a positive size even when the card
            // has none yet.
            face_ = juce::Image(juce::Image::ARGB, std::max(w, 1), std::max(h, 1), true);
            juce::Graphics image(face_);
            // With this scale the gradient and the corners below are given in the card's own units
            // while they fill physical pixels.
            image.addTransform(juce::AffineTransform::scale(scale));
            const auto area = getLocalBounds().toFloat();
            image.setGradientFill(juce::ColourGradient(juce::Colour::fromFloatRGBA(0.1f, 0.108f, 0.124f, 1.0f), 0.0f, 0.0f, MIDIPalette::dark075(),
                                                       0.0f, area.getHeight(), false));
            image.fillRoundedRectangle(area, cornerRadius_);
        }
        drawImageWithinClip(g, face_, scale);
    }
    // Drawn after the children so that none of them covers the outline. The inset of half a unit
    // keeps the whole line, one unit wide, inside the bounds, where it is not clipped.
    void paintOverChildren(juce::Graphics& g) override {
        g.setColour(MIDIPalette::white13());
        g.drawRoundedRectangle(getLocalBounds().toFloat().reduced(0.5f), cornerRadius_, 1.0f);
    }

private:
    float cornerRadius_;
    juce::Image face_;
};

int AUv3MonitorView::liveCount() { return liveViews.load(); }

// The variant is read once and decides for the view's whole life which panel shows and which
// buttons the header holds. The callbacks are all set before the store is subscribed to, and the
// refresh() at the end fills in the first looks and the first layout without waiting for a
// publication.
AUv3MonitorView::AUv3MonitorView(Services services)
    : services_(services), variant_(services.store.productVariant()),
      header_(std::make_unique<Card>(services.metrics.panelCornerRadius)),
      selectorCard_(std::make_unique<Card>(services.metrics.panelCornerRadius)), dropped_(std::make_unique<DroppedLine>()) {
    ++liveViews;
    setOpaque(true);
    setWantsKeyboardFocus(false);
    // The false leaves ownership with this view: the column is a member and must not be deleted by
    // the viewport.
    viewport_.setViewedComponent(&column_, false);
    // No scroll bar shows in either direction, yet the column can still be scrolled vertically
    // when it is higher than the editor; sideways it cannot.
    viewport_.setScrollBarsShown(false, false, true, false);
    viewport_.setWantsKeyboardFocus(false);
    addAndMakeVisible(viewport_);
    column_.addAndMakeVisible(*header_);
    column_.addChildComponent(*selectorCard_);
    column_.addChildComponent(*dropped_);
    const bool inspector = variant_ == AUv3ProductVariant::inspector;
    column_.addChildComponent(inspector_);
    column_.addChildComponent(matrix_);
    matrix_.setSurroundingColour(MIDIPalette::dark035());
    (inspector ? static_cast<juce::Component&>(inspector_) : matrix_).setVisible(true);
    for (auto* control : std::initializer_list<juce::Component*>{&pause_, &clear_, &panic_, &settings_, &channels_}) {
        header_->addAndMakeVisible(*control);
    }
    if (inspector) {
        all_.setToggleable(true);
        header_->addAndMakeVisible(all_);
    } else {
        header_->addAndMakeVisible(layout_);
        header_->addAndMakeVisible(order_);
    }
    // In front of the buttons its glow reaches: it keeps their pixels with its own.
    header_->addAndMakeVisible(pill_);
    // The buttons stand at index channel - 1, so channel 16 is at 15. The channel is captured by
    // value because the loop's variable is gone by the time of a click. Choosing a channel also
    // closes the selector, which changes the LayoutKey and so moves the panel up again.
    for (int channel = 1; channel <= 16; ++channel) {
        auto button = std::make_unique<PluginWordButton>(juce::String(channel), 11.0f, 6.0f);
        button->onClick = [this, channel] {
            act([this, channel] {
                services_.store.selectMonitorChannel(channel);
                channelSelectorExpanded_ = false;
            });
        };
        selectorCard_->addAndMakeVisible(*button);
        channelButtons_[static_cast<std::size_t>(channel - 1)] = std::move(button);
    }

    auto& store = services_.store;
    pause_.onClick = [this, &store] { act([&store] { store.setPaused(!store.state().isPaused); }); };
    clear_.onClick = [this, &store] { act([&store] { store.clearMonitorState(); }); };
    // Does nothing when the store has no unit. It needs no act() around it, as it changes no state
    // of this view.
    panic_.onClick = [&store] {
        if (auto* unit = store.audioUnit()) unit->requestMIDIPanic();
    };
    settings_.onClick = [this] { act([this] { activeSheet_ = SheetDestination::settings; }); };
    // One button with two jobs: in the inspector it unfolds the selector card inside the column,
    // in the matrix variants it opens the sheet of visible channels.
    channels_.onClick = [this, inspector] {
        act([this, inspector] {
            if (inspector) {
                channelSelectorExpanded_ = !channelSelectorExpanded_;
            } else {
                activeSheet_ = SheetDestination::visibleChannels;
            }
        });
    };
    // The selector closes before the mode changes. With all channels on, refresh() disables the
    // button that folds the selector, so an open one would have no button left to fold it with.
    all_.onClick = [this, &store] {
        act([this, &store] {
            channelSelectorExpanded_ = false;
            store.toggleAllChannelsMode();
        });
    };
    // Takes a copy of the current settings, turns one field over and hands the whole set back, so
    // the other settings keep their values. The channel order below works the same way.
    layout_.onClick = [this, &store] {
        act([&store] {
            auto settings = store.monitorSettings();
            settings.multiChannelLayout = settings.multiChannelLayout == MultiChannelMonitorLayout::horizontal ? MultiChannelMonitorLayout::vertical
                                                                                                              : MultiChannelMonitorLayout::horizontal;
            store.updateMonitorSettings(settings);
        });
    };
    order_.onClick = [this, &store] {
        act([&store] {
            auto settings = store.monitorSettings();
            settings.channelOrder = settings.channelOrder == AUv3ChannelOrder::forward ? AUv3ChannelOrder::reverse : AUv3ChannelOrder::forward;
            store.updateMonitorSettings(settings);
        });
    };

    // The pill stands on this view's fill and the header card's face.
    pill_.setBackdrop([this](juce::Graphics& g) {
        // Called with the pill's own coordinates. The flat fill needs no offset, but the card
        // does: with the pill at (20, 5) the origin moves to (-20, -5), so that the card's point
        // (20, 5) falls on the pill's top left corner and the gradient runs on without a seam.
        paint(g);
        g.setOrigin(-pill_.getPosition());
        header_->paint(g);
    });

    // The published state is not used here: refresh() reads the store itself, so a late frame
    // shows the newest values and not those of the publication that asked for it.
    storeChanges_ = store.subscribe([this](const AUv3MonitorStore::State&) { update(); });
    frame_ = juce::VBlankAttachment(this, [this] { frame(); });
    refresh();
}

// First everything that can call back into the view is stopped: the frames, both timers and the
// subscription. Only then does the sheet close, since its pages commit to the store, and the
// publication that follows must not start a refresh() during destruction. The viewport lets go of
// the column before the members go.
AUv3MonitorView::~AUv3MonitorView() {
    frame_ = juce::VBlankAttachment();
    pillTick_.cancel();
    timedLooks_.cancel();
    storeChanges_ = Subscription();
    if (sheet_) sheet_->close();
    sheet_.reset();
    viewport_.setViewedComponent(nullptr, false);
    --liveViews;
}

// An empty value closes the sheet. The sheet's own `done` comes through here too, so that
// activeSheet_ never stays behind what is on screen.
void AUv3MonitorView::setActiveSheet(std::optional<SheetDestination> sheet) {
    activeSheet_ = sheet;
    refresh();
}

// activeSheet_ is what is wanted, shownSheet_ what was last built. While they agree, an open sheet
// only reads its values again; when they differ, the old sheet is closed and the wanted one built,
// which also covers going from one sheet straight to the other.
void AUv3MonitorView::syncSheet() {
    if (activeSheet_ == shownSheet_) {
        if (sheet_) sheet_->refresh();
        return;
    }
    // Set before the old sheet closes: the call that comes back in from a commit must find the two
    // equal. By then sheet_ has been moved from and is null, so that inner call does not refresh
    // the sheet that is closing.
    shownSheet_ = activeSheet_;
    // A sheet covers the editor: assistive technology finds only the sheet.
    viewport_.setAccessible(!activeSheet_);
    if (auto closing = std::move(sheet_)) {
        // Its pages commit while every component still exists; a commit publishes, which runs
        // this again, and finds nothing left to do.
        closing->close();
        removeChildComponent(closing.get());
    }
    if (!activeSheet_) return;
    auto& store = services_.store;
    auto done = [this] { setActiveSheet(std::nullopt); };
    if (*activeSheet_ == SheetDestination::settings) {
        // The binding reads from the store at each call instead of holding a copy, so a page sees
        // changes made elsewhere, such as a restore by the host.
        SettingsBinding binding{[&store]() -> const AUv3MonitorSettings& { return store.monitorSettings(); },
                                [&store](const AUv3MonitorSettings& settings) { store.updateMonitorSettings(settings); }};
        sheet_ = std::make_unique<SheetHost>(std::make_unique<AUv3MonitorSettingsView>(binding, &services_.scheduler), std::vector{SheetHost::Detent::large}, done);
    } else {
        const auto variant = variant_;
        // The selection is not stored by itself: it is derived from the settings on each read, and
        // merged into the store's current settings on each write, so that settings changed in the
        // meantime are kept.
        visible_channels::SelectionBinding binding{
            [&store, variant] { return visible_channels::selectionFromSettings(store.monitorSettings(), variant); },
            [&store](const MonitorChannelSelection& selection) {
                store.updateMonitorSettings(visible_channels::settingsWithSelection(store.monitorSettings(), selection));
            }};
        sheet_ = std::make_unique<SheetHost>(std::make_unique<MonitorChannelSelectionView>(binding, variant != AUv3ProductVariant::inspector),
                                             std::vector{SheetHost::Detent::medium, SheetHost::Detent::large}, done);
    }
    addAndMakeVisible(*sheet_);
    sheet_->setBounds(getLocalBounds());
    // JUCE expects a component to be showing before it takes the keyboard, which is not so while
    // the view is off screen.
    if (sheet_->isShowing()) sheet_->grabKeyboardFocus();
}

// Some actions change only this view's flags, which no publication reports, so the refresh() here
// is what shows them. When the store publishes during the action, the same refresh() clears
// pending_ and the next frame has nothing left to do.
void AUv3MonitorView::act(std::function<void()> action) {
    action();
    refresh();
}

// Looks through the direct children of the header first, then of the selector card, and takes the
// first whose title or name is the label. Gives null when there is none; hidden controls are found
// as well.
juce::Component* AUv3MonitorView::control(const juce::String& label) {
    for (auto* parent : std::initializer_list<juce::Component*>{header_.get(), selectorCard_.get()}) {
        for (auto* child : parent->getChildren()) {
            if (child->getTitle() == label || child->getName() == label) return child;
        }
    }
    return nullptr;
}

// The values are matched to the fields of Conditions by position. A held note counts like
// reception, so the third condition stays true through a long chord that sends nothing new.
StatusPillModel::Conditions AUv3MonitorView::pillConditions() const {
    const auto& store = services_.store;
    return {store.state().isPaused, store.state().observedDroppedHostMIDIEventCount > 0,
            store.isReceivingHostMIDI() || store.hasHeldNotes(), store.statusText()};
}

// Uses the compact form chosen by the last layOut(), so it has to run after that when the width
// changes. The pill's tick calls it by itself, with nothing but the time having moved on.
void AUv3MonitorView::updatePill() {
    const double now = StatusPillModel::sampledSeconds(services_.store.clock().now().secondsSinceReferenceDate);
    pill_.setModel(StatusPillModel::make(pillConditions(), now, arrangement_.compactPill, services_.reduceMotion));
}

// The pill's tick runs while it breathes (waiting, with motion) and stops while it stands still.
void AUv3MonitorView::syncPillTick() {
    // Judged by the model that updatePill() has just set, so that must come first. A tick already
    // running is left alone: started anew at each refresh, it could be put off for as long as
    // refreshes come faster than every 80 ms.
    const bool breathing = pill_.model().waiting && !services_.reduceMotion;
    if (breathing && !pillTick_.isActive()) {
        pillTick_ = services_.scheduler.repeatEvery(80ms, [this] { updatePill(); });
    } else if (!breathing && pillTick_.isActive()) {
        pillTick_.cancel();
    }
}

// Some looks change merely because time passes, with no publication to report it. This finds the
// soonest such moment and sets one timer for it; the update() it causes leads to a refresh, which
// sets the next. It runs after refreshPanel(), which works out matrixActivityChangesAt_.
void AUv3MonitorView::syncTimedLooks() {
    const auto& store = services_.store;
    std::optional<WallTime> next = store.receivingChangesAt();
    if (variant_ == AUv3ProductVariant::inspector) {
        const auto& activity = snapshot_.channelState.activityTimestamp;
        if (snapshot_.isFresh && activity) keepSooner(next, *activity + SelectedChannelMonitorSnapshot::freshForSeconds);
    } else {
        keepSooner(next, matrixActivityChangesAt_);
    }
    // The timer already waits for this very time, so it is kept and not set again at every
    // refresh.
    if (next == timedLooksAt_ && timedLooks_.isActive()) return;
    timedLooks_.cancel();
    timedLooksAt_ = next;
    if (!next) return;
    // At the time itself; should a look still tell otherwise there (the rules' bounds, rounding),
    // a microsecond later.
    const std::chrono::duration<double> wait(std::max(*next - store.clock().now(), 0.0));
    // Rounded up so that the timer does not fire before the change it waits for. A time 2.5 s
    // ahead waits 2.5 s; one that passed 0.3 s ago becomes 0 above and waits 1 µs here.
    const auto delay = std::max<Duration>(std::chrono::ceil<Duration>(wait), 1us);
    timedLooks_ = services_.scheduler.postAfter(delay, [this] { update(); });
}

// Runs at the display's refresh and also from the editor's hostFrame(). A second call in the same
// frame costs only the check, as refresh() has cleared pending_.
void AUv3MonitorView::frame() {
    if (pending_) refresh();
}

// On screen, a hundred publications between two frames set the same flag a hundred times and lead
// to one refresh().
void AUv3MonitorView::update() {
    pending_ = true;
    // Off screen there are no frames: the parts follow at once. An open sheet's fields follow at
    // once too: what it shows is committed from them.
    if (getPeer() == nullptr) {
        refresh();
    } else if (sheet_) {
        syncSheet();
    }
}

void AUv3MonitorView::refresh() {
    // Cleared first, so that a publication arising during the pass, such as a sheet's commit at
    // its end, can mark the view again and get a frame of its own.
    pending_ = false;
    auto& store = services_.store;
    const auto& state = store.state();
    const auto& settings = state.monitorSettings;
    const bool inspector = variant_ == AUv3ProductVariant::inspector;
    const bool paused = state.isPaused;
    // The symbol shows what a click will do, not the present state: play while paused.
    pause_.setSymbol(paused ? "play.fill" : "pause.fill");
    pause_.setLook(paused ? accentSet(MIDIPalette::green086(), 0.12, 0.45, 0.16) : accentSet(MIDIPalette::orange(), 0.12, 0.45, 0.0),
                   paused ? "Resume host MIDI monitoring" : "Pause host MIDI monitoring");
    clear_.setLook(accentSet(MIDIPalette::blue(), 0.12, 0.45, 0.2), "Clear AUv3 monitor state");
    panic_.setLook(accentSet(MIDIPalette::yellow(), 0.14, 0.58, 0.16), "Send MIDI panic");
    const bool settingsShown = activeSheet_ == SheetDestination::settings;
    settings_.setLook(settingsShown ? accentSet(MIDIPalette::green086(), 0.12, 0.42, 0.0)
                                    : PluginButtonColours{withOpacity(MIDIPalette::white92(), 0.72), juce::Colours::white.withAlpha(0.035f),
                                                          juce::Colours::white.withAlpha(0.11f), {}},
                      "Open settings");
    channels_.setFace(ChannelSelectorFace::make(variant_, state.core.selectedChannelNumber, settings.visibleChannels),
                      inspector && channelSelectorExpanded_);
    channels_.setLook(PluginButtonColours::quiet(), inspector ? "Viewing channel " + juce::String(state.core.selectedChannelNumber) : juce::String("Choose visible channels"));
    const bool allOn = state.isAllChannelsModeEnabled;
    // With all channels monitored the inspector has no single channel to choose, so the selector's
    // button is off and dimmed. The matrix variants keep it enabled.
    channels_.setEnabled(!(inspector && allOn));
    channels_.setAlpha(inspector && allOn ? 0.58f : 1.0f);
    all_.setLook(allOn ? PluginButtonColours::chosen() : PluginButtonColours::quiet(),
                 allOn ? "Disable All Channels monitoring" : "Enable All Channels monitoring");
    // Without a notification, so that showing the store's state is not taken for a change made by
    // the user.
    all_.setToggleState(allOn, juce::dontSendNotification);
    const bool horizontal = settings.multiChannelLayout == MultiChannelMonitorLayout::horizontal;
    // The face names the layout in use, while the label below names what a click switches to. The
    // order button is made the same way.
    layout_.setContent(horizontal ? "rectangle.split.2x1" : "rectangle.split.1x2", horizontal ? "Horizontal" : "Vertical");
    layout_.setLook(PluginButtonColours::quiet(), horizontal ? "Switch to Vertical layout" : "Switch to Horizontal layout");
    const bool forward = settings.channelOrder == AUv3ChannelOrder::forward;
    order_.setContent("arrow.left.arrow.right", toJuce(forward ? "Ch. \u2192" : "Ch. \u2190"));
    order_.setLook(PluginButtonColours::quiet(), forward ? "Switch to Reverse channel order" : "Switch to Forward channel order");
    for (int channel = 1; channel <= 16; ++channel) {
        const bool selected = channel == state.core.selectedChannelNumber;
        channelButtons_[static_cast<std::size_t>(channel - 1)]->setLook(
            selected ? PluginButtonColours::chosen() : PluginButtonColours::quiet(),
            "Channel " + juce::String(channel));
    }
    droppedCount_ = state.observedDroppedHostMIDIEventCount;
    // At zero the old text stays, as the layout hides the line then.
    if (droppedCount_ > 0) static_cast<DroppedLine&>(*dropped_).setCount(droppedCount_);
    // The snapshot is read before the key is made, because the inspector's height depends on it.
    // The panel is fed after the layout, because the matrix needs the area and width set there.
    readPanel();
    if (laidOut_ != layoutKey()) layOut();
    refreshPanel();
    updatePill();
    syncPillTick();
    syncTimedLooks();
    syncSheet();
}

// Follows the tail of refresh() with the values that depend on the size. It leaves pending_ alone,
// so a publication still waiting gets its full refresh at the next frame.
void AUv3MonitorView::resized() {
    if (sheet_) sheet_->setBounds(getLocalBounds());
    readPanel();
    if (laidOut_ != layoutKey()) layOut();
    refreshPanel();
    updatePill();  // its form follows the width
    syncPillTick();
    syncTimedLooks();
}

// Only the inspector works from a snapshot; the matrix reads the store's channel states in
// refreshPanel().
void AUv3MonitorView::readPanel() {
    if (variant_ == AUv3ProductVariant::inspector) snapshot_ = services_.store.selectedChannelSnapshot();
}

// Holds the inputs that decide the layout; anything new that layOut() depends on must be added
// here, or a change of it would not move anything. The warning counts as shown or not: the first
// dropped event lays the column out again, the second only changes the text. Fields of the other
// variant keep their defaults.
AUv3MonitorView::LayoutKey AUv3MonitorView::layoutKey() {
    const auto& store = services_.store;
    const auto& state = store.state();
    LayoutKey key;
    key.width = getWidth();
    key.height = getHeight();
    key.dropped = state.observedDroppedHostMIDIEventCount > 0;
    if (variant_ == AUv3ProductVariant::inspector) {
        key.selectorShown = channelSelectorExpanded_;
        key.fillsHeight = state.isAllChannelsModeEnabled;
        // The panel's natural height follows its rows (watched controllers, listed events).
        if (!key.fillsHeight) {
            const float width = f(monitor_view::contentWidth(variant_, key.width));
            // Measuring is repeated only for another width or other contents. The key is made at
            // every refresh and again inside layOut(), which then finds the height already
            // measured.
            if (!naturalHeight_ || naturalHeight_->width != width || !(naturalHeight_->snapshot == snapshot_)) {
                naturalHeight_ = NaturalHeight{snapshot_, width, SelectedChannelMonitorModel::naturalHeight(snapshot_, width)};
            }
            key.inspectorHeight = naturalHeight_->height;
        }
    } else {
        key.watchedControllers = state.monitorSettings.watchedCCNumbers.size();
    }
    return key;
}

void AUv3MonitorView::layOut() {
    const auto key = layoutKey();
    laidOut_ = key;
    const bool inspector = variant_ == AUv3ProductVariant::inspector;
    const double width = getWidth();
    const double height = getHeight();
    contentWidth_ = monitor_view::contentWidth(variant_, width);
    arrangement_ = ToolbarArrangement::choose(variant_, contentWidth_);
    const float cw = f(contentWidth_);
    const float icon = f(ToolbarArrangement::iconWidth(variant_));
    const float spacing = inspector ? 4.0f : 6.0f;
    const float transportSpacing = inspector ? 2.0f : 6.0f;
    const float pillWidth = arrangement_.compactPill ? services_.metrics.compactStatusPillWidth : services_.metrics.fullStatusPillWidth;
    const int m = StatusPillView::glowMargin;
    // Every card stands at the column's left edge, the column centred when narrower than the editor.
    const int padding = variant_ == AUv3ProductVariant::matrix16 ? 6 : 10;
    // An editor 800 wide with content of 600 starts the column at 100. At 610 the halves would be
    // 5, so the padding of 10 is used instead.
    const float columnX = f(std::max(padding, static_cast<int>((width - contentWidth_) / 2.0)));

    // Header card: rows of controls inside 6 × 5 padding.
    const float inner = cw - 12.0f;
    float y = 5.0f;
    const auto place = [](juce::Component& c, float x, float top, float w, float h) { c.setBounds(juce::Rectangle<float>(x, top, w, h).toNearestInt()); };
    const auto placeTransport = [&](float x, float top) {
        place(pause_, x, top, icon, 28);
        place(clear_, x + icon + transportSpacing, top, icon, 28);
        place(panic_, x + 2 * (icon + transportSpacing), top, icon, 28);
        return x + 3 * icon + 2 * transportSpacing;
    };
    // The component is larger than the pill by the glow's margin on every side, so the glow can be
    // drawn within its own bounds while the pill itself stands where asked.
    const auto placePill = [&](float x, float top, float w) { pill_.setBounds(juce::Rectangle<float>(x, top, w, 28).toNearestInt().expanded(m)); };
    const float selectorWidth = inspector ? 96.0f : 112.0f;
    const auto placeChannelControls = [&](float x, float top) {
        place(channels_, x, top, selectorWidth, 28);
        if (inspector) {
            place(all_, x + selectorWidth + 4.0f, top, 44, 28);
        } else {
            place(layout_, x + selectorWidth + 6.0f, top, 92, 28);
            place(order_, x + selectorWidth + 6.0f + 92 + 6.0f, top, 90, 28);
        }
    };
    if (arrangement_.oneRow) {
        placePill(6.0f, y, pillWidth);
        placeTransport(6.0f + pillWidth + spacing, y);
        place(settings_, 6.0f + inner - icon, y, icon, 28);
        // The channel controls are set from the right edge, so their total width is needed first:
        // 96 + 4 + 44 = 144 in the inspector, 112 + 6 + 92 + 6 + 90 = 306 in the matrix variants.
        // These sums must match placeChannelControls().
        const float controls = inspector ? selectorWidth + 4.0f + 44.0f : selectorWidth + 6.0f + 92.0f + 6.0f + 90.0f;
        placeChannelControls(6.0f + inner - icon - spacing - controls, y);
        y += 28.0f;
    } else {
        if (arrangement_.statusInOneLine) {
            placePill(6.0f, y, pillWidth);
            placeTransport(6.0f + pillWidth + 4.0f, y);
            place(settings_, 6.0f + inner - icon, y, icon, 28);
            y += 28.0f;
        } else {
            placePill(6.0f, y, services_.metrics.compactStatusPillWidth);
            place(settings_, 6.0f + inner - icon, y, icon, 28);
            y += 28.0f + 5.0f;
            placeTransport(6.0f, y);
            y += 28.0f;
        }
        y += 5.0f;
        if (arrangement_.matrixControlsInOneLine) {
            placeChannelControls(6.0f, y);
            y += 28.0f;
        } else {
            place(channels_, 6.0f, y, selectorWidth, 28);
            y += 28.0f + 5.0f;
            place(layout_, 6.0f, y, 92, 28);
            place(order_, 6.0f + 92 + 6.0f, y, 90, 28);
            y += 28.0f;
        }
    }
    // One row gives 5 + 28 + 5 = 38, two rows 71, three 104 and four 137.
    const float headerHeight = y + 5.0f;

    // The column.
    float columnY = 10.0f;
    header_->setBounds(juce::Rectangle<float>(columnX, columnY, cw, headerHeight).toNearestInt());
    columnY += headerHeight + 6.0f;
    const bool selectorShown = key.selectorShown;
    selectorCard_->setVisible(selectorShown);
    if (selectorShown) {
        // Four columns with three gaps of 4 inside a padding of 5: a card 260 wide has cells of
        // 59.5. Channel 6 has i = 5, so column 1 and row 1, and stands at x 68.5 and y 31. The row
        // step of 26 is the cell's 22 plus a gap.
        const float cell = (cw - 10.0f - 3 * 4.0f) / 4.0f;
        for (int i = 0; i < 16; ++i) {
            place(*channelButtons_[static_cast<std::size_t>(i)], 5.0f + static_cast<float>(i % 4) * (cell + 4.0f),
                  5.0f + static_cast<float>(i / 4) * 26.0f, cell, 22);
        }
        const float cardHeight = 5.0f + 4 * 22.0f + 3 * 4.0f + 5.0f;
        selectorCard_->setBounds(juce::Rectangle<float>(columnX, columnY, cw, cardHeight).toNearestInt());
        columnY += cardHeight + 6.0f;
    }
    const bool dropped = key.dropped;
    // The warning stands below the panel, so its height and gap are taken off before the panel is
    // measured.
    const float droppedHeight = dropped ? 28.0f + 6.0f : 0.0f;
    float panelHeight = 0.0f;
    if (inspector) {
        const float panelWidth = cw + 2.0f * SelectedChannelMonitorView::glowMargin;
        if (key.fillsHeight) {
            // Makes the column exactly as high as the editor: at 600 with a header of 38, columnY
            // is 54 and the panel 536, which ends at 590, and the bottom padding makes 600. With
            // the warning the panel gets 502 and the end is the same. In a low window the minimum
            // wins and the column scrolls.
            panelHeight = std::max(f(height - 20.0) - columnY + 10.0f - droppedHeight, SelectedChannelMonitorModel::minimumEventSectionHeight + 14.0f);
        } else {
            panelHeight = key.inspectorHeight;
        }
        // Moved out and enlarged by the glow's margin, so that the panel's card itself still lines
        // up with the header.
        inspector_.setBounds(juce::Rectangle<float>(columnX - f(SelectedChannelMonitorView::glowMargin), columnY - f(SelectedChannelMonitorView::glowMargin),
                                                    panelWidth, panelHeight + 2.0f * SelectedChannelMonitorView::glowMargin)
                                 .toNearestInt());
    } else {
        // The rest of the column, measured: the padding, the header, the spacings, the warning and the
        // panel's own title line and padding.
        const double frame = MultiChannelMonitorModel::panelHeightFor(0.0);
        const double rest = columnY + droppedHeight + 10.0 + frame;
        // The panel's own frame is counted in `rest`, so the result is the matrix's share alone;
        // panelHeightFor() adds the frame again for the component's bounds. The share is kept in
        // matrixArea_ for the inputs.
        const double area = monitor_view::matrixPanelHeight(key.watchedControllers, height, rest);
        matrixArea_ = f(area);
        panelHeight = f(MultiChannelMonitorModel::panelHeightFor(area));
        matrix_.setBounds(juce::Rectangle<float>(columnX, columnY, cw, panelHeight).toNearestInt());
    }
    columnY += panelHeight;
    dropped_->setVisible(dropped);
    if (dropped) {
        columnY += 6.0f;
        dropped_->setBounds(juce::Rectangle<float>(columnX, columnY, cw, 28).toNearestInt());
        columnY += 28.0f;
    }
    pill_.backdropChanged();  // the card's face under it may have grown
    viewport_.setBounds(getLocalBounds());
    // Rounded up so that a fraction of a unit is not cut off the bottom padding. The column is at
    // least as wide as the editor.
    column_.setBounds(0, 0, std::max(getWidth(), static_cast<int>(contentWidth_) + 2 * padding), static_cast<int>(std::ceil(columnY + 10.0f)));
}

// The panel's values: the inspector's snapshot, or the matrix's inputs when anything its model reads
// changed (the states, the settings, or a channel's activity passing from fresh to recent to idle).
void AUv3MonitorView::refreshPanel() {
    auto& store = services_.store;
    const auto& state = store.state();
    const auto& settings = state.monitorSettings;
    if (variant_ == AUv3ProductVariant::inspector) {
        inspector_.setSnapshot(snapshot_, services_.metrics.panelCornerRadius, std::nullopt, state.isAllChannelsModeEnabled);
        return;
    }
    MultiChannelMonitorInputs in;
    in.channelNumbers = monitor_view::multiChannelChannelNumbers(settings, variant_);
    in.visualNow = store.clock().now();
    // One number for each channel, in the order of channelNumbers, joining its activity and its
    // freshness: activity 1 gives 3 when fresh and 2 when not, so no two combinations share a
    // number.
    std::vector<int> activities;
    matrixActivityChangesAt_.reset();
    for (const auto channel : in.channelNumbers) {
        const auto found = state.core.channelStates.find(channel);
        // A channel the store holds no state for is passed on as null.
        const ChannelState* channelState = found == state.core.channelStates.end() ? nullptr : &found->second;
        // A held channel is fresh or not as well.
        activities.push_back(2 * static_cast<int>(monitor_channel::activity(channelState, in.visualNow)) +
                             (monitor_channel::isFresh(channelState, in.visualNow) ? 1 : 0));
        keepSooner(matrixActivityChangesAt_, monitor_channel::activityChangesAt(channelState, in.visualNow));
    }
    // The time of the next change was collected above, before this return, so the timer stays
    // right even when the matrix is left as it is. The channel states, the largest comparison,
    // come last.
    if (matrixShown_ && matrixShown_->area == matrixArea_ && matrixShown_->width == matrix_.getWidth() && matrixShown_->activities == activities &&
        matrixShown_->settings == settings && matrixShown_->states == state.core.channelStates) {
        return;
    }
    // With the same settings, place and width, a channel whose state and look stayed reads as before:
    // its card is not made again.
    std::vector<std::int64_t> unchanged;
    // Equal settings give the same channels in the same order, so index i means the same channel
    // in both lists of activities.
    const bool sameFrame = matrixShown_ && matrixShown_->area == matrixArea_ && matrixShown_->width == matrix_.getWidth() &&
                           matrixShown_->settings == settings && matrixShown_->activities.size() == activities.size();
    if (sameFrame) {
        for (std::size_t i = 0; i < in.channelNumbers.size(); ++i) {
            const auto channel = in.channelNumbers[i];
            const auto before = matrixShown_->states.find(channel);
            const auto now = state.core.channelStates.find(channel);
            const bool beforeFound = before != matrixShown_->states.end();
            const bool nowFound = now != state.core.channelStates.end();
            // A channel absent both times counts as unchanged; one that has appeared or gone does
            // not. With 16 channels shown and only channel 3 playing, the other 15 keep their
            // cards once their own activity has settled.
            if (matrixShown_->activities[i] == activities[i] && beforeFound == nowFound && (!nowFound || before->second == now->second)) {
                unchanged.push_back(channel);
            }
        }
    }
    if (!matrixShown_) matrixShown_.emplace();
    matrixShown_->area = matrixArea_;
    matrixShown_->width = matrix_.getWidth();
    matrixShown_->settings = settings;
    // Must come after the comparison above, which still needs the states of the last pass.
    keepStates(matrixShown_->states, state.core.channelStates);
    matrixShown_->activities = std::move(activities);
    const auto watched = store.watchedControllerDefinitions();
    in.title = monitor_view::matrixTitle(settings.visibleChannels);
    in.layout = settings.multiChannelLayout;
    // Points into the store's own map and copies nothing, so it follows that map and is valid only
    // as long as the map is.
    in.channelStates = &state.core.channelStates;
    in.meters.watchedControllers = watched;
    in.meters.showEmptyCCRows = true;
    in.meters.sourcePitchBendRange = settings.sourcePitchBendRange;
    in.meters.pitchBendMeterDisplayRange = settings.pitchBendMeterDisplayRange;
    in.meters.usesAdvancedPitchBendMeterScaling = settings.advancedPitchBendMeterScalingEnabled;
    in.meters.controllerLabel = [&store](const MIDIControllerDefinition& d) {
        return shortControllerLabel(d.number, store.monitorSettings().watchedCCLabelStyle);
    };
    // Matched by position: notes, controllers, programs, pitch bend, pressure, system. All are
    // flags, so two in the wrong order would still compile.
    in.eventDisplayFilters = {settings.showNoteEvents,    settings.showControlChangeEvents, settings.showProgramChangeEvents,
                              settings.showPitchBendEvents, settings.showPressureEvents,     settings.showSystemEvents};
    in.panelHeight = matrixArea_;
    in.panelCornerRadius = services_.metrics.panelCornerRadius;
    in.presentation = MultiChannelMonitorPresentation::matrixAU;
    if (variant_ == AUv3ProductVariant::matrix16) in.horizontalMetrics = MultiChannelMonitorHorizontalMetrics{100, 120, 8, 132, true};
    in.channelLabel = [&store](std::int64_t channel) { return lookupChannelLabel(channel, store.monitorSettings().channelLabels); };
    in.eventDisplayText = [&store](const MIDIEvent& event) {
        return AUv3MonitorStore::eventTypeLabel(event, store.monitorSettings().sourcePitchBendRange);
    };
    // With another area, width or settings any card may read differently, so none is named as
    // unchanged.
    if (!sameFrame) {
        matrix_.setInputs(std::move(in));
        return;
    }
    // The test refers to the local list and is valid only during this call; it must not be kept.
    matrix_.setInputs(std::move(in), [&unchanged](std::int64_t channel) { return std::find(unchanged.begin(), unchanged.end(), channel) != unchanged.end(); });
}

// The view is declared opaque, so it has to cover every pixel itself. The pill's backdrop uses the
// same fill.
void AUv3MonitorView::paint(juce::Graphics& g) { g.fillAll(MIDIPalette::dark035()); }

} // namespace torvane
