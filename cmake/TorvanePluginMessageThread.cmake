# The plugin wrappers' message thread on Linux, without its polling.
#
# JUCE's plugin wrappers run their own message thread on Linux, and JUCE 7 has it look at the
# message queue every millisecond (Thread::sleep (1) between empty dispatches): a thousand wake-ups
# a second in every plugin instance's host, whether anything happens or not. Here the wrappers are
# compiled from a copy of the juce_audio_plugin_client module in which the thread waits in JUCE's
# run loop's descriptors until a message, a timer or a window event arrives (at most 100 ms), and
# stopping it posts an empty message to wake it. The LV2 editor takes its frames from the
# host's idle calls (below). Everything else in the module is JUCE's own.
include_guard(GLOBAL)
include(${CMAKE_CURRENT_LIST_DIR}/TorvaneJucePatch.cmake)

set(_torvane_client_module "${JUCE_MODULES_DIR}/juce_audio_plugin_client")
set(_patched_module "${TORVANE_PATCHED_JUCE_MODULES}/juce_audio_plugin_client")
set(_thread_header "${_patched_module}/utility/juce_LinuxMessageThread.h")

file(REMOVE_RECURSE "${_patched_module}")
file(COPY "${_torvane_client_module}" DESTINATION "${TORVANE_PATCHED_JUCE_MODULES}")

set(_polling_stop [=[    void stop()
    {
        signalThreadShouldExit();
        stopThread (-1);
    }]=])
set(_waking_stop [=[    void stop()
    {
        signalThreadShouldExit();
        // The thread waits in the run loop: an empty message wakes it to see that it should exit.
        MessageManager::callAsync ([] {});
        stopThread (-1);
    }]=])
set(_polling_loop [=[        while (! threadShouldExit())
        {
            if (! dispatchNextMessageOnSystemQueue (true))
                Thread::sleep (1);
        }]=])
set(_waiting_loop [=[        // Waits until one of the run loop's descriptors has something (a posted message, a timer, a
        // window event), instead of polling every millisecond; at most 100 ms, so that a stop that
        // finds no way to post a wake-up is still seen soon.
        while (! threadShouldExit())
        {
            if (dispatchNextMessageOnSystemQueue (true))
                continue;

            std::vector<pollfd> descriptors;
            for (const auto fd : LinuxEventLoopInternal::getRegisteredFds())
                descriptors.push_back ({ fd, POLLIN, 0 });

            ::poll (descriptors.data(), static_cast<nfds_t> (descriptors.size()), 100);
        }]=])

set(_plain_includes [=[#if JUCE_LINUX || JUCE_BSD

namespace juce
{]=])
set(_poll_includes [=[#if JUCE_LINUX || JUCE_BSD

#include <poll.h>
#include <juce_events/native/juce_linux_EventLoopInternal.h>

namespace juce
{]=])

_torvane_patch_file("${_thread_header}" _plain_includes _poll_includes _polling_stop _waking_stop _polling_loop _waiting_loop)

# The VST3 wrapper includes the run loop's internal header itself, after the message thread's
# (which now includes it); that header has no include guard, so the second include goes.
set(_vst3_wrapper "${_patched_module}/VST3/juce_VST3_Wrapper.cpp")
file(READ "${_vst3_wrapper}" _wrapper)
set(_second_include [=[ #include "juce_events/native/juce_linux_EventLoopInternal.h"
 #include <unordered_map>]=])
string(FIND "${_wrapper}" "${_second_include}" _at)
if(_at EQUAL -1)
  message(FATAL_ERROR "juce_VST3_Wrapper.cpp is not the one this patch was written for (JUCE 7.0.5)")
endif()
string(REPLACE "${_second_include}" " #include <unordered_map>" _wrapper "${_wrapper}")
file(WRITE "${_vst3_wrapper}" "${_wrapper}")

# The LV2 editor's frames follow the host's idle calls. On Linux JUCE's LV2 editor runs on the
# host's thread, which dispatches JUCE's messages only in those calls: a window frame timer of its
# own (60 Hz) wakes JUCE's timer thread for callbacks that wait for the next idle call anyway. The
# wrapper tells the plugin's editor code before it opens an editor, and before and after each idle
# call's dispatch (audiounit/processor/TorvaneAUViewController.cpp defines them).
set(_lv2_declared [=[#define JUCE_TURTLE_RECALL_URI]=])
set(_lv2_declarations [=[#if JUCE_LINUX || JUCE_BSD
namespace torvane
{
    void lv2EditorOpens();
    void lv2EditorIdleBegins();
    void lv2EditorIdle (juce::Component& window);
}
#endif

#define JUCE_TURTLE_RECALL_URI]=])
set(_lv2_idle [=[        messageThread->processPendingEvents();]=])
set(_lv2_idle_frames [=[        torvane::lv2EditorIdleBegins();
        messageThread->processPendingEvents();
        torvane::lv2EditorIdle (*this);]=])
set(_lv2_opening [=[            return new LV2UIInstance { pluginUri,]=])
set(_lv2_opening_told [=[           #if JUCE_LINUX || JUCE_BSD
            torvane::lv2EditorOpens();
           #endif
            return new LV2UIInstance { pluginUri,]=])
# The LV2 editor's window is opaque and paints every pixel: its repaints need no clear first
# (cmake/TorvaneWindowPeer.cmake). So is the VST3 editor's (below). Both windows live inside the
# host's and leave it the keyboard: a click brings neither to the front, which would give it the X
# keyboard focus and its first text field the keyboard; only a text field the user clicks takes it.
set(_lv2_front_on_click [=[        setBroughtToFrontOnMouseClick (true);
        setOpaque (true);
        setVisible (false);]=])
set(_lv2_opaque_unclear [=[        setOpaque (true);
        getProperties().set ("repaintsWithoutClearing", true);
        getProperties().set ("leavesKeyboardToHost", true);
        setVisible (false);]=])
_torvane_patch_file("${_patched_module}/LV2/juce_LV2_Client.cpp"
  _lv2_declared _lv2_declarations _lv2_idle _lv2_idle_frames _lv2_opening _lv2_opening_told
  _lv2_front_on_click _lv2_opaque_unclear)

set(_vst3_opaque [=[                setOpaque (true);
                setBroughtToFrontOnMouseClick (true);]=])
set(_vst3_opaque_unclear [=[                setOpaque (true);
                getProperties().set ("repaintsWithoutClearing", true);
                getProperties().set ("leavesKeyboardToHost", true);]=])
_torvane_patch_file("${_vst3_wrapper}" _vst3_opaque _vst3_opaque_unclear)

# The wrapper targets compile the copy; plugin targets find its headers before JUCE's own.
foreach(_kind IN ITEMS LV2 VST3 VST Standalone Unity AU AUv3 AAX)
  if(TARGET juce_audio_plugin_client_${_kind})
    get_target_property(_sources juce_audio_plugin_client_${_kind} INTERFACE_SOURCES)
    list(TRANSFORM _sources REPLACE "^${_torvane_client_module}/" "${_patched_module}/")
    set_property(TARGET juce_audio_plugin_client_${_kind} PROPERTY INTERFACE_SOURCES "${_sources}")
  endif()
endforeach()

# torvane_use_patched_plugin_client(<target>): the target's includes of
# <juce_audio_plugin_client/...> resolve to the copy.
function(torvane_use_patched_plugin_client target)
  target_include_directories(${target} BEFORE PRIVATE "${TORVANE_PATCHED_JUCE_MODULES}")
endfunction()
