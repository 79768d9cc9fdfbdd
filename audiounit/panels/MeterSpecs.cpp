/*
 * Turns a channel's state into the ordered list of meters to draw: velocity, bend and pressure
 * first, then the watched controllers in the order of the settings. meterSpecs does all the
 * computing of texts, fractions and colours; the other two functions copy a subset out of its
 * result and pick by id. The ids are thus a contract between them: changing "bend" or the "cc-"
 * prefix in one place would silently empty a subset.
 */
#include "audiounit/panels/MeterSpecs.h"

#include "audiounit/panels/layout/MonitorChannelRules.h"
#include "ui/MIDIPalette.h"

namespace torvane {

std::vector<MeterSpec> meterSpecs(const ChannelState* state, const MeterSettings& settings) {
    std::vector<MeterSpec> specs;
    specs.reserve(3 + settings.watchedControllers.size());

    MeterSpec velocity{"velocity", "Attack Vel", "--", 0.0, false, MIDIPalette::green086(), false, false};
    if (const auto v = monitor_channel::shownVelocity(state)) {
        velocity.valueText = std::to_string(*v);
        velocity.fraction = static_cast<double>(*v) / 127.0;
        velocity.hasData = true;
    }
    specs.push_back(std::move(velocity));

    MeterSpec bend{"bend", "Bend", "--", 0.0, false, MIDIPalette::purple(), false, true};
    // A null state counts as having no bend, so the row is still added, with its "--" text.
    const auto b = state != nullptr ? state->pitchBend : std::nullopt;
    if (settings.sourcePitchBendRange == PitchBendDisplayRange::noBends && b) {
        bend.valueText = "PB 0";
        bend.hasData = true;
    } else {
        // The text stays "--" if semitones gives nothing, while hasData follows the presence of
        // the bend itself.
        if (const auto st = semitones(b, settings.sourcePitchBendRange)) bend.valueText = semitoneText(*st);
        bend.hasData = b.has_value();
    }
    bend.fraction = meterFraction(b, settings.sourcePitchBendRange, settings.usesAdvancedPitchBendMeterScaling,
                                  settings.pitchBendMeterDisplayRange);
    specs.push_back(std::move(bend));

    MeterSpec pressure{"pressure", "Pressure", "--", 0.0, false, MIDIPalette::pink(), false, false};
    if (state != nullptr && state->pressure) {
        pressure.valueText = std::to_string(*state->pressure);
        pressure.fraction = static_cast<double>(*state->pressure) / 127.0;
        pressure.hasData = true;
    }
    specs.push_back(std::move(pressure));

    for (const auto& controller : settings.watchedControllers) {
        std::optional<std::int64_t> value;
        if (state != nullptr) {
            if (const auto found = state->watchedCCValues.find(controller.number); found != state->watchedCCValues.end()) value = found->second;
        }
        if (!value && !settings.showEmptyCCRows) continue;
        MeterSpec meter;
        meter.id = "cc-" + std::to_string(controller.number);
        meter.title = settings.controllerLabel ? settings.controllerLabel(controller) : controller.displayName;
        meter.accent = MIDIPalette::controllerColor(controller.number);
        // Controller 64 is a switch here whatever its style says. This changes only the text: a
        // value of 32 reads "OFF", yet its fraction is still 32/127, about 0.25.
        meter.isSwitchValue = controller.style == MIDIControllerDisplayStyle::switchValue || controller.number == 64;
        meter.valueText = "--";
        if (value) {
            meter.valueText = meter.isSwitchValue ? (*value >= 64 ? "ON" : "OFF") : std::to_string(*value);
            meter.fraction = static_cast<double>(*value) / 127.0;
            meter.hasData = true;
        }
        specs.push_back(std::move(meter));
    }
    return specs;
}

std::vector<MeterSpec> expressionMeterSpecs(const std::vector<MeterSpec>& specs) {
    std::vector<MeterSpec> expression;
    for (const auto& spec : specs) {
        if (spec.id == "bend" || spec.id == "pressure") expression.push_back(spec);
    }
    return expression;
}

std::vector<MeterSpec> controllerMeterSpecs(const std::vector<MeterSpec>& specs) {
    std::vector<MeterSpec> controllers;
    for (const auto& spec : specs) {
        if (spec.id.starts_with("cc-")) controllers.push_back(spec);
    }
    return controllers;
}

} // namespace torvane
