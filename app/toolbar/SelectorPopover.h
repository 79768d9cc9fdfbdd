#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/toolbar/SelectorOptions.h"
#include "app/toolbar/ToolbarDropdownRow.h"
#include "ui/KeylessViewport.h"

namespace torvane {

enum class SelectorPopoverKind { input, clockSource, panicDestination };

// What a selector popover shows, worked out from the engine and the main view's state: its heading,
// the section headers, dividers and rows of its list (the panic popover's two fixed rows above the
// scrolling part, or its "No MIDI outputs" card), the row to centre when it opens and the keyboard
// highlight, centred whenever it moves onto a row of the scrolling list.
struct SelectorPopoverModel {
    struct Item {
        enum class Kind { sectionHeader, divider, row, placeholder };
        Kind kind = Kind::row;
        std::string text;  // header or placeholder text; the row's id for a row
        ToolbarDropdownRow row;
        friend bool operator==(const Item&, const Item&) = default;
    };

    SelectorPopoverKind kind = SelectorPopoverKind::input;
    std::string heading;
    std::vector<Item> fixedItems;   // above the scrolling list
    std::vector<Item> listItems;
    std::optional<std::string> openingRowID;
    std::optional<std::string> highlightedRowID;
    double width = 0;
    double maxListHeight = 520;
    ResponsiveMetrics metrics;

    friend bool operator==(const SelectorPopoverModel&, const SelectorPopoverModel&) = default;

    static SelectorPopoverModel make(SelectorPopoverKind kind, const ContentActions& actions, const ResponsiveMetrics& metrics,
                                     std::optional<double> visibleScreenHeight);
};

// The content of a selector popover: the heading, the fixed rows and the list in a scrolling view
// capped at its height. Rows are painted by one list component; a click on a row chooses it.
class SelectorPopoverContent final : public juce::Component {
public:
    explicit SelectorPopoverContent(Scheduler& scheduler);
    ~SelectorPopoverContent() override;

    std::function<void(const std::string& rowID)> onChoose;

    // A new model: sizes and repaints the content (its call-out follows) when it differs from the
    // one shown; centres the opening row the first time and the highlight when it moved.
    void setModel(SelectorPopoverModel model);
    // How often the content and its list have painted.
    int paintCount() const { return paints_; }
    const SelectorPopoverModel& model() const { return model_; }
    juce::Viewport& viewport() { return viewport_; }

    void paint(juce::Graphics& g) override;
    void resized() override;
    void mouseUp(const juce::MouseEvent& event) override;

private:
    class List;

    float itemHeight(const SelectorPopoverModel::Item& item) const;
    float itemsHeight(const std::vector<SelectorPopoverModel::Item>& items) const;
    void centreOn(const std::string& rowID);

    Scheduler& scheduler_;
    SelectorPopoverModel model_;
    bool hasModel_ = false;
    KeylessViewport viewport_;
    std::unique_ptr<List> list_;
    int paints_ = 0;
    std::shared_ptr<SelectorPopoverContent*> alive_ = std::make_shared<SelectorPopoverContent*>(this);
};

} // namespace torvane
