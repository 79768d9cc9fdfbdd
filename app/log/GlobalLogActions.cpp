/*
 * Turns the stream log into clipboard text or a saved file. Copying builds the text at once and
 * checks its size before handing it on. Exporting only packs the log and its options into a
 * builder, which runs when the chooser answers with a path.
 */
#include "app/log/GlobalLogActions.h"

#include <algorithm>
#include <cctype>
#include <iostream>

#include "app/log/GlobalLogExport.h"
#include "platform/io/AtomicFile.h"

namespace torvane {

// Compares only the last extension: "Session 1.5" ends in ".5", so it becomes "Session 1.5.txt". A
// name that is just ".txt" has no extension by the filesystem rules and becomes ".txt.txt".
std::filesystem::path SaveFileChooser::withExtension(std::filesystem::path name, const std::string& extension) {
    const auto ending = name.extension().string();
    // Taking unsigned char matters: std::tolower is undefined for the negative values a plain char
    // may hold.
    const auto sameLetters = [](unsigned char a, unsigned char b) { return std::tolower(a) == std::tolower(b); };
    if (std::equal(ending.begin(), ending.end(), extension.begin(), extension.end(), sameLetters)) return name;
    // A bare final dot stands for the extension the user did not type.
    if (ending == ".") {
        // Replacing drops the typed dot first; appending would turn "take." into "take..txt".
        name.replace_extension(extension);
    } else {
        name += extension;
    }
    return name;
}

namespace GlobalLogActions {
namespace {

// The callers pass a temporary request, so a chooser that needs it after choose returns must keep
// a copy.
void exportWith(SaveFileChooser& chooser, const SaveFileChooser::Request& request, std::function<std::string()> build,
                std::function<void(const IoError&)> failed) {
    // Both functions move into the callback because it may run long after this frame is gone.
    chooser.choose(request, [build = std::move(build), failed = std::move(failed)](std::optional<std::filesystem::path> chosen) {
        if (!chosen) return;
        const auto notSynced = [](const IoError& error) {
            std::cerr << "Torvane: the export is written, but its folder was not synced: " << error.message() << std::endl;
        };
        // The argument build() is complete before writing starts, so an exception there leaves the
        // target untouched. An empty `failed` drops the error.
        if (const auto error = writeFileAtomically(*chosen, build(), NewFileAccess::document, notSynced); error && failed) {
            failed(*error);
        }
    });
}

} // namespace

bool copyLog(const MIDIEventLog& events, MIDIDisplayMode mode, PitchBendDisplayRange range,
             const std::function<void(const std::string&)>& copy, const std::function<void(std::size_t)>& tooLarge) {
    const std::string text = GlobalLogExport::textLog(events, mode, range);
    // Counts bytes, not characters: 999,999 are copied, 1,000,000 are refused.
    if (text.size() >= clipboardLimit) {
        if (tooLarge) tooLarge(text.size());
        return false;
    }
    copy(text);
    return true;
}

std::string tooLargeNotice(std::size_t bytes) {
    return "The log is " + std::to_string(bytes) + " bytes, too large for the clipboard. Use Export TXT to save it.";
}

void exportTextLog(SaveFileChooser& chooser, MIDIEventLog events, MIDIDisplayMode mode, PitchBendDisplayRange range,
                   std::function<void(const IoError&)> failed) {
    // The builder owns its events, so the file shows the log as passed here, without what arrives
    // while the user chooses.
    exportWith(chooser, {"Export Torvane Log", "Torvane Log.txt", ".txt"},
               [events = std::move(events), mode, range] { return GlobalLogExport::textLog(events, mode, range); },
               std::move(failed));
}

void exportCSV(SaveFileChooser& chooser, MIDIEventLog events, PitchBendDisplayRange range,
               std::function<void(const IoError&)> failed) {
    exportWith(chooser, {"Export Torvane CSV", "Torvane Log.csv", ".csv"},
               [events = std::move(events), range] { return GlobalLogExport::csvLog(events, range); }, std::move(failed));
}

} // namespace GlobalLogActions
} // namespace torvane
