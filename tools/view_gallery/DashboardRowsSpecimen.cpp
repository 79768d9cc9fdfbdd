/*
 * Paints the same list of dashboard rows in three columns, one for each box size, so that a state
 * can be compared across sizes. Each column builds metrics from its box, and these set the width
 * and height of its rows. Nothing is kept between paints: x moves on by a column, y by a row.
 */
#include "tools/view_gallery/DashboardRowsSpecimen.h"

#include "app/channels/DashboardRowPainting.h"
#include "ui/MIDIPalette.h"

namespace torvane {
namespace {

// As wide as the widest box in the list, so no box is wider than its column.
constexpr float columnWidth = 220.0f;
constexpr float rowGap = 6.0f;
constexpr float padding = 12.0f;

// A box of each of the tiny, regular and large size classes.
struct SpecimenBox {
    LayoutSize size;
};
constexpr SpecimenBox boxes[] = {{{100, 110}}, {{120, 200}}, {{220, 320}}};

} // namespace

// The width is 3 * 220 + 4 * 12 = 708. The height is fixed, not derived: 12 of padding, fourteen
// rows and 13 gaps of 6 fit in 360 while a row is at most 19 high.
DashboardRowsSpecimen::DashboardRowsSpecimen() { setSize(static_cast<int>(3 * columnWidth + 4 * padding), 360); }

void DashboardRowsSpecimen::paint(juce::Graphics& g) {
    g.fillAll(MIDIPalette::dark095());
    using R = PitchBendDisplayRange;
    float x = padding;
    for (const SpecimenBox& box : boxes) {
        const ChannelBoxMetrics metrics{box.size, true, ResponsiveMetrics{ResponsiveMetrics::referenceSize, 1.0}};
        // The rows span the note section's content width, as in a box of that size.
        const float width = static_cast<float>(metrics.contentWidth());
        float y = padding;
        // Hands out the next row's area and moves y past it, so it must be called once for each
        // row, and the order of the calls below is the order on screen.
        const auto next = [&] {
            const auto area = juce::Rectangle<float>(x, y, width, static_cast<float>(metrics.dashboardRowHeight()));
            y += area.getHeight() + rowGap;
            return area;
        };
        const auto cyan = MIDIPalette::cyan();
        const auto orange = MIDIPalette::orange();
        paintDashboardRow(g, DashboardValueBarRow{"Velocity", 100, MIDIPalette::green086(), false, metrics, true, {}, {}}.model(), next());
        paintDashboardRow(g, DashboardValueBarRow{"Velocity", 0, MIDIPalette::green086(), false, metrics, true, {}, {}}.model(), next());
        // No value is a case of its own, apart from the 0 in the row above.
        paintDashboardRow(g, DashboardValueBarRow{"Pressure", std::nullopt, MIDIPalette::pink(), false, metrics, true, {}, {}}.model(), next());
        paintDashboardRow(g, DashboardValueBarRow{"CC74 Brightness", 127, cyan, true, metrics, true, {}, {}}.model(), next());
        paintDashboardRow(g, DashboardValueBarRow{"CC01", 64, cyan, false, metrics, false, {}, {}}.model(), next());
        paintDashboardRow(g, DashboardSwitchRow{"Sustain", 127, orange, false, metrics, true}.model(), next());
        paintDashboardRow(g, DashboardSwitchRow{"Sustain", 0, orange, false, metrics, true}.model(), next());
        paintDashboardRow(g, DashboardSwitchRow{"Sustain", std::nullopt, orange, true, metrics, true}.model(), next());
        paintDashboardRow(g, PitchBendDashboardRow{0, R::semitones2, false, R::semitones2, false, metrics, true}.model(), next());
        // This row and the next take the two ends of the 14-bit bend range, -8192 and 8191, which
        // are not the same distance from the centre.
        paintDashboardRow(g, PitchBendDashboardRow{-8192, R::semitones2, false, R::semitones2, false, metrics, true}.model(), next());
        paintDashboardRow(g, PitchBendDashboardRow{8191, R::semitones12, false, R::semitones2, false, metrics, true}.model(), next());
        paintDashboardRow(g, PitchBendDashboardRow{-3, R::semitones2, false, R::semitones2, true, metrics, true}.model(), next());
        paintDashboardRow(g, PitchBendDashboardRow{5000, R::noBends, false, R::semitones2, false, metrics, true}.model(), next());
        paintDashboardRow(g, PitchBendDashboardRow{std::nullopt, R::semitones2, false, R::semitones2, false, metrics, true}.model(), next());
        x += columnWidth + padding;
    }
}

} // namespace torvane
