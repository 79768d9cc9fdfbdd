# JUCE's timer thread, asleep while no timer runs.
#
# JUCE 7's timer thread looks at its timers at least every 100 ms, whether or not any timer runs,
# to keep Time::getApproximateMillisecondCounter current: ten wake-ups a second of a thread that
# has nothing to do, in the application and in every plugin host with an editor of ours open (whose
# frames need no JUCE timer). Here the thread, while it has no timer at all, waits until one is
# added (adding a timer wakes it, as does stopping it), and counts the time it slept against no
# timer; while any timer runs it keeps JUCE's 100 ms look. Everything else in juce_events is JUCE's
# own.
#
# The application, the tools, the tests and the plugins compile the copy of juce_events.
include_guard(GLOBAL)
include(${CMAKE_CURRENT_LIST_DIR}/TorvaneJucePatch.cmake)

set(_torvane_events_module "${JUCE_MODULES_DIR}/juce_events")
set(_patched_events_module "${TORVANE_PATCHED_JUCE_MODULES}/juce_events")

file(REMOVE_RECURSE "${_patched_events_module}")
file(COPY "${_torvane_events_module}" DESTINATION "${TORVANE_PATCHED_JUCE_MODULES}")

set(_lock_type [=[    using LockType = CriticalSection; // (mysteriously, using a SpinLock here causes problems on some XP machines..)
]=])
set(_lock_type_and_none [=[    using LockType = CriticalSection; // (mysteriously, using a SpinLock here causes problems on some XP machines..)

    // What getTimeUntilFirstTimer answers while no timer runs.
    static constexpr int noTimer = std::numeric_limits<int>::max();
]=])
set(_empty_wait [=[        if (timers.empty())
            return 1000;]=])
set(_empty_no_timer [=[        if (timers.empty())
            return noTimer;]=])
set(_capped_wait [=[            wait (jlimit (1, 100, timeUntilFirstTimer));]=])
set(_capped_wait_while_timers [=[            if (timeUntilFirstTimer == noTimer)
            {
                // With no timer at all, nothing is due: the thread sleeps until a timer is added.
                // The time it slept counts against no timer: a timer added now waits its whole period.
                wait (-1);
                lastTime = Time::getMillisecondCounter();
                continue;
            }

            wait (jlimit (1, 100, timeUntilFirstTimer));]=])
_torvane_patch_file("${_patched_events_module}/timers/juce_Timer.cpp"
  _lock_type _lock_type_and_none _empty_wait _empty_no_timer _capped_wait _capped_wait_while_timers)

get_target_property(_events_sources juce_events INTERFACE_SOURCES)
list(TRANSFORM _events_sources REPLACE "^${_torvane_events_module}/" "${_patched_events_module}/")
set_property(TARGET juce_events PROPERTY INTERFACE_SOURCES "${_events_sources}")
