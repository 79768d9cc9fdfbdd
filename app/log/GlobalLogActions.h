#pragma once

#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "app/engine/MIDIEventLog.h"
#include "model/MIDIDisplayMode.h"
#include "model/PitchBendDisplayRange.h"
#include "platform/io/IoError.h"

namespace torvane {

// Asks the user where to save a file; answers once, later, with the chosen path or nothing.
class SaveFileChooser {
public:
    struct Request {
        std::string title;         // "Export Torvane Log"
        std::string proposedName;  // "Torvane Log.txt"
        std::string extension;     // ".txt", added when the chosen name has none
    };
    virtual ~SaveFileChooser() = default;
    virtual void choose(const Request& request, std::function<void(std::optional<std::filesystem::path>)> done) = 0;
};

// Copying and exporting the stream log: what the logging card's buttons do.
namespace GlobalLogActions {

// The X11 clipboard serves no text of this size or more (it has no incremental transfer): a paste
// would get nothing.
inline constexpr std::size_t clipboardLimit = 1'000'000;

// Puts the text log on the clipboard through `copy`, unless it is too large: then the clipboard is
// left as it was and `tooLarge` is told the size. Returns whether it copied.
bool copyLog(const MIDIEventLog& events, MIDIDisplayMode mode, PitchBendDisplayRange range,
             const std::function<void(const std::string&)>& copy, const std::function<void(std::size_t)>& tooLarge);

// The notice for a log too large to copy.
std::string tooLargeNotice(std::size_t bytes);

// Asks for a file, then (only once the user confirmed) builds the log and writes it atomically; a
// failed write goes to `failed`. Cancelling writes and shows nothing.
void exportTextLog(SaveFileChooser& chooser, MIDIEventLog events, MIDIDisplayMode mode, PitchBendDisplayRange range,
                   std::function<void(const IoError&)> failed);
void exportCSV(SaveFileChooser& chooser, MIDIEventLog events, PitchBendDisplayRange range,
               std::function<void(const IoError&)> failed);

} // namespace GlobalLogActions
} // namespace torvane
