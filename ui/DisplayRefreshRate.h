#pragma once

namespace torvane {

// JUCE 7's Linux windows hand their repaints on, and call their frame listeners, from a timer at the
// refresh rate of their display, and at 100 Hz where the display reports none (Xvfb, VNC, some
// drivers): such a window wakes the message thread and JUCE's timer thread 100 times a second, even
// with nothing to paint. This gives every display that reports no rate the common 60 Hz; a rate a
// display reports stays as it is. Where a FrameClock runs (the application),
// it switches every window's timer off instead (a display rate below zero stops it), the clock
// taking frames at the displays' rate. Call it on the message thread before the windows are made (a window reads the
// rate when it is made and when it moves or changes size). JUCE looks for the displays again only
// when the screens or the scale change, after which it is called again. Does nothing on other systems.
void assumeCommonRefreshRateWhereUnreported();

// Where a plugin host's idle calls drive the windows (it calls the editor's frames itself, and each
// paints every window of the process), the windows' own timers are switched off as they are where a
// FrameClock runs; false gives them their rates again. Message thread, before the windows are made.
void takeWindowFramesFromTheHost(bool fromHost);

// The displays' frame rate: the highest any of them reports, else the common 60 Hz.
int displayFrameRate();

} // namespace torvane
