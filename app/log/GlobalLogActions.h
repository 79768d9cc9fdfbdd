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

// Asks the user where to save a file; answers once, later, with the path to write or nothing. The
// path is final: the extension is on it, and the user was asked before it replaces a file.
class SaveFileChooser {
public:
    struct Request {
        std::string title;         // "Export Torvane Log"
        std::string proposedName;  // "Torvane Log.txt"
        std::string extension;     // ".txt": the kind of file offered, added unless the chosen name ends with it
    };
    virtual ~SaveFileChooser() = default;
    virtual void choose(const Request& request, std::function<void(std::optional<std::filesystem::path>)> done) = 0;

    // The name as it is written: the extension added unless the name already ends with it, in any
    // case ("Session 1.5" gets it, "take.TXT" keeps its own; a bare final dot counts as none).
    static std::filesystem::path withExtension(std::filesystem::path name, const std::string& extension);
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

// Asks for a file, then (only once the user confirmed) builds the log and writes it atomically to
// the path the chooser answered; a failed write goes to `failed`. Cancelling writes and shows
// nothing. Once the file is in place the export has succeeded: a folder that could not be synced
// afterwards is only logged.
void exportTextLog(SaveFileChooser& chooser, MIDIEventLog events, MIDIDisplayMode mode, PitchBendDisplayRange range,
                   std::function<void(const IoError&)> failed);
void exportCSV(SaveFileChooser& chooser, MIDIEventLog events, PitchBendDisplayRange range,
               std::function<void(const IoError&)> failed);

} // namespace GlobalLogActions
} // namespace torvane
