#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "audiounit/engine/AUv3MonitorSettings.h"
#include "audiounit/engine/AUv3ProductVariant.h"

// The plugin editor's rules that need no drawing: the column's width, the matrix panel's height,
// the channel texts and lists, and the dropped-events line.
namespace torvane::monitor_view {

// The column's width for an editor area W wide: W less the padding, at least 240; the inspector's
// at most 680.
double contentWidth(AUv3ProductVariant variant, double width);

// The matrix panel's layout area: what the editor's height leaves below the rest of the column
// (measured by the caller), but at least room for the meters and at least 320.
double matrixPanelHeight(std::size_t watchedControllers, double height, double restOfColumn);

// "Channels 1–8", "Channels 2–9", "Channels 9–16", "Channels 1–16", else "Custom".
std::string channelRangeText(const ChannelList& visibleChannels);
// The matrix panel's title: the range text, "Custom Channels" for a custom list.
std::string matrixTitle(const ChannelList& visibleChannels);

// The matrix's channels: at most 8 (16 in the x16), ascending, reversed when the order says so.
ChannelList multiChannelChannelNumbers(const AUv3MonitorSettings& settings, AUv3ProductVariant variant);

// "Dropped 1 host MIDI events": always the plural.
std::string droppedEventsText(std::uint64_t count);

} // namespace torvane::monitor_view
