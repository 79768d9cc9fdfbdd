#pragma once

#include <memory>

#include "app/engine/MIDIManager.h"
#include "app/engine/MIDIParserWorker.h"

namespace torvane {

// What the MIDI service's read callbacks and the parse tasks share. They hold it strongly; it
// holds the engine only weakly, so bytes that arrive after the engine is gone go nowhere.
struct MIDIManager::Pipeline {
    Scheduler& scheduler;
    SerialExecutor& dispatch;
    const WallClock& clock;
    std::weak_ptr<MIDIManager*> engine;
    // Used only on the dispatch executor.
    MIDIParserWorker inputPortParsers;
    MIDIParserWorker virtualDestinationParsers;

    Pipeline(Scheduler& scheduler, SerialExecutor& dispatch, const WallClock& clock, std::weak_ptr<MIDIManager*> engine)
        : scheduler(scheduler), dispatch(dispatch), clock(clock), engine(std::move(engine)) {}
};

} // namespace torvane
