/*
 * Assembles a real ChannelGridView on a manual scheduler and a clock set to fixtures::now, so it
 * can be shown without an engine. The constructor fills a ChannelGridState with fixture channels,
 * publishes meter values through the two stores, and hands the state to the grid before the
 * component gets its size.
 */
#include "tools/view_gallery/ChannelGridSpecimen.h"

#include "tools/view_gallery/ChannelFixtures.h"

namespace torvane {

ChannelGridSpecimen::ChannelGridSpecimen(Kind kind, int width, int height, int channelCount)
    : clock_(fixtures::now),
      controllers_(WatchedCCDisplayStore::create(scheduler_)),
      expression_(ExpressionDisplayStore::create(scheduler_)) {
    grid_ = std::make_unique<ChannelGridView>(ChannelPanelComponent::Services{scheduler_, clock_, ticker_}, *controllers_,
                                              *expression_);
    ChannelGridState state;
    for (std::int64_t channel = 1; channel <= 16; ++channel) {
        // Channels 1, 5, 9 and 13 are busy, 2, 6, 10 and 14 held, 3, 7, 11 and 15 idle, and the
        // multiples of four empty. The meter loop below steps by four from 1 to hit the same busy
        // channels.
        switch (channel % 4) {
        case 1: state.channels.push_back(fixtures::busy(channel)); break;
        case 2: state.channels.push_back(fixtures::held(channel)); break;
        case 3: state.channels.push_back(fixtures::idle(channel)); break;
        default: state.channels.push_back(fixtures::empty(channel)); break;
        }
        ChannelFilter filter;
        // All sixteen channels exist in any case; the filter alone decides what shows. A
        // channelCount of 8 shows 1 to 8, and Kind::empty hides every channel.
        filter.isVisible = kind != Kind::empty && channel <= channelCount;
        state.channelFilters[channel] = filter;
    }
    // The busy channels' meters as the stores publish them.
    for (std::int64_t channel = 1; channel <= 16; channel += 4) {
        for (const auto& [number, value] : fixtures::controllerValues().entries()) controllers_->update(value, number, channel);
        expression_->update(-2400, channel, ExpressionDisplayStore::Field::pitchBend);
        expression_->update(90, channel, ExpressionDisplayStore::Field::pressure);
    }
    controllers_->publish();
    expression_->publish();
    const auto all = fixtures::tenControllers();
    state.watchedControllers = {all[0], all[2], all[5], all[7]};
    state.layoutMode = kind == Kind::stack ? ChannelGridLayout::channelStack : ChannelGridLayout::twoByEight;
    state.usesInactivePanelState = true;
    state.responsiveMetrics = ResponsiveMetrics{ResponsiveMetrics::referenceSize, 1.0};
    state.labelProvider = [](std::int64_t channel) -> std::optional<std::string> {
        if (channel == 1) return "Lead Synth";
        if (channel == 3) return "E string";
        return std::nullopt;
    };
    state.labelIsGuitarProvider = [](std::int64_t channel) { return channel == 3; };
    grid_->setState(std::move(state));
    addAndMakeVisible(*grid_);
    // Comes after the grid is made, because a change of size calls resized, which dereferences
    // grid_.
    setSize(width, height);
}

// The grid was built on the scheduler, clock, ticker and stores, so it goes before any of them.
ChannelGridSpecimen::~ChannelGridSpecimen() { grid_.reset(); }

void ChannelGridSpecimen::resized() { grid_->setBounds(getLocalBounds()); }

} // namespace torvane
