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

// The same, soon after, from the message loop, where a question just asked on JUCE's connection left
// events in Xlib's queue: for questions asked where JUCE may be handling an X event (a focus
// callback). Message thread only.
void handleXEventsReadMeanwhileSoon();

// For the application's own connection (x11Connection()): where a question just asked on it left
// events in Xlib's queue, the message loop's watch of that connection (the main window's, where it
// has one) is called for them soon after, not from within the caller. Message thread only.
void handleOwnXEventsReadMeanwhileSoon();

} // namespace torvane
