#pragma once

namespace torvane {

// An event list's height and row pitch, and how many rolling-event rows fit it.
struct MonitorRollingEventLayout {
    double eventAreaHeight = 0.0;
    double rowHeight = 0.0;
    double rowSpacing = 0.0;

    friend bool operator==(const MonitorRollingEventLayout&, const MonitorRollingEventLayout&) = default;

    static constexpr int maximumRows = 50;

    // (height − 10 + spacing) / max(row + spacing, 1), whole rows, 0...50; 0 for geometry that is not
    // a finite number.
    int visibleRowCount() const;
};

} // namespace torvane
