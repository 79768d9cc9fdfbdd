#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <optional>

#include "app/shell/MIDIContentRootView.h"
#include "app/log/JuceSaveFileChooser.h"
#include "app/settings/AlertSetupDialogPresenter.h"
#include "app/settings/UserSetupDialogs.h"
#include "ui/HoverTooltips.h"
#include "ui/KeyboardReturn.h"
#include "app/shell/MainWindowKeys.h"
#include "app/content/WindowAccessor.h"
#include "app/shell/WindowPinning.h"

namespace torvane {

// The one window, "Torvane": the native title bar with minimise and close, resizable, never
// maximised; it takes the size that shows its layout, keeps to the layout's minimum size and refits
// when asked to, when the single-channel inspector comes or goes, or when it became too small.
// It takes the keyboard back when a popover or menu it opened closes. Closing it quits.
class MainWindow final : public juce::DocumentWindow, private WindowHost {
public:
    explicit MainWindow(RootServices services);
    ~MainWindow() override;

    MIDIContentRootView& root() { return *root_; }
    void closeButtonPressed() override;
    // A later start of the application: the window comes back to the user, restored, in front and
    // with the keyboard.
    void showAgain();

    WindowAccessorCoordinator& accessor() { return accessor_; }
    MainWindowKeys& keys() { return *keys_; }
    bool isFloating() const { return pinning_.isAbove(); }
    const HoverTooltips& tooltips() const { return tooltips_; }

    void resized() override;
    // The screens or the scale changed: JUCE found the displays again.
    void parentSizeChanged() override;
    void visibilityChanged() override;

private:
    // The window as the accessor drives it.
    WindowRect frame() const override;
    WindowRect visibleFrame() const override;
    void setSizeLimits(LayoutSize minimum, LayoutSize maximum) override;
    void setFrame(WindowRect frame) override;
    bool isFullScreen() const override { return juce::DocumentWindow::isFullScreen(); }
    void setFloating(bool floating) override;
    void watchWindowState();
    // Takes in what the X server reported of the window's state.
    void readWindowState();

    std::unique_ptr<MIDIContentRootView> root_;
    WindowAccessorCoordinator accessor_;
    // Brings the keyboard back once a popover, menu or dialog of the window has closed.
    KeyboardReturn keyboardReturn_;
    std::unique_ptr<MainWindowKeys> keys_;
    std::unique_ptr<JuceSaveFileChooser> chooser_;
    std::unique_ptr<AlertSetupDialogPresenter> alerts_;
    std::unique_ptr<UserSetupDialogs> setupDialogs_;
    WindowPinning pinning_;
    int watchedConnection_ = -1;
    HoverTooltips tooltips_{600};
};

} // namespace torvane
