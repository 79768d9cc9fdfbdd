# JUCE's message loop on Linux, one poll per wake.
#
# JUCE 7's message loop looks at its descriptors (posted messages, the window system's connection,
# timers) three times for every wake: a poll that finds what is ready without waiting, a poll that
# waits when nothing was, and, once it woke, the first poll again to find what woke it. Here the
# loop of the message thread (MessageManager::runDispatchLoop) waits in one poll and calls what
# that poll found ready. What the loop calls, and in which order (by descriptor), is JUCE's own;
# so is the dispatch that returns when nothing waits (dispatchNextMessageOnSystemQueue (true), the
# plugin wrappers' message thread and the tests' loops).
#
# Patches the copy of juce_events made by TorvaneTimerThread.cmake (included first).
include_guard(GLOBAL)
include(${CMAKE_CURRENT_LIST_DIR}/TorvaneTimerThread.cmake)

set(_messaging "${TORVANE_PATCHED_JUCE_MODULES}/juce_events/native/juce_linux_Messaging.cpp")

set(_sleep_until [=[    bool sleepUntilNextEvent (int timeoutMs)
    {
        const ScopedLock sl (lock);
        return poll (pfds.data(), static_cast<nfds_t> (pfds.size()), timeoutMs) != 0;
    }]=])
set(_sleep_until_and_wait_to_dispatch [=[    bool sleepUntilNextEvent (int timeoutMs)
    {
        const ScopedLock sl (lock);
        return poll (pfds.data(), static_cast<nfds_t> (pfds.size()), timeoutMs) != 0;
    }

    // Waits at most timeoutMs for any descriptor, then calls those found ready: one poll a wake.
    bool waitAndDispatchEvents (int timeoutMs)
    {
        callbackStorage.clear();

        {
            const ScopedLock sl (lock);

            if (poll (pfds.data(), static_cast<nfds_t> (pfds.size()), timeoutMs) <= 0)
                return false;

            for (auto& pfd : pfds)
            {
                if (std::exchange (pfd.revents, 0) != 0)
                {
                    const auto iter = callbacks.find (pfd.fd);

                    if (iter != callbacks.end())
                        callbackStorage.emplace_back (iter->second);
                }
            }
        }

        // CriticalSection should be available during the callback
        for (auto& fn : callbackStorage)
            (*fn)();

        return ! callbackStorage.empty();
    }]=])
set(_dispatch_or_sleep [=[            if (runLoop->dispatchPendingEvents())
                break;

            if (returnIfNoPendingMessages)
                return false;

            runLoop->sleepUntilNextEvent (2000);]=])
set(_dispatch_or_wait [=[            if (returnIfNoPendingMessages)
            {
                if (runLoop->dispatchPendingEvents())
                    break;

                return false;
            }

            if (runLoop->waitAndDispatchEvents (2000))
                break;]=])
_torvane_patch_file("${_messaging}" _sleep_until _sleep_until_and_wait_to_dispatch _dispatch_or_sleep _dispatch_or_wait)
