/*
 * Hosts a stack of pages in a panel that reaches the bottom of the window, under a bar with the
 * title, a back button and "Done". The last entry of pages_ is the one shown; showCurrentPage()
 * wires its callbacks, puts it in the viewport and lays it out. The host owns the pages and the
 * viewport only borrows them, so a page is detached before it is destroyed. Pages hear willHide()
 * before they go, which lets them commit drafts. "Done", Escape and a click outside the panel all
 * call done_, and closing is left to that callback.
 */
#include "audiounit/views/sheets/SheetHost.h"

#include "audiounit/views/sheets/SheetLook.h"
#include "ui/JuceText.h"
#include "ui/MIDIPalette.h"
#include "ui/PaintedText.h"
#include "ui/SymbolIcons.h"

namespace torvane {
namespace {

constexpr float maximumPanelWidth = 640.0f;
constexpr float largeTopInset = 10.0f;
constexpr float indicatorHeight = 14.0f;
constexpr float navigationBarHeight = 40.0f;
constexpr float cornerRadius = 12.0f;

// Tab and Shift+Tab as JUCE's; no part hands the keyboard on to a field of its own.
struct NoDefaultFieldTraverser final : juce::KeyboardFocusTraverser {
    // JUCE asks for a default component when a part that wants no keyboard is given the focus.
    // Null makes it try the parent instead of picking a text field inside that part.
    juce::Component* getDefaultComponent(juce::Component*) override { return nullptr; }
};

} // namespace

SheetHost::SheetHost(std::unique_ptr<SheetPage> root, std::vector<Detent> detents, std::function<void()> done)
    : detents_(std::move(detents)), detent_(detents_.empty() ? Detent::large : detents_.front()), done_(std::move(done)) {
    setWantsKeyboardFocus(true);
    setTitle("Sheet");
    viewport_.setScrollBarsShown(true, false);
    viewport_.setScrollBarThickness(6);
    // A click on the page takes the keyboard from no part of the sheet (see createKeyboardFocusTraverser).
    viewport_.setWantsKeyboardFocus(false);
    addAndMakeVisible(viewport_);
    donePiece_.describe("Done");
    donePiece_.setPressAction([this] { pressDone(); });
    backPiece_.setPressAction([this] { popPage(); });
    addAndMakeVisible(titlePiece_);
    addAndMakeVisible(donePiece_);
    addChildComponent(backPiece_);
    pages_.push_back(std::move(root));
    showCurrentPage();
}

SheetHost::~SheetHost() {
    // The pages get willHide() while the host is still whole, and the viewport then lets go of the
    // page before the members are destroyed.
    close();
    viewport_.setViewedComponent(nullptr, false);
}

void SheetHost::close() {
    if (closed_) return;
    // Set before the loop, so a repeated call, such as the destructor's after an earlier close,
    // does not notify the pages twice. The topmost page hears first.
    closed_ = true;
    for (auto it = pages_.rbegin(); it != pages_.rend(); ++it) (*it)->willHide();
}

void SheetHost::showCurrentPage() {
    auto& page = *pages_.back();
    page.push = [this](std::unique_ptr<SheetPage> next) { pushPage(std::move(next)); };
    page.relayout = [this] { layOutPage(); };
    // Passing false leaves ownership with pages_; the viewport must not delete the page.
    viewport_.setViewedComponent(&page, false);
    viewport_.setViewPosition(0, 0);
    layOutPage();
    titlePiece_.describe(toJuce(page.title()));
    // The back button carries the title of the page underneath, the one it leads to.
    if (pages_.size() > 1) backPiece_.describe(toJuce(pages_[pages_.size() - 2]->title()));
    backPiece_.setVisible(pages_.size() > 1);
    placeBarPieces();
    repaint();
}

void SheetHost::pushPage(std::unique_ptr<SheetPage> page) {
    // The page underneath stays alive with its state and gets no willHide(), since it is only
    // covered.
    pages_.push_back(std::move(page));
    showCurrentPage();
}

void SheetHost::popPage() {
    // The root page is never popped, so pages_.back() stays valid everywhere else.
    if (pages_.size() < 2) return;
    // The order matters: the page commits its drafts while still in place, the viewport releases
    // it, and only then does pop_back() destroy it.
    pages_.back()->willHide();
    viewport_.setViewedComponent(nullptr, false);
    pages_.pop_back();
    showCurrentPage();
    // While covered, this page missed every publication, because refresh() reaches only the
    // topmost page.
    pages_.back()->refresh();
}

void SheetHost::pressDone() {
    if (done_) done_();
}

// A publication changes values, not sizes: a page whose height changes asks for a layout itself.
void SheetHost::refresh() { pages_.back()->refresh(); }

void SheetHost::setDetent(Detent detent) {
    // A height the sheet was not given is ignored, so a sheet with a single detent keeps its size.
    if (detent == detent_ || std::find(detents_.begin(), detents_.end(), detent) == detents_.end()) return;
    detent_ = detent;
    resized();
    repaint();
}

juce::Rectangle<float> SheetHost::panelArea() const {
    const auto bounds = getLocalBounds().toFloat();
    const float width = std::min(bounds.getWidth(), maximumPanelWidth);
    // In a window 1000 by 600 the panel is 640 wide from x = 180. Large starts at y = 10 and is
    // 590 high; medium starts at 300 and is 300 high.
    const float top = detent_ == Detent::large ? largeTopInset : std::max(largeTopInset, bounds.getHeight() * 0.5f);
    return {bounds.getCentreX() - width * 0.5f, top, width, bounds.getHeight() - top};
}

juce::Rectangle<float> SheetHost::doneArea() const {
    const auto panel = panelArea();
    return {panel.getRight() - 72.0f, panel.getY() + indicatorHeight, 72.0f, navigationBarHeight};
}

juce::Rectangle<float> SheetHost::backArea() const {
    // An empty rectangle contains no point, so a click on the root page cannot hit a back button.
    if (pages_.size() < 2) return {};
    const auto panel = panelArea();
    return {panel.getX(), panel.getY() + indicatorHeight, 140.0f, navigationBarHeight};
}

void SheetHost::resized() {
    const auto panel = panelArea();
    // The viewport is sized first because layOutPage() takes the page's width from it.
    viewport_.setBounds(panel.withTrimmedTop(indicatorHeight + navigationBarHeight).toNearestInt());
    layOutPage();
    placeBarPieces();
}

void SheetHost::placeBarPieces() {
    const auto panel = panelArea();
    titlePiece_.setBounds(juce::Rectangle<float>(panel.getX(), panel.getY() + indicatorHeight, panel.getWidth(), navigationBarHeight)
                              .reduced(150.0f, 0.0f)
                              .toNearestInt());
    donePiece_.setBounds(doneArea().toNearestInt());
    backPiece_.setBounds(backArea().toNearestInt());
}

void SheetHost::layOutPage() {
    auto& page = *pages_.back();
    // Room for the scroll bar is set aside whether it shows or not, so the page does not rewrap
    // when the bar appears.
    const float width = static_cast<float>(viewport_.getWidth() - viewport_.getScrollBarThickness());
    const float height = page.contentHeight(width);
    // Rounding up keeps the last fraction of the content: a height of 700.2 becomes 701.
    page.setSize(static_cast<int>(width), static_cast<int>(std::ceil(height)));
}

void SheetHost::paint(juce::Graphics& g) {
    g.fillAll(juce::Colours::black.withAlpha(0.5f));
    const auto panel = panelArea();
    juce::Path shape;
    // Only the top corners are rounded, and the shape runs one radius past the bottom so that its
    // lower outline falls outside the window.
    shape.addRoundedRectangle(panel.getX(), panel.getY(), panel.getWidth(), panel.getHeight() + cornerRadius, cornerRadius, cornerRadius,
                              true, true, false, false);
    g.setColour(MIDIPalette::dark035());
    g.fillPath(shape);
    g.setColour(juce::Colours::white.withAlpha(0.08f));
    g.strokePath(shape, juce::PathStrokeType(1.0f));

    // The drag indicator, where a sheet with two heights can be pulled up or down.
    if (detents_.size() > 1) {
        g.setColour(juce::Colours::white.withAlpha(0.32f));
        g.fillRoundedRectangle(juce::Rectangle<float>(36.0f, 5.0f).withCentre({panel.getCentreX(), panel.getY() + 7.0f}), 2.5f);
    }
    const auto bar = juce::Rectangle<float>(panel.getX(), panel.getY() + indicatorHeight, panel.getWidth(), navigationBarHeight);
    sheet_look::line(g, pages_.back()->title(), 13.0f, FontWeight::semibold, MIDIPalette::white92(), bar.reduced(150.0f, 0.0f),
                     juce::Justification::centred, 0.8f);
    sheet_look::line(g, "Done", 13.0f, FontWeight::bold, MIDIPalette::green086(), doneArea().withTrimmedRight(14.0f),
                     juce::Justification::centredRight);
    if (pages_.size() > 1) {
        const auto back = backArea();
        SymbolIcons::draw(g, "chevron.left", juce::Rectangle<float>(10.0f, 14.0f).withCentre({back.getX() + 17.0f, back.getCentreY()}),
                          MIDIPalette::green086());
        sheet_look::line(g, pages_[pages_.size() - 2]->title(), 13.0f, FontWeight::regular, MIDIPalette::green086(),
                         back.withTrimmedLeft(27.0f), juce::Justification::centredLeft, 0.8f);
    }
    g.setColour(juce::Colours::white.withAlpha(0.08f));
    g.fillRect(juce::Rectangle<float>(panel.getX(), bar.getBottom() - 1.0f, panel.getWidth(), 1.0f));
}

bool SheetHost::keyPressed(const juce::KeyPress& key) {
    if (key == juce::KeyPress::escapeKey) {
        pressDone();
        return true;
    }
    return false;
}

std::unique_ptr<juce::ComponentTraverser> SheetHost::createKeyboardFocusTraverser() {
    return std::make_unique<NoDefaultFieldTraverser>();
}

void SheetHost::mouseDown(const juce::MouseEvent& event) {
    const auto panel = panelArea();
    // The grip is the top 20 points of the panel, 14 for the indicator strip and 6 of the bar
    // below it, and exists only when there is more than one height.
    draggingIndicator_ = detents_.size() > 1 && event.position.y >= panel.getY() && event.position.y < panel.getY() + indicatorHeight + 6.0f &&
                         panel.contains(event.position);
}

void SheetHost::mouseDrag(const juce::MouseEvent& event) {
    if (!draggingIndicator_) return;
    // The distance is counted from the press, so one drag can switch both ways: more than 30 up
    // gives large, more than 30 down gives medium, and anything between changes nothing.
    const float distance = static_cast<float>(event.getDistanceFromDragStartY());
    if (distance < -30.0f) setDetent(Detent::large);
    if (distance > 30.0f) setDetent(Detent::medium);
}

void SheetHost::mouseUp(const juce::MouseEvent& event) {
    // A press that began on the grip ends here even if it never moved, and a drag begun elsewhere
    // does not count as a click on a button or outside the panel.
    if (draggingIndicator_ || event.mouseWasDraggedSinceMouseDown()) {
        draggingIndicator_ = false;
        return;
    }
    // "Done", the back button, or a click on the dimmed editor around the sheet, which dismisses it.
    if (doneArea().contains(event.position) || !panelArea().contains(event.position)) {
        pressDone();
    } else if (backArea().contains(event.position)) {
        popPage();
    }
}

} // namespace torvane
