#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ui/AccessiblePiece.h"

namespace torvane {

// A page of a sheet's navigation stack. It lays itself out for a width and tells its height; the
// host scrolls it.
class SheetPage : public juce::Component {
public:
    virtual std::string title() const = 0;
    // Sets the page's height for its width (called by the host after any change).
    virtual float contentHeight(float width) = 0;
    // The store published: show the new values, keeping focus, caret and scroll.
    virtual void refresh() {}
    // The page is about to go (popped, or the sheet closes): commit what is being edited. Called
    // while every component still exists.
    virtual void willHide() {}

    // Given by the host: pushes a page over this one; asks for a new layout.
    std::function<void(std::unique_ptr<SheetPage>)> push;
    std::function<void()> relayout;
};

// A sheet inside the editor: the editor dimmed, and over it a panel with the drag indicator, the
// navigation bar (back button named after the page below, centred title, "Done") and the current
// page in a scrolling viewport. Never a window or a modal loop. It takes the keyboard focus while
// shown; Escape is "Done". (In a host's window the host keeps its keys: HostKeyboardFocus gives them
// back at once.) The title, "Done" and the back button are there for assistive technology.
class SheetHost final : public juce::Component {
public:
    enum class Detent { medium, large };

    SheetHost(std::unique_ptr<SheetPage> root, std::vector<Detent> detents, std::function<void()> done);
    ~SheetHost() override;

    void refresh();
    // Before the host is removed: every page commits.
    void close();
    void pushPage(std::unique_ptr<SheetPage> page);
    void popPage();
    void pressDone();

    Detent detent() const { return detent_; }
    void setDetent(Detent detent);
    SheetPage& currentPage() { return *pages_.back(); }
    std::size_t depth() const { return pages_.size(); }
    juce::Viewport& viewport() { return viewport_; }
    juce::Rectangle<float> panelArea() const;
    juce::Rectangle<float> doneArea() const;
    juce::Rectangle<float> backArea() const;

    void paint(juce::Graphics& g) override;
    void resized() override;
    bool keyPressed(const juce::KeyPress& key) override;
    // Of the sheet and everything on it. A click on a part that takes no keys (the space between two
    // fields, a row around its field) gives no field the keyboard, which JUCE would give the part's
    // first field: it stays with the sheet, or with the field that has it.
    std::unique_ptr<juce::ComponentTraverser> createKeyboardFocusTraverser() override;
    void mouseDown(const juce::MouseEvent& event) override;
    void mouseDrag(const juce::MouseEvent& event) override;
    void mouseUp(const juce::MouseEvent& event) override;

private:
    void showCurrentPage();
    void layOutPage();
    void placeBarPieces();

    std::vector<std::unique_ptr<SheetPage>> pages_;
    std::vector<Detent> detents_;
    Detent detent_;
    std::function<void()> done_;
    juce::Viewport viewport_;
    AccessiblePiece titlePiece_{juce::AccessibilityRole::staticText};
    AccessiblePiece donePiece_{juce::AccessibilityRole::button};
    AccessiblePiece backPiece_{juce::AccessibilityRole::button};
    bool draggingIndicator_ = false;
    bool closed_ = false;
};

} // namespace torvane
