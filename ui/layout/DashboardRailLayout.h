#pragma once

#include <string>
#include <vector>

#include "ui/layout/ChannelBoxMetrics.h"

namespace torvane {

// Where the label rail beside a row of channel strips puts its labels: "PCs", "Notes", one label
// per dashboard row and "Events", each at the height of the part of the boxes it names. Plain
// geometry from the strips' metrics; the rail's content (which rows, their texts and colours) is
// the grid's.
struct DashboardRailLayout {
    struct Label {
        std::string id;  // "programs", "notes", a row's id, "events"
        double y = 0;
        double height = 0;
        friend bool operator==(const Label&, const Label&) = default;
    };

    double topSpacer = 0;  // above the first label
    std::vector<Label> labels;
    double trailingPadding = 0;
    double notesFontBase = 9.6;  // 8 in a tiny box

    // The labels for the given dashboard row ids, in order.
    static DashboardRailLayout make(const ChannelBoxMetrics& metrics, const std::vector<std::string>& rowIDs);

    const Label* find(const std::string& id) const;
};

} // namespace torvane
