#include "app/shell/MainWindow.h"

#include <cmath>

#include "ui/MIDIPalette.h"

namespace torvane {

MainWindow::MainWindow(RootServices services)
    : juce::DocumentWindow("Torvane", MIDIPalette::dark035(),
                           juce::DocumentWindow::minimiseButton | juce::DocumentWindow::closeButton),
      root_(std::make_unique<MIDIContentRootView>(std::move(services))) {
    setUsingNativeTitleBar(true);
    setResizable(true, false);
    root_->content().onLayoutRequest = [this](const TorvaneWindowLayoutRequest& request) { follow(request); };
    root_->content().isFullScreen = [this] { return isFullScreen(); };
    setContentNonOwned(root_.get(), false);
    const auto first = root_->content().actions().windowLayoutRequest();
    const auto size = first.fittedWindowSize();
    const auto area = visibleContentArea();
    setSize(std::min(static_cast<int>(std::ceil(size.width)), area.getWidth()),
            std::min(static_cast<int>(std::ceil(size.height)), area.getHeight()));
    centreWithSize(getWidth(), getHeight());
    follow(first);
    setVisible(true);
}

MainWindow::~MainWindow() {
    clearContentComponent();
    root_.reset();
}

void MainWindow::closeButtonPressed() { juce::JUCEApplication::getInstance()->systemRequestedQuit(); }

juce::Rectangle<int> MainWindow::visibleContentArea() const {
    const auto* display = juce::Desktop::getInstance().getDisplays().getDisplayForRect(getScreenBounds());
    auto area = display != nullptr ? display->userArea : juce::Rectangle<int>(0, 0, 1920, 1080);
    if (auto* peer = getPeer()) {
        if (const auto frame = peer->getFrameSizeIfPresent()) area = frame->subtractedFrom(area);
    }
    return area;
}

void MainWindow::fitTo(LayoutSize size) {
    if (isFullScreen()) return;
    const auto area = visibleContentArea();
    const int width = std::min(static_cast<int>(std::ceil(size.width)), area.getWidth());
    const int height = std::min(static_cast<int>(std::ceil(size.height)), area.getHeight());
    // Keep the top-left corner where it is, moved only as far as the screen needs.
    auto bounds = getBounds().withSize(width, height);
    bounds = bounds.constrainedWithin(area.expanded(0, 0));
    setBounds(bounds);
}

void MainWindow::follow(const TorvaneWindowLayoutRequest& request) {
    if (lastRequest_ == request) return;
    const auto minimum = request.minimumWindowSize();
    const auto area = visibleContentArea();
    setResizeLimits(std::min(static_cast<int>(std::ceil(minimum.width)), area.getWidth()),
                    std::min(static_cast<int>(std::ceil(minimum.height)), area.getHeight()), 32768, 32768);
    const bool inspectorChanged =
        lastRequest_ && (lastRequest_->visibleChannelCount == 1) != (request.visibleChannelCount == 1);
    const bool revisionRaised =
        lastRequest_ && (request.explicitLayoutRefitRevision > lastRequest_->explicitLayoutRefitRevision ||
                         request.preferredLayoutRefitRevision > lastRequest_->preferredLayoutRefitRevision);
    const bool tooSmall = getWidth() < minimum.width - 0.5 || getHeight() < minimum.height - 0.5;
    lastRequest_ = request;
    if (inspectorChanged || revisionRaised) {
        fitTo(request.fittedWindowSize());
    } else if (tooSmall) {
        fitTo({std::max<double>(getWidth(), minimum.width), std::max<double>(getHeight(), minimum.height)});
    }
}

} // namespace torvane
