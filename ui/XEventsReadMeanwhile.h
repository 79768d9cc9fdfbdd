#pragma once

namespace torvane {

// Has JUCE handle the X events already read from its connection, and any waiting on it. A question
// asked of the X server on JUCE's connection (whether a window is minimised or shows, where the
// pointer is, which window has the keyboard) reads the events waiting on the way, and JUCE's message
// loop, which waits for the connection to become readable, handles those only once more arrive.
// Message thread only; never from within JUCE's handling of an X event.
void handleXEventsReadMeanwhile();

// The same, only where events wait in Xlib's queue already: no system call where none wait.
void handleXEventsLeftInQueue();

} // namespace torvane
