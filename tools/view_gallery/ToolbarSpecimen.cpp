/*
 * Paints samples of the toolbar's parts straight from fixed tables, without child components or an
 * engine. The sections run from top to bottom on one shared pair of coordinates: x returns to 16
 * for each new row, and y grows by a fixed step. A section that is added or made taller therefore
 * moves everything below it, and the fixed component size has to grow with it.
 */
#include "tools/view_gallery/ToolbarSpecimen.h"

#include "app/toolbar/ActionButtonStyles.h"
#include "app/toolbar/ClockTempoBadge.h"
#include "app/toolbar/MonitoringStatusView.h"
#include "app/toolbar/ToolbarLeafViews.h"
#include "ui/MIDIPalette.h"

namespace torvane {
namespace {

// One set of metrics at the reference size and scale 1.0 serves all the samples, so their sizes do
// not depend on the gallery's window.
const ResponsiveMetrics metrics{ResponsiveMetrics::referenceSize, 1.0};
using Kind = MonitoringStatus::Kind;

} // namespace

// The rows start at y = 16, 64, 128, 176, 224 and 260. The last one is 24 high and ends at 284,
// which leaves 16 points below it.
ToolbarSpecimen::ToolbarSpecimen() { setSize(820, 300); }

void ToolbarSpecimen::paint(juce::Graphics& g) {
    g.fillAll(MIDIPalette::dark075());
    // The first two entries differ only in the boost, 0.0 against 1.0, so they show the plain and
    // the flaring form of the same pill. The title is separate from the status message, as the
    // fourth entry shows with two different texts.
    const struct {
        MonitoringStatus status;
        const char* title;
        bool attention;
        double boost;
    } pills[] = {
        {{Kind::idle, "No Input"}, "No Input", true, 0.0},
        {{Kind::idle, "No Input"}, "No Input", true, 1.0},
        {{Kind::monitoring, {}}, "Monitoring Keystation 88 MK3 Keyboard Controller", false, 0.0},
        {{Kind::waiting, "Waiting for MIDI"}, "Waiting for Keys", false, 0.0},
        {{Kind::standby, {}}, "Standby All Inputs", false, 0.0},
        {{Kind::idle, {}}, "Virtual Input", false, 0.0},
    };
    float y = 16.0f;
    float x = 16.0f;
    for (std::size_t i = 0; i < std::size(pills); ++i) {
        MonitoringStatusView pill;
        pill.status = pills[i].status;
        pill.title = pills[i].title;
        // A fixed phase in place of a running animation, so that each paint gives the same
        // picture.
        pill.pulsePhase = 0.6;
        pill.width = metrics.mediumScaled(242);
        pill.emphasizesEmptyInput = pills[i].attention;
        pill.emptyInputAttentionBoost = pills[i].boost;
        pill.responsiveMetrics = metrics;
        pill.paint(g, {x, y, static_cast<float>(pill.width), 36.0f});
        x += 270.0f;
        // Wraps after the third and the sixth pill, so y is 16 + 2 * 48 = 112 when the loop ends.
        if (i % 3 == 2) {
            x = 16.0f;
            y += 48.0f;
        }
    }

    // Icon buttons, the panic button dark and lit.
    const auto white = juce::Colours::white;
    const auto orange = MIDIPalette::orange();
    const auto blue = MIDIPalette::blue();
    const auto green = MIDIPalette::green086();
    // The two panic looks come from a shared function; the other eight are written out here and do
    // not follow changes made elsewhere.
    const ToolbarIconButtonLook looks[] = {
        {"pause.fill", orange, orange.withAlpha(0.12f), orange.withAlpha(0.45f), juce::Colours::transparentBlack},
        {"play.fill", green, green.withAlpha(0.12f), green.withAlpha(0.45f), juce::Colours::transparentBlack},
        {"eraser", blue, blue.withAlpha(0.12f), blue.withAlpha(0.45f), blue.withAlpha(0.24f)},
        panicToolbarButtonLook(false),
        panicToolbarButtonLook(true),
        {"pin.fill", green, green.withAlpha(0.12f), green.withAlpha(0.42f), juce::Colours::transparentBlack},
        {"pin.slash", MIDIPalette::white58(), white.withAlpha(0.035f), white.withAlpha(0.1f), juce::Colours::transparentBlack},
        {"gearshape", white.withAlpha(0.9f), white.withAlpha(0.035f), white.withAlpha(0.1f), juce::Colours::transparentBlack},
        {"globe", green, green.withAlpha(0.12f), green.withAlpha(0.42f), juce::Colours::transparentBlack},
        {"arrow.up.left.and.arrow.down.right", white.withAlpha(0.88f), white.withAlpha(0.035f), white.withAlpha(0.1f),
         juce::Colours::transparentBlack},
    };
    y += 16.0f;
    x = 16.0f;
    for (const auto& look : looks) {
        paintToolbarIconButton(g, look, {x, y, static_cast<float>(metrics.mediumScaled(34)), static_cast<float>(metrics.mediumScaled(28))},
                               metrics, false);
        x += 48.0f;
    }

    // Text buttons and the tempo badge's texts.
    y += 48.0f;
    x = 16.0f;
    ChannelModeMatrixIcon matrix{false, 1, {1, 2, 3, 4, 9, 10}, metrics};
    // The first two labels leave the symbol name empty and pass a matrix icon; the last three name
    // a symbol and pass no matrix.
    const ToolbarSelectorLabel labels[] = {
        {{}, "Multi Channel", false, matrix, metrics},
        {{}, "Single Channel", false, ChannelModeMatrixIcon{true, 6, {}, metrics}, metrics},
        {"rectangle.split.2x1", "Horizontal", false, std::nullopt, metrics},
        {"rectangle.split.1x2", "Vertical", false, std::nullopt, metrics},
        {"arrow.left.arrow.right", "Ch. \u2192", false, std::nullopt, metrics},
    };
    for (const auto& label : labels) {
        // The label measures itself, so the row stays evenly spaced, 10 points apart, when a text
        // changes.
        const float width = label.width();
        label.paint(g, {x, y, width, static_cast<float>(metrics.mediumScaled(28))}, false);
        x += width + 10.0f;
    }

    // The two button styles at rest and pressed: the settings buttons with their cards' accents
    // (the same at rest), the channel selector's quick buttons.
    y += 48.0f;
    x = 16.0f;
    const struct {
        const char* text;
        juce::Colour accent;
    } actions[] = {
        {"Reset Display", MIDIPalette::blue().withMultipliedAlpha(0.72f)},
        {"Save", MIDIPalette::green086().withMultipliedAlpha(0.72f)},
        {"Delete", MIDIPalette::crimson().withMultipliedAlpha(0.72f)},
        {"Reset All Settings", MIDIPalette::crimson().withMultipliedAlpha(0.78f)},
    };
    // Both states share one row: the four buttons at rest, a wider gap, then the same four
    // pressed.
    for (const bool pressed : {false, true}) {
        for (const auto& action : actions) {
            // Built for each button because the accent is part of the style; the quick buttons
            // below share one style.
            const SettingsActionButtonStyle style{metrics, action.accent};
            const float width = style.idealWidth(action.text);
            style.paint(g, {x, y, width, 24.0f}, action.text, pressed);
            x += width + 8.0f;
        }
        x += 16.0f;
    }
    y += 36.0f;
    x = 16.0f;
    const ChannelSelectorQuickActionButtonStyle quick{metrics};
    for (const bool pressed : {false, true}) {
        for (const char* utf8 : {"Show All", "Show 1\u20138", "Show 9\u201316"}) {
            // The en dash is not ASCII, so the bytes are decoded as UTF-8 explicitly; the same
            // string is then used for measuring and painting.
            const auto text = juce::String::fromUTF8(utf8);
            const float width = quick.idealWidth(text);
            quick.paint(g, {x, y, width, 24.0f}, text, pressed);
            x += width + 8.0f;
        }
        x += 16.0f;
    }
}

} // namespace torvane
